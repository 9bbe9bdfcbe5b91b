import { expect, test, type Page } from '@playwright/test';
import { bestaetigenUndAnmelden, neueAdresse, registriereAdmin, registriereMitglied, screenshot } from './support';

const BUERO = { width: 1280, height: 800 };
const TELEFON = { width: 390, height: 844 };

const zeile = (page: Page, name: string) => page.locator(`[data-testid="projekt-zeile"][data-name="${name}"]`);

test('an admin builds a project from a template, edits, pins, tags and files it; a member follows live', async ({ browser, baseURL }) => {
  // Two sign-ups and a long road.
  test.setTimeout(150_000);
  const chef = { email: neueAdresse('projekte-chef'), name: 'Paula Projekt' };
  const mit = { email: neueAdresse('projekte-mit'), name: 'Max Monteur' };

  const buero = await (await browser.newContext({ viewport: BUERO })).newPage();
  await registriereAdmin(baseURL!, chef.email, chef.name, 'Zimmerei Projekt');
  await bestaetigenUndAnmelden(buero, chef.email);
  const code = (await buero.getByTestId('einladungscode').textContent())!;
  await buero.getByRole('button', { name: 'Zur App →' }).click();
  await expect(buero.getByTestId('operations-face')).toBeVisible();

  const feld = await (await browser.newContext({ viewport: TELEFON })).newPage();
  await registriereMitglied(baseURL!, mit.email, mit.name, code);
  await bestaetigenUndAnmelden(feld, mit.email);
  await expect(feld.getByTestId('go-face')).toBeVisible();
  await feld.getByRole('navigation', { name: 'Go' }).getByRole('link', { name: 'Projekte' }).click();
  await expect(feld.getByTestId('projekt-liste')).toBeVisible();
  // The organisation's general project stands above the list.
  await expect(feld.getByTestId('allgemein-karte')).toBeVisible();

  // A template with a to-do and a material position.
  await buero.goto('/operations/baustellen');
  await buero.getByRole('tab', { name: 'Vorlagen' }).click();
  await buero.getByRole('button', { name: 'Neue Vorlage' }).click();
  const editor = buero.getByRole('dialog', { name: 'Neue Vorlage' });
  await editor.getByLabel('Name').fill('Dachstuhl');
  await editor.getByRole('button', { name: 'Aufgaben: Zeile hinzufügen' }).click();
  await editor.getByTestId('vorlage-Aufgaben').getByLabel('Text').fill('Sparren prüfen');
  await editor.getByRole('button', { name: 'Material: Zeile hinzufügen' }).click();
  await editor.getByTestId('vorlage-Material').getByLabel('Bezeichnung').fill('Konstruktionsholz');
  await editor.getByRole('button', { name: 'Speichern' }).click();
  await expect(buero.getByTestId('vorlage-zeile').filter({ hasText: 'Dachstuhl' })).toContainText('1 Aufgaben · 1 Material');

  // A project from the template; the member sees it appear.
  await buero.getByRole('tab', { name: 'Projekte' }).click();
  await buero.getByRole('button', { name: 'Neues Projekt' }).click();
  const neu = buero.getByRole('dialog', { name: 'Neues Projekt' });
  await neu.getByLabel('Name').fill('Scheune Huber');
  await neu.getByLabel('Auftraggeber').fill('Hof Huber');
  await neu.getByLabel('Vorlage (optional)').selectOption({ label: 'Dachstuhl' });
  await neu.getByRole('button', { name: 'Erstellen' }).click();
  await expect(buero.getByTestId('projekt-titel')).toHaveText('Scheune Huber');
  await expect(buero.getByTestId('projekt-banner')).toContainText('Scheune Huber');
  await buero.getByRole('tab', { name: 'Aufgaben' }).click();
  await expect(buero.getByTestId('liste-Aufgabe').getByRole('checkbox')).toHaveAccessibleName('Sparren prüfen');
  await buero.getByRole('tab', { name: 'Material' }).click();
  await expect(buero.getByTestId('liste-Material')).toContainText('Konstruktionsholz');
  await expect(zeile(feld, 'Scheune Huber')).toBeVisible();

  // Editing the name.
  await buero.getByRole('tab', { name: 'Übersicht' }).click();
  await buero.getByRole('button', { name: 'Bearbeiten' }).click();
  const bearbeiten = buero.getByRole('dialog', { name: 'Projekt bearbeiten' });
  await bearbeiten.getByLabel('Name').fill('Scheune Huber Nord');
  await bearbeiten.getByRole('button', { name: 'Speichern' }).click();
  await expect(buero.getByTestId('projekt-titel')).toHaveText('Scheune Huber Nord');
  await expect(zeile(feld, 'Scheune Huber Nord')).toBeVisible();
  await expect(zeile(feld, 'Scheune Huber')).toHaveCount(0);

  // Pins are the admin's own: they survive a reload and do not show for the member.
  await buero.getByRole('button', { name: 'Anheften' }).click();
  await expect(buero.getByRole('button', { name: 'Lösen' })).toHaveAttribute('aria-pressed', 'true');
  await buero.reload();
  await expect(buero.getByRole('button', { name: 'Lösen' })).toBeVisible();
  await expect(zeile(feld, 'Scheune Huber Nord').getByRole('button', { name: /anheften$/ })).toHaveAttribute('aria-pressed', 'false');

  // A tag, created in the hub and assigned on the project.
  await buero.goto('/operations/baustellen');
  await buero.getByRole('button', { name: 'Tags verwalten' }).click();
  const tags = buero.getByRole('dialog', { name: 'Tags verwalten' });
  await tags.getByLabel('Neuer Tag').fill('Priorität hoch');
  await tags.getByRole('button', { name: 'Anlegen' }).click();
  await expect(tags.getByTestId('tag-verwaltung-zeile')).toHaveCount(1);
  await tags.getByRole('button', { name: 'Schließen' }).click();
  await zeile(buero, 'Scheune Huber Nord').locator('.projekt-zeile-haupt').click();
  await buero.getByTestId('tag-zuordnung').getByRole('button', { name: 'Priorität hoch' }).click();
  await expect(buero.getByTestId('tag-zuordnung').getByRole('button', { name: 'Priorität hoch' })).toHaveAttribute('aria-pressed', 'true');
  await expect(zeile(feld, 'Scheune Huber Nord').getByTestId('tag-chip')).toHaveText('Priorität hoch');
  await screenshot(buero, 'projekt-detail-light');

  // A folder, created in the tree, then the project filed in it.
  await buero.goto('/operations/baustellen');
  await buero.getByRole('button', { name: 'Neuer Ordner' }).click();
  await buero.getByRole('dialog', { name: 'Neuer Ordner' }).getByLabel('Name').fill('Landwirtschaft');
  await buero.getByRole('dialog', { name: 'Neuer Ordner' }).getByRole('button', { name: 'Speichern' }).click();
  await expect(buero.getByTestId('ordner-baum').getByRole('button', { name: 'Landwirtschaft', exact: true })).toBeVisible();
  await zeile(buero, 'Scheune Huber Nord').locator('.projekt-zeile-haupt').click();
  await buero.getByLabel('Ordner', { exact: true }).selectOption({ label: 'Landwirtschaft' });
  await expect(zeile(feld, 'Scheune Huber Nord').getByTestId('ordner-chip')).toContainText('Landwirtschaft');

  // Without a connection the change stays and waits; the member sees it once the connection returns.
  await buero.context().setOffline(true);
  await buero.getByRole('button', { name: 'Bearbeiten' }).click();
  await bearbeiten.getByLabel('Name').fill('Scheune ohne Netz');
  await bearbeiten.getByRole('button', { name: 'Speichern' }).click();
  await expect(buero.getByTestId('projekt-titel')).toHaveText('Scheune ohne Netz');
  await expect(buero.locator('.sync-banner.sichtbar')).toHaveText('⚠ Offline — Daten werden lokal gespeichert');
  await expect(buero.getByRole('alertdialog')).toHaveCount(0);
  await buero.context().setOffline(false);
  await expect(zeile(feld, 'Scheune ohne Netz')).toBeVisible({ timeout: 20_000 });
  await expect(buero.locator('.sync-banner.sichtbar')).toHaveCount(0);

  // The folder filter of the tree now finds it; the member's list keeps the project with its chips.
  await buero.goto('/operations/baustellen');
  await buero.getByTestId('ordner-baum').getByRole('button', { name: 'Landwirtschaft', exact: true }).click();
  await expect(buero.locator('[data-testid="projekt-zeile"]')).toHaveCount(1);
  await screenshot(buero, 'projekte-hub-light');
  await screenshot(feld, 'projekte-go-light');
});
