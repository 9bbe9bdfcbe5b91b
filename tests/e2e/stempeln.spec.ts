import { expect, test, type Page } from '@playwright/test';
import { randomUUID } from 'node:crypto';
import type { SupabaseClient } from '@supabase/supabase-js';
import {
  PASSWORT,
  bestaetigenUndAnmelden,
  inQueue,
  jsClient,
  mitgliedAngemeldet,
  neueAdresse,
  neueSeite,
  registriereAdmin,
  screenshot,
} from './support';

// The stamp clock on the phone, under a controlled clock: a Monday in May (summer time).
const TAG = '2026-05-04';
const um = (hhmm: string) => new Date(`${TAG}T${hhmm}:00+02:00`);

async function betrieb(browser: import('@playwright/test').Browser, baseURL: string, name: string, projekte: string[]) {
  const email = neueAdresse('stp-chef');
  await registriereAdmin(baseURL, email, 'Clara Chef', name);
  const seite = await neueSeite(browser);
  await bestaetigenUndAnmelden(seite, email);
  const code = (await seite.getByTestId('einladungscode').textContent())!;
  await seite.close();
  const chef = await jsClient(baseURL);
  await chef.auth.signInWithPassword({ email, password: PASSWORT });
  const orgId = (await chef.from('profiles_sichtbar').select('organization_id')).data![0]!.organization_id as string;
  expect((await chef.from('organizations').update({ team_hours_visible: true }).eq('id', orgId)).error).toBeNull();
  for (const p of projekte) expect((await chef.rpc('create_project', { p_project: { name: p, status: 'aktiv' } })).error).toBeNull();
  return { chef, code, orgId };
}

const idVon = async (chef: SupabaseClient, name: string) =>
  (await chef.from('profiles_sichtbar').select('id').eq('name', name)).data![0]!.id as string;

const tagVon = async (chef: SupabaseClient, user: string) =>
  (
    await chef
      .from('time_entries')
      .select('site, from_time, to_time, pause_min')
      .eq('user_id', user)
      .eq('date', TAG)
      .is('deleted_at', null)
      .order('from_time')
  ).data;

async function stempelAuf(page: Page) {
  await page.goto('/go/stunden');
  await page.getByRole('button', { name: 'Stempeln', exact: true }).click();
  await expect(page.getByTestId('stempeluhr')).toBeVisible();
}

async function waehle(page: Page, projekt: string) {
  await page.getByRole('button', { name: 'Ort wählen' }).click();
  await page.getByRole('dialog', { name: 'Projekt wählen' }).getByRole('button', { name: new RegExp(`^${projekt}`) }).click();
}

async function einAus(page: Page, von: string, bis: string) {
  await page.clock.setSystemTime(um(von));
  await page.getByRole('button', { name: 'Einstempeln' }).click();
  await expect(page.getByTestId('aktiver-stempel')).toContainText(`Seit ${von} Uhr`);
  await page.clock.setSystemTime(um(bis));
  await page.getByRole('button', { name: 'Ausstempeln' }).click();
  await expect(page.getByTestId('aktiver-stempel')).toHaveCount(0);
  await page.getByRole('dialog', { name: 'Stand auf der Baustelle?' }).getByRole('button', { name: 'Überspringen' }).click();
}

const bestaetigen = async (page: Page) => {
  await page.getByRole('button', { name: 'Bestätigen', exact: true }).click();
  return page.getByRole('dialog', { name: 'Stempel bestätigen' });
};

test('a stamped day across a reload; a second block refused, then confirmed offline; the day’s other entries kept', async ({ browser, baseURL }) => {
  test.setTimeout(240_000);
  const { chef, code, orgId } = await betrieb(browser, baseURL!, 'Zimmerei Stempel', ['Scheune Ost']);
  const { page } = await mitgliedAngemeldet(browser, baseURL!, 'stp-willi', 'Willi Werker', code);
  const willi = await idVon(chef, 'Willi Werker');
  await page.clock.install({ time: um('06:53') });
  await stempelAuf(page);
  await expect(page.getByTestId('stempeluhr')).toContainText('Stempel dich ein, wenn du loslegst.');

  // In at 06:53 (rounded to 07:00), a pause, then a reload while the stamp runs.
  await waehle(page, 'Scheune Ost');
  await page.getByRole('button', { name: 'Einstempeln' }).click();
  const karte = page.getByTestId('aktiver-stempel');
  await expect(karte).toContainText('Seit 07:00 Uhr');
  await page.clock.setSystemTime(um('09:00'));
  await page.getByRole('button', { name: 'Pause' }).click();
  await expect(karte).toContainText('In Pause');
  await page.clock.setSystemTime(um('09:20'));
  await page.getByRole('button', { name: 'Weiter' }).click();
  await expect(karte).toContainText('Pause 1: 09:00 – 09:20');
  await expect(karte).toContainText('→ 20 min');
  await screenshot(page, 'stempeln-aktiv-light');
  await page.reload();
  // The device remembers the input mode, so the running stamp is shown at once.
  await expect(page.getByRole('button', { name: 'Stempeln', exact: true })).toHaveAttribute('aria-pressed', 'true');
  await expect(karte).toContainText('Aktiver Stempel');
  await expect(karte).toContainText('Scheune Ost');
  await expect(karte).toContainText('Pause 1: 09:00 – 09:20');

  // Switch to a free-text site at noon, out at four.
  await page.clock.setSystemTime(um('12:00'));
  await page.getByRole('button', { name: 'Umstempeln' }).click();
  const um_ = page.getByRole('dialog', { name: 'Umstempeln auf…' });
  await um_.getByLabel('Freitext').fill('Lager');
  await um_.getByRole('button', { name: 'Freitext übernehmen' }).click();
  await um_.getByRole('button', { name: 'Umstempeln auf „Lager"' }).click();
  await expect(karte).toContainText('Lager');
  await expect(page.getByTestId('stempel-liste')).toContainText('Heutige Stempel (1)');
  await page.clock.setSystemTime(um('16:00'));
  await page.getByRole('button', { name: 'Ausstempeln' }).click();
  await expect(page.getByTestId('stempel-liste')).toContainText('Heutige Stempel (2)');

  // The review tops the pauses up to 30 minutes; confirming adds the entries.
  const pruefung = await bestaetigen(page);
  await expect(pruefung).toContainText('2 Einträge');
  await expect(pruefung).toContainText('10 min Pause automatisch abgezogen (ab 6h Arbeitszeit)');
  await screenshot(page, 'stempeln-pruefung-light');
  await pruefung.getByRole('button', { name: 'Speichern' }).click();
  await expect(page.getByText('Einträge gespeichert!')).toBeVisible();
  const erster = [
    { site: 'Scheune Ost', from_time: '07:00', to_time: '12:00', pause_min: 20 },
    { site: 'Lager', from_time: '12:00', to_time: '16:00', pause_min: 10 },
  ];
  await expect.poll(() => tagVon(chef, willi)).toEqual(erster);
  await page.getByRole('tab', { name: 'Übersicht' }).click();
  await expect(page.getByTestId('eintrag').filter({ hasText: 'Lager' })).toContainText('12:00–16:00');

  // The office adds an entry; the evening block is confirmed without a connection.
  const buero = { site: 'Büro', from_time: '16:00', to_time: '16:30', pause_min: 0 };
  expect((await chef.from('time_entries').insert({ id: randomUUID(), organization_id: orgId, user_id: willi, date: TAG, ...buero })).error).toBeNull();
  await page.getByRole('tab', { name: 'Erfassen' }).click();
  await page.getByRole('button', { name: 'Stempeln', exact: true }).click();
  // The last project is offered again.
  await expect(page.getByRole('button', { name: 'Ort wählen' })).toHaveText('Scheune Ost');
  await einAus(page, '17:00', '18:00');

  // A refused save keeps the stamps and says so.
  const einfuegen = '**/rest/v1/time_entries*';
  await page.route(einfuegen, (r) =>
    r.request().method() === 'POST'
      ? r.fulfill({ status: 400, contentType: 'application/json', body: JSON.stringify({ code: '23514', message: 'abgelehnt' }) })
      : r.fallback(),
  );
  const abgelehnt = await bestaetigen(page);
  await abgelehnt.getByRole('button', { name: 'Speichern' }).click();
  const meldung = page.getByRole('alertdialog');
  await expect(meldung).toContainText('Nicht gespeichert');
  await meldung.getByRole('button', { name: 'OK' }).click();
  await expect(abgelehnt).toContainText('Deine Stempel bleiben auf diesem Gerät.');
  await abgelehnt.getByRole('button', { name: 'Schließen' }).click();
  await expect(page.getByTestId('stempel-liste')).toContainText('Heutige Stempel (1)');
  await page.unroute(einfuegen);

  await page.context().setOffline(true);
  await (await bestaetigen(page)).getByRole('button', { name: 'Speichern' }).click();
  await expect(page.getByText('Einträge gespeichert!')).toBeVisible();
  expect(await inQueue(page)).toBe(1);
  await expect(page.getByTestId('stempel-liste')).toHaveCount(0);
  await page.context().setOffline(false);
  await expect.poll(() => inQueue(page), { timeout: 30_000 }).toBe(0);
  await expect
    .poll(() => tagVon(chef, willi))
    .toEqual([...erster, buero, { site: 'Scheune Ost', from_time: '17:00', to_time: '18:00', pause_min: 0 }]);
});

test('a crew transfer skips or overwrites colleagues who already have entries', async ({ browser, baseURL }) => {
  test.setTimeout(240_000);
  const { chef, code, orgId } = await betrieb(browser, baseURL!, 'Zimmerei Kolonne', ['Halle West']);
  const { page } = await mitgliedAngemeldet(browser, baseURL!, 'stp-wera', 'Wera Werk', code);
  for (const [wer, name] of [['stp-ben', 'Ben Balken'], ['stp-carl', 'Carl Kran']])
    await (await mitgliedAngemeldet(browser, baseURL!, wer, name, code)).page.close();
  const [ben, carl] = [await idVon(chef, 'Ben Balken'), await idVon(chef, 'Carl Kran')];
  const alt = { site: 'Büro', from_time: '06:00', to_time: '07:00', pause_min: 0 };
  expect((await chef.from('time_entries').insert({ id: randomUUID(), organization_id: orgId, user_id: ben, date: TAG, ...alt })).error).toBeNull();

  await page.clock.install({ time: um('06:55') });
  await stempelAuf(page);
  const block = async (von: string, bis: string, kollegen: string[], knopf: string, wahl: string, ergebnis: string) => {
    await waehle(page, 'Halle West');
    await einAus(page, von, bis);
    const pruefung = await bestaetigen(page);
    await pruefung.getByRole('button', { name: 'Für Kolonne übertragen' }).click();
    for (const k of kollegen) await pruefung.getByRole('button', { name: k }).click();
    await pruefung.getByRole('button', { name: knopf }).click();
    const frage = page.getByRole('dialog', { name: 'Bestehende Einträge gefunden' });
    await expect(frage).toContainText('Ben Balken: 1 Eintrag');
    await frage.getByRole('button', { name: wahl }).click();
    const meldung = page.getByRole('alertdialog');
    await expect(meldung).toContainText('Kolonne');
    await expect(meldung).toContainText(ergebnis);
    await meldung.getByRole('button', { name: 'OK' }).click();
  };

  await block('07:00', '11:00', ['Ben Balken', 'Carl Kran'], 'Speichern (+ 2 Kollegen)', 'Überspringen', '1 Kollege gespeichert, 1 übersprungen');
  const morgens = { site: 'Halle West', from_time: '07:00', to_time: '11:00', pause_min: 0 };
  await expect.poll(() => tagVon(chef, ben)).toEqual([alt]);
  await expect.poll(() => tagVon(chef, carl)).toEqual([morgens]);

  await block('12:00', '15:00', ['Ben Balken'], 'Speichern (+ 1 Kollege)', 'Überschreiben', '1 Kollege gespeichert');
  const mittags = { site: 'Halle West', from_time: '12:00', to_time: '15:00', pause_min: 0 };
  await expect.poll(() => tagVon(chef, ben)).toEqual([mittags]);
  await expect.poll(async () => tagVon(chef, await idVon(chef, 'Wera Werk'))).toEqual([morgens, mittags]);
});
