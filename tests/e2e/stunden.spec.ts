import { expect, test, type Locator, type Page } from '@playwright/test';
import { randomUUID } from 'node:crypto';
import {
  PASSWORT,
  bestaetigenUndAnmelden,
  jsClient,
  neueAdresse,
  registriereAdmin,
  screenshot,
  BUERO,
  mitgliedAngemeldet,
  neueSeite,
  meldung,
  tagImMonat,
} from './support';

const eintrag = (page: Page, text: string): Locator => page.getByTestId('eintrag').filter({ hasText: text });
const menue = async (page: Page, text: string, punkt: string) => {
  await eintrag(page, text).getByRole('button', { name: 'Menü' }).click();
  await eintrag(page, text).getByRole('menuitem', { name: punkt }).click();
};
const waehleProjekt = async (page: Page, titel: string, name: string) =>
  page.getByRole('dialog', { name: titel }).getByRole('button', { name: new RegExp(`^${name}`) }).click();

test('a day, a crew day, a correction, delete and restore, and a closed month — seen from a second browser', async ({
  browser,
  baseURL,
}) => {
  test.setTimeout(300_000);
  const chefEmail = neueAdresse('std-chef');
  const chefSeite = await neueSeite(browser, BUERO);
  await registriereAdmin(baseURL!, chefEmail, 'Clara Chef', 'Zimmerei Stunden');
  await bestaetigenUndAnmelden(chefSeite, chefEmail);
  const code = (await chefSeite.getByTestId('einladungscode').textContent())!;
  await chefSeite.close();

  const anna = (await mitgliedAngemeldet(browser, baseURL!, 'std-anna', 'Anna Antrag', code)).page;
  const bert = (await mitgliedAngemeldet(browser, baseURL!, 'std-bert', 'Bert Blick', code, BUERO)).page;
  const paul = (await mitgliedAngemeldet(browser, baseURL!, 'std-paul', 'Paul Polier', code)).page;
  await mitgliedAngemeldet(browser, baseURL!, 'std-carl', 'Carl Kran', code).then(({ page }) => page.close());

  // The owner makes Paul a polier, lets everyone see the team and opens two sites.
  const chef = await jsClient(baseURL!);
  await chef.auth.signInWithPassword({ email: chefEmail, password: PASSWORT });
  const { data: profile } = await chef.from('profiles_sichtbar').select('id, name, organization_id');
  const idVon = (name: string) => profile!.find((p) => p.name === name)!.id as string;
  const orgId = profile![0]!.organization_id as string;
  expect((await chef.rpc('set_member_role', { p_user_id: idVon('Paul Polier'), p_role: 'polier' })).error).toBeNull();
  expect((await chef.from('organizations').update({ team_hours_visible: true }).eq('id', orgId)).error).toBeNull();
  for (const name of ['Rathaus Nord', 'Schule Süd'])
    expect((await chef.rpc('create_project', { p_project: { name, status: 'aktiv' } })).error).toBeNull();

  const jetzt = new Date();
  const annasTag = tagImMonat(jetzt, jetzt.getDate() === 3 ? 4 : 3);

  // Bert watches the team at the office width.
  for (const p of [anna, bert, paul]) await p.goto('/go/stunden');
  await bert.getByRole('tab', { name: 'Übersicht' }).click();
  await bert.getByRole('switch', { name: 'Team-Ansicht' }).check();

  // Anna records a day with two sites and a pause on the phone.
  const form = anna.getByTestId('tagesformular');
  await form.getByLabel('Datum').fill(annasTag);
  await form.getByRole('button', { name: 'Projekt wählen' }).click();
  await waehleProjekt(anna, 'Projekt auswählen', 'Rathaus Nord');
  const unten = form.getByTestId('form-eintrag').first();
  await unten.getByLabel('Bis').fill('12:00');
  await unten.getByLabel('Pause (min)').fill('30');
  await form.getByRole('button', { name: 'Projekt hinzufügen' }).click();
  const oben = form.getByTestId('form-eintrag').first();
  await expect(oben.getByLabel('Von')).toHaveValue('12:00');
  await expect(oben.getByLabel('Pause (min)')).toHaveValue('0');
  await expect(oben.getByLabel('Freitext')).toHaveValue('Rathaus Nord');
  await oben.getByRole('button', { name: 'Projekt wählen' }).click();
  await waehleProjekt(anna, 'Projekt auswählen', 'Schule Süd');
  await form.getByRole('button', { name: 'Speichern' }).click();
  const vorschau = anna.getByRole('dialog', { name: 'Vorschau' });
  await expect(vorschau).toContainText('Gesamt: 9:30h');
  await screenshot(anna, 'stunden-vorschau-light');
  await vorschau.getByRole('button', { name: 'Bestätigen' }).click();
  await expect(form).toContainText('Gespeichert ✓');
  await expect(eintrag(bert, 'Schule Süd')).toContainText('12:00–17:00');
  await expect(eintrag(bert, 'Rathaus Nord')).toContainText('Pause 0:30h');
  await expect(eintrag(bert, 'Schule Süd')).toContainText('Anna Antrag');

  // Bert corrects the end in the team view; Anna sees it marked with its history.
  await menue(bert, 'Schule Süd', 'Bearbeiten');
  const dialog = bert.getByRole('dialog', { name: 'Eintrag bearbeiten' });
  await expect(dialog).toContainText('Mitarbeiter: Anna Antrag');
  await dialog.getByLabel('Bis').fill('16:00');
  await dialog.getByRole('button', { name: 'Speichern' }).click();
  await anna.getByRole('tab', { name: 'Übersicht' }).click();
  await expect(eintrag(anna, 'Schule Süd')).toContainText('12:00–16:00');
  await eintrag(anna, 'Schule Süd').getByRole('button', { name: 'Bearbeitet' }).click();
  await expect(eintrag(anna, 'Schule Süd').getByTestId('verlauf')).toContainText('Bis: 17:00 → 16:00');
  await screenshot(anna, 'stunden-bearbeitet-light');

  // Anna deletes an entry and brings it back from the trash; Bert follows both.
  await menue(anna, 'Rathaus Nord', 'Löschen');
  await meldung(anna, ['Eintrag löschen', '„Rathaus Nord" wird in den Papierkorb verschoben (30 Tage wiederherstellbar).'], 'Löschen');
  await expect(eintrag(anna, 'Rathaus Nord')).toHaveCount(0);
  await expect(eintrag(bert, 'Rathaus Nord')).toHaveCount(0);
  await anna.getByRole('button', { name: 'Papierkorb' }).click();
  const korb = anna.getByRole('dialog', { name: 'Papierkorb' });
  const geloescht = korb.getByTestId('papierkorb-eintrag').filter({ hasText: 'Rathaus Nord' });
  await expect(geloescht).toContainText('Gelöscht von Anna Antrag');
  await expect(geloescht).toContainText('30d übrig');
  await expect(geloescht.getByRole('button', { name: 'Endgültig' })).toHaveCount(0);
  await geloescht.getByRole('button', { name: 'Wiederherstellen' }).click();
  await expect(korb).toContainText('Papierkorb ist leer');
  await korb.getByRole('button', { name: 'Schließen' }).click();
  await expect(eintrag(anna, 'Rathaus Nord')).toHaveCount(1);
  await expect(eintrag(bert, 'Rathaus Nord')).toHaveCount(1);

  // Paul records today for three people; Carl left at noon.
  await paul.getByRole('button', { name: 'Kolonne' }).click();
  const kolonne = paul.getByTestId('kolonnenformular');
  await kolonne.getByRole('button', { name: 'Projekt wählen' }).click();
  await waehleProjekt(paul, 'Projekt wählen', 'Rathaus Nord');
  for (const name of ['Anna Antrag', 'Carl Kran']) await kolonne.getByRole('checkbox', { name: new RegExp(name) }).check();
  const carl = kolonne.getByTestId('kolonne-person').filter({ hasText: 'Carl Kran' });
  await carl.getByRole('button', { name: 'Individuelle Anpassung' }).click();
  await carl.getByLabel('Bis').fill('12:00');
  await carl.getByLabel('Pause').fill('0');
  await expect(kolonne.getByTestId('kolonne-summe')).toHaveText('9h pro Person · 3 Mitarbeiter · 23h gesamt');
  await kolonne.getByRole('button', { name: 'Für 3 Mitarbeiter stempeln' }).click();
  const kv = paul.getByRole('dialog', { name: 'Vorschau' });
  await expect(kv.getByTestId('vorschau-person').filter({ hasText: 'Carl Kran' })).toContainText('5h (07:00–12:00)');
  await expect(kv.getByTestId('vorschau-person').filter({ hasText: 'Anna Antrag' })).toContainText('9h');
  await screenshot(paul, 'stunden-kolonne-light');
  await kv.getByRole('button', { name: 'Bestätigen' }).click();
  await expect(kolonne).toContainText('Erfolgreich für 3 Mitarbeiter gestempelt');
  await expect(eintrag(bert, 'Carl Kran')).toContainText('07:00–12:00');
  await expect(eintrag(bert, '· Paul Polier')).toContainText('07:00–17:00');
  await expect(eintrag(bert, 'Carl Kran')).toContainText('Erstellt von Paul Polier');
  await expect(eintrag(bert, 'Rathaus Nord').filter({ hasText: 'Anna Antrag' })).toHaveCount(2);

  // The owner closes Anna's last month, which holds one entry.
  const vormonat = new Date(jetzt.getFullYear(), jetzt.getMonth() - 1, 10);
  const gesperrt = tagImMonat(vormonat, 10);
  const altbau = { id: randomUUID(), organization_id: orgId, user_id: idVon('Anna Antrag'), date: gesperrt, from_time: '07:00', to_time: '15:00', site: 'Altbau' };
  expect((await chef.from('time_entries').insert(altbau)).error).toBeNull();
  expect((await chef.from('organizations').update({ month_lock_enabled: true }).eq('id', orgId)).error).toBeNull();
  const sperre = { p_user_ids: [altbau.user_id], p_year: vormonat.getFullYear(), p_month: vormonat.getMonth() + 1 };
  expect((await chef.rpc('close_month', sperre)).error).toBeNull();
  await expect(eintrag(bert, 'Altbau')).toHaveCount(1);

  await anna.reload();
  await anna.getByRole('tab', { name: 'Übersicht' }).click();
  await menue(anna, 'Altbau', 'Löschen');
  await meldung(anna, ['Monat abgeschlossen', 'Dieser Monat wurde von deinem Chef abgeschlossen – Löschen ist nicht mehr möglich.']);
  await menue(anna, 'Altbau', 'Bearbeiten');
  await expect(form).toContainText('Eintrag bereits vorhanden — du bearbeitest ihn.');
  await form.getByTestId('form-eintrag').first().getByLabel('Bis').fill('16:00');
  await form.getByRole('button', { name: 'Aktualisieren' }).click();
  await meldung(anna, ['Monat abgeschlossen', 'Änderungen sind nicht mehr möglich. Bitte wende dich an deinen Chef.']);
  await screenshot(anna, 'stunden-gesperrt-light');
  await expect(eintrag(bert, 'Altbau')).toContainText('07:00–15:00');

  // Bad input: the server's text is shown and the form keeps what was typed.
  await form.getByLabel('Datum').fill(tagImMonat(jetzt, jetzt.getDate() === 5 ? 6 : 5));
  const zeile = form.getByTestId('form-eintrag').first();
  // A new sheet starts at the last used site.
  await expect(zeile.getByRole('button', { name: 'Schule Süd' })).toBeVisible();
  await zeile.getByLabel('Von').fill('12:00');
  await zeile.getByLabel('Bis').fill('08:00');
  await expect(zeile).toContainText('Hinweis: „Bis" muss nach „Von" liegen.');
  await form.getByRole('button', { name: 'Speichern' }).click();
  await anna.getByRole('dialog', { name: 'Vorschau' }).getByRole('button', { name: 'Bestätigen' }).click();
  await meldung(anna, ['Nicht gespeichert', 'Das Speichern der Stunden ist fehlgeschlagen: „Bis" muss nach „Von" liegen.']);
  await expect(zeile.getByLabel('Bis')).toHaveValue('08:00');
  await expect(zeile.getByLabel('Von')).toHaveValue('12:00');
});
