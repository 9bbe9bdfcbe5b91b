import { randomUUID } from 'node:crypto';
import { expect, test, type Page } from '@playwright/test';
import { PASSWORT, bestaetigenUndAnmelden, jsClient, mitgliedAngemeldet, neueAdresse, neueSeite, registriereAdmin } from './support';

const zwei = (n: number) => String(n).padStart(2, '0');
// A day of this month or, with `vorher`, of the month before.
const tag = (d: number, vorher = false) => {
  const n = new Date();
  const m = new Date(n.getFullYear(), n.getMonth() - (vorher ? 1 : 0), d);
  return `${m.getFullYear()}-${zwei(m.getMonth() + 1)}-${zwei(m.getDate())}`;
};

// A business with its admin signed in on the office face and one member; the admin's JS client.
async function betrieb(browser: Parameters<typeof neueSeite>[0], baseURL: string, name: string) {
  const chefEmail = neueAdresse('mb-chef');
  const chefSeite = await neueSeite(browser);
  await registriereAdmin(baseURL, chefEmail, 'Clara Chef', name);
  await bestaetigenUndAnmelden(chefSeite, chefEmail);
  const code = (await chefSeite.getByTestId('einladungscode').textContent())!;
  const anna = await mitgliedAngemeldet(browser, baseURL, 'mb-anna', 'Anna Acker', code);
  await anna.page.context().close();
  const chef = await jsClient(baseURL);
  await chef.auth.signInWithPassword({ email: chefEmail, password: PASSWORT });
  const { data: leute } = await chef.from('profiles_sichtbar').select('id, name, organization_id');
  const idVon = (n: string) => leute!.find((p) => p.name === n)!.id as string;
  const org = leute![0]!.organization_id as string;
  const eintrag = (date: string, from_time: string, to_time: string, site: string) => ({
    id: randomUUID(), organization_id: org, user_id: idVon('Anna Acker'), date, from_time, to_time, pause_min: 30, site,
    note: '', taetigkeit: '', created_by: idVon('Anna Acker'),
  });
  return { chefSeite, chef, org, anna: idVon('Anna Acker'), eintrag };
}

const dialogKnopf = (page: Page, knopf: string) => page.getByRole('alertdialog').getByRole('button', { name: knopf }).click();

test('the monthly report lists an admin correction, also one whose entry is gone', async ({ browser, baseURL }) => {
  test.setTimeout(120_000);
  const { chefSeite, chef, org, anna, eintrag } = await betrieb(browser, baseURL!, 'Zimmerei Bericht');
  const erster = eintrag(tag(1), '07:00', '15:30', 'Rathaus');
  expect((await chef.from('time_entries').insert([erster])).error).toBeNull();

  // The admin's later correction, logged as the app logs it, and one of an entry removed since.
  expect((await chef.from('time_entries').update({ from_time: '07:30' }).eq('id', erster.id)).error).toBeNull();
  const aenderung = (entry_id: string | null, old_values: object, new_values: object) =>
    ({ entry_id, organization_id: org, user_id: anna, date: tag(1), old_values, new_values });
  expect((await chef.from('time_entry_changes').insert([
    aenderung(erster.id, { from: '07:00' }, { from: '07:30' }),
    aenderung(null, { site: 'Halle' }, { site: '' }),
  ])).error).toBeNull();

  await chefSeite.goto('/operations/stunden?tab=abschluss');
  const zeile = chefSeite.getByTestId('abschluss-zeile').filter({ hasText: 'Anna Acker' });
  await zeile.getByRole('button', { name: 'Monatsbericht' }).click();
  const bericht = chefSeite.getByTestId('monatsbericht');
  await expect(bericht).toContainText('Dieser Monat ist noch nicht abgeschlossen.');
  await expect(bericht).toContainText('Rathaus');
  await expect(bericht).toContainText('7:30h'); // 07:30–15:30 less 30 min pause
  const aenderungen = bericht.getByTestId('aenderung');
  await expect(aenderungen).toHaveCount(2);
  await expect(aenderungen.filter({ hasText: 'Von: 07:00 → 07:30' })).toContainText('Clara Chef');
  await expect(aenderungen.filter({ hasText: 'Projekt: Halle → –' })).toContainText('Clara Chef');
});

test('a reset trashes the hours before the cut-off and its undo brings them back', async ({ browser, baseURL }) => {
  test.setTimeout(120_000);
  const { chefSeite, chef, eintrag } = await betrieb(browser, baseURL!, 'Zimmerei Neustart');
  const alt = [eintrag(tag(3, true), '07:00', '12:00', 'Alt'), eintrag(tag(4, true), '07:00', '12:00', 'Alt')];
  const neu = eintrag(tag(1), '07:00', '12:00', 'Neu');
  expect((await chef.from('time_entries').insert([...alt, neu])).error).toBeNull();
  const lebende = async () =>
    ((await chef.from('time_entries').select('id').is('deleted_at', null)).data ?? []).map((r) => r.id as string).sort();

  await chefSeite.goto('/operations/einstellungen');
  const bereich = chefSeite.getByTestId('daten-zuruecksetzen');
  const knopf = bereich.getByRole('button', { name: 'Zurücksetzen' });
  await expect(knopf).toBeDisabled();
  await bereich.getByLabel('Zur Bestätigung ZURUECKSETZEN eingeben').fill(' zuruecksetzen ');
  await knopf.click();
  await expect(chefSeite.getByRole('alertdialog')).toContainText('Wirklich zurücksetzen?');
  await dialogKnopf(chefSeite, 'Zurücksetzen');
  await expect(chefSeite.getByRole('alertdialog')).toContainText('In den Papierkorb gelegt: 2 Stunden, 0 Abwesenheiten.');
  await dialogKnopf(chefSeite, 'OK');
  expect(await lebende()).toEqual([neu.id]);

  await bereich.getByTestId('reset-zeile').getByRole('button', { name: 'Rückgängig' }).click();
  await dialogKnopf(chefSeite, 'Rückgängig machen');
  await expect(chefSeite.getByRole('alertdialog')).toContainText('Die Daten sind wieder da.');
  await dialogKnopf(chefSeite, 'OK');
  expect(await lebende()).toEqual([neu.id, ...alt.map((a) => a.id)].sort());
  await expect(bereich.getByTestId('reset-zeile')).toContainText('Rückgängig gemacht');
});
