import { expect, test, type Page } from '@playwright/test';
import { bestaetigenUndAnmelden, jsClient, mitgliedAngemeldet, neueAdresse, PASSWORT, registriereAdmin, screenshot } from './support';

const BUERO = { width: 1280, height: 800 };

const zeile = (page: Page, name: string) => page.locator(`[data-testid="projekt-zeile"][data-name="${name}"]`);

async function neuesProjekt(page: Page, name: string, client: string) {
  await page.goto('/operations/baustellen');
  await page.getByRole('button', { name: 'Neues Projekt' }).click();
  const neu = page.getByRole('dialog', { name: 'Neues Projekt' });
  await neu.getByLabel('Name').fill(name);
  await neu.getByLabel('Auftraggeber').fill(client);
  await neu.getByRole('button', { name: 'Erstellen' }).click();
  await expect(page.getByTestId('projekt-titel')).toHaveText(name);
}

test('the office works the hub: create, filter, group, kanban, duplicate and a saved view', async ({ browser, baseURL }) => {
  test.setTimeout(120_000);
  const chef = { email: neueAdresse('hub-chef'), name: 'Hanna Hub' };
  const page = await (await browser.newContext({ viewport: BUERO })).newPage();
  await registriereAdmin(baseURL!, chef.email, chef.name, 'Zimmerei Hub');
  await bestaetigenUndAnmelden(page, chef.email);
  const code = (await page.getByTestId('einladungscode').textContent())!;
  await page.getByRole('button', { name: 'Zur App →' }).click();
  await expect(page.getByTestId('operations-face')).toBeVisible();

  await neuesProjekt(page, 'Dach Meier', 'Meier GmbH');
  await neuesProjekt(page, 'Carport Meier', 'meier gmbh');
  await neuesProjekt(page, 'Garage Abel', 'Abel');
  await page.goto('/operations/baustellen');
  await expect(page.getByTestId('hub-summe')).toHaveText('3 Aktiv · 0 Archiviert');

  // Search over name and client.
  await page.getByLabel('Projekte suchen').fill('CARPORT');
  await expect(page.getByTestId('projekt-zeile')).toHaveCount(1);
  await page.getByLabel('Projekte suchen').fill('meier');
  await expect(page.getByTestId('projekt-zeile')).toHaveCount(2);
  await page.getByLabel('Projekte suchen').fill('');

  // Grouped by client: one group per client whatever its case, in German order.
  await page.getByLabel('Gruppieren nach').selectOption({ label: 'Auftraggeber' });
  await expect(page.getByTestId('gruppen-kopf')).toHaveText([/^Abel\s*1$/, /^meier gmbh\s*2$/i]);
  await screenshot(page, 'projekthub-gruppen-light');

  // The view is kept on the device and brings the grouping back after a reload.
  await page.getByRole('button', { name: 'Ansicht speichern' }).click();
  await page.getByRole('dialog', { name: 'Ansicht speichern' }).getByLabel('Name').fill('Nach Kunde');
  await page.getByRole('dialog', { name: 'Ansicht speichern' }).getByRole('button', { name: 'Speichern' }).click();
  await page.reload();
  await expect(page.getByTestId('projekt-zeile')).toHaveCount(3);
  await expect(page.getByTestId('gruppen-kopf')).toHaveCount(0);
  await page.getByRole('group', { name: 'Gespeicherte Ansichten' }).getByRole('button', { name: 'Nach Kunde', exact: true }).click();
  await expect(page.getByLabel('Gruppieren nach')).toHaveValue('auftraggeber');
  await expect(page.getByTestId('gruppen-kopf')).toHaveCount(2);

  // Kanban: a card's menu moves it; archiving is not offered there.
  await page.getByRole('button', { name: 'Kanban' }).click();
  const karte = page.getByTestId('kanban-aktiv').locator('[data-name="Garage Abel"]');
  await karte.click({ button: 'right' });
  const menue = page.getByRole('dialog', { name: 'Garage Abel' });
  await expect(menue.getByRole('menuitem')).toHaveText(['→ Entwurf', '→ Abgeschlossen', 'Abbrechen']);
  await menue.getByRole('menuitem', { name: '→ Abgeschlossen' }).click();
  await expect(page.getByTestId('kanban-abgeschlossen').locator('[data-name="Garage Abel"]')).toBeVisible();
  await expect(page.getByTestId('kanban-aktiv').getByTestId('kanban-karte')).toHaveCount(2);
  await screenshot(page, 'projekthub-kanban-light');

  // Duplicating from the row's menu: a new active project with the copy's name.
  await page.getByRole('button', { name: 'Liste' }).click();
  await zeile(page, 'Dach Meier').click({ button: 'right' });
  await page.getByRole('dialog', { name: 'Dach Meier' }).getByRole('menuitem', { name: 'Duplizieren' }).click();
  const meldung = page.getByRole('alertdialog');
  await expect(meldung).toContainText('Dupliziert');
  await expect(meldung).toContainText('„Dach Meier" wurde als Vorlage kopiert.');
  await meldung.getByRole('button', { name: 'OK' }).click();
  await expect(zeile(page, 'Dach Meier (Kopie)')).toBeVisible();
  await expect(zeile(page, 'Dach Meier (Kopie)')).toContainText('Aktiv');

  // The field face filters the exact folder, not the ones below it, and keeps its own views.
  const chefClient = await jsClient(baseURL!);
  await chefClient.auth.signInWithPassword({ email: chef.email, password: PASSWORT });
  const { data: projekte } = await chefClient.from('projects').select('id, name, organization_id').in('name', ['Dach Meier', 'Carport Meier']);
  const org = projekte![0].organization_id as string;
  const neubau = await chefClient.from('project_folders').insert({ organization_id: org, name: 'Neubau' }).select('id').single();
  const nord = await chefClient.from('project_folders').insert({ organization_id: org, name: 'Nord', parent_id: neubau.data!.id }).select('id').single();
  for (const p of projekte!)
    await chefClient.from('projects').update({ folder_id: p.name === 'Dach Meier' ? neubau.data!.id : nord.data!.id }).eq('id', p.id);
  const { page: feld } = await mitgliedAngemeldet(browser, baseURL!, 'hub-feld', 'Fritz Feld', code);
  await feld.getByRole('navigation', { name: 'Go' }).getByRole('link', { name: 'Projekte' }).click();
  await feld.getByLabel('Ordner').selectOption({ label: 'Neubau' });
  await expect(feld.getByTestId('projekt-zeile')).toHaveText([/Dach Meier/]);
  await feld.getByRole('button', { name: 'Ansicht speichern' }).click();
  await feld.getByRole('dialog', { name: 'Ansicht speichern' }).getByLabel('Name').fill('Neubau');
  await feld.getByRole('dialog', { name: 'Ansicht speichern' }).getByRole('button', { name: 'Speichern' }).click();
  await feld.reload();
  await expect(feld.getByTestId('projekt-zeile')).toHaveCount(4);
  await feld.getByRole('group', { name: 'Gespeicherte Ansichten' }).getByRole('button', { name: 'Neubau', exact: true }).click();
  await expect(feld.getByTestId('projekt-zeile')).toHaveText([/Dach Meier/]);
  expect(await feld.evaluate((o) => localStorage.getItem(`go_smart_views_${o}`), org)).toContain('"projectFilter":"alle"');
});
