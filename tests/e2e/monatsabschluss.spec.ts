import { expect as basisExpect, test, type Browser } from '@playwright/test';
import type { SupabaseClient } from '@supabase/supabase-js';
import { randomUUID } from 'node:crypto';
import { MONTH_NAMES_DE } from '../../app/src/core/calendar';
import { loadCore } from '../../app/src/core/loader';
import { formatHours } from '../../app/src/core/timecalc';
import * as ta from '../../app/src/core/timeaccount';
import { anfangsPeriode, periode } from '../../app/src/time/accounts/periode';
import {
  BUERO,
  PASSWORT,
  bestaetigenUndAnmelden,
  jsClient,
  meldung,
  mitgliedAngemeldet,
  neueAdresse,
  neueSeite,
  registriereAdmin,
  screenshot,
  tagImMonat,
  zweistellig,
} from './support';

// Patience for a machine shared with other runs; nothing here measures speed.
const expect = basisExpect.configure({ timeout: 15_000 });

test.beforeAll(async () => {
  await loadCore();
});

// An admin signed in on the office face, the business's invite code and the admin's own JS client.
async function chefImBuero(browser: Browser, baseURL: string, wer: string, name: string, betrieb: string) {
  const email = neueAdresse(wer);
  const seite = await neueSeite(browser, BUERO);
  await registriereAdmin(baseURL, email, name, betrieb);
  await bestaetigenUndAnmelden(seite, email);
  // "------" stands for the code until it is loaded.
  await expect(seite.getByTestId('einladungscode')).not.toContainText('------');
  const code = (await seite.getByTestId('einladungscode').textContent())!;
  await seite.getByRole('button', { name: 'Zur App →' }).click();
  await expect(seite.getByTestId('operations-face')).toBeVisible();
  const client = await jsClient(baseURL);
  await client.auth.signInWithPassword({ email, password: PASSWORT });
  return { seite, code, client };
}

// The organisation's columns core's figures read.
async function betriebsRegeln(client: SupabaseClient, orgId: string) {
  const { data: o } = await client.from('organizations').select('bundesland, work_days, daily_hours').eq('id', orgId).single();
  return { bundesland: o!.bundesland as string | null, work_days: Array.isArray(o!.work_days) ? (o!.work_days as number[]) : null, daily_hours: o!.daily_hours as number | null };
}

test('an admin closes a member\'s month; the member\'s open Go screen refuses an edit without a reload', async ({
  browser,
  baseURL,
}) => {
  test.setTimeout(180_000);
  const { seite: chefSeite, code, client: chef } = await chefImBuero(browser, baseURL!, 'abs-chef', 'Clara Chef', 'Zimmerei Abschluss');
  const { data: betrieb } = await chef.from('profiles_sichtbar').select('organization_id').limit(1);
  const orgId = betrieb![0]!.organization_id as string;
  expect((await chef.from('organizations').update({ month_lock_enabled: true }).eq('id', orgId)).error).toBeNull();

  // Anna has worked today (7:30 h net) and has her Go overview open.
  const { page: anna } = await mitgliedAngemeldet(browser, baseURL!, 'abs-anna', 'Anna Abschluss', code);
  const { data: leute } = await chef.from('profiles_sichtbar').select('id, name');
  const annaId = leute!.find((p) => p.name === 'Anna Abschluss')!.id as string;
  const jetzt = new Date();
  const heute = tagImMonat(jetzt, jetzt.getDate());
  const eintrag = { id: randomUUID(), organization_id: orgId, user_id: annaId, date: heute, from_time: '07:00', to_time: '15:00', pause_min: 30, site: 'Altbau' };
  expect((await chef.from('time_entries').insert(eintrag)).error).toBeNull();
  await anna.goto('/go/stunden');
  await anna.getByRole('tab', { name: 'Übersicht' }).click();
  await anna.getByRole('tab', { name: 'Monat' }).click();
  const karte = anna.getByTestId('perioden-karte');
  await expect(karte.getByTestId('periode-ist')).toHaveText(/^7:30/);
  await expect(karte.getByTestId('periode-abgeschlossen')).toHaveCount(0);
  await expect(anna.getByTestId('stundenkonto-start')).toContainText(`zählt ab ${zweistellig(jetzt.getDate())}.`);
  // The account and the month's figures as core computes them.
  const org = await betriebsRegeln(chef, orgId);
  const konto = ta.goKonto([eintrag], [], org, null, null, null, heute);
  await expect(anna.getByTestId('stundenkonto-wert')).toHaveText(konto.kontoText);
  const monatsRaum = periode(anfangsPeriode(heute));
  const zahlen = ta.periodenZahlen([eintrag], [], monatsRaum.von, monatsRaum.bis, konto.start, ta.arbeitstageFuer(org, null),
    org.bundesland, ta.tagesSollMinuten(org, null), heute);
  await expect(karte.getByTestId('periode-soll')).toHaveText(formatHours(zahlen.sollMin));
  await expect(karte.getByTestId('periode-diff')).toHaveText(zahlen.diffText);
  await screenshot(anna, 'go-konto-uebersicht');

  // The admin closes Anna's current month in the office.
  await chefSeite.goto('/operations/stunden?tab=abschluss');
  // The screen's module may take a while on a busy machine.
  await expect(chefSeite.getByTestId('monatsabschluss-tab')).toBeVisible({ timeout: 30_000 });
  const monat = `${MONTH_NAMES_DE[jetzt.getMonth()]} ${jetzt.getFullYear()}`;
  await expect(chefSeite.getByTestId('abschluss-monat')).toHaveText(monat);
  const zeile = chefSeite.getByTestId('abschluss-zeile').filter({ hasText: 'Anna Abschluss' });
  await zeile.getByRole('button', { name: 'Abschließen' }).click();
  await meldung(chefSeite, ['Monat abschließen?', `Anna Abschluss kann den ${monat} danach nicht mehr bearbeiten.`], 'Abschließen');
  await expect(zeile).toContainText('Abgeschlossen am');

  // Without a reload, Anna's screen learns of the closure and refuses the edit before asking the server.
  await expect(karte.getByTestId('periode-abgeschlossen')).toContainText(`${monat} ist abgeschlossen`);
  const liste = anna.getByTestId('eintrag').filter({ hasText: 'Altbau' });
  await liste.getByRole('button', { name: 'Menü' }).click();
  await liste.getByRole('menuitem', { name: 'Bearbeiten' }).click();
  const form = anna.getByTestId('tagesformular');
  await expect(form).toContainText('Eintrag bereits vorhanden — du bearbeitest ihn.');
  await form.getByTestId('form-eintrag').first().getByLabel('Bis').fill('16:00');
  await form.getByRole('button', { name: 'Aktualisieren' }).click();
  await meldung(anna, ['Monat abgeschlossen', 'Änderungen sind nicht mehr möglich. Bitte wende dich an deinen Chef.']);
  await screenshot(anna, 'monatsabschluss-gesperrt');

  // Nothing reached the server.
  const { data: gespeichert } = await chef.from('time_entries').select('to_time').eq('id', eintrag.id).single();
  expect(gespeichert!.to_time).toMatch(/^15:00/);
});

test('the office\'s team account and completeness match core; a correction and a personal cut-off', async ({ browser, baseURL }) => {
  test.setTimeout(180_000);
  const { seite: chefSeite, code, client: chef } = await chefImBuero(browser, baseURL!, 'konto-chef', 'Karl Konto', 'Zimmerei Konto');
  await mitgliedAngemeldet(browser, baseURL!, 'konto-bert', 'Bert Bilanz', code).then(({ page }) => page.close());
  const { data: leute } = await chef.from('profiles_sichtbar').select('id, name, organization_id');
  const bertId = leute!.find((p) => p.name === 'Bert Bilanz')!.id as string;
  const orgId = leute![0]!.organization_id as string;
  const org = await betriebsRegeln(chef, orgId);

  // Two days of last month and today.
  const jetzt = new Date();
  const vormonat = new Date(jetzt.getFullYear(), jetzt.getMonth() - 1, 1);
  const heute = tagImMonat(jetzt, jetzt.getDate());
  const tage = [tagImMonat(vormonat, 10), tagImMonat(vormonat, 11), heute];
  const eintraege = tage.map((date, i) => ({ id: randomUUID(), organization_id: orgId, user_id: bertId, date, from_time: '07:00', to_time: i === 2 ? '12:00' : '16:30', pause_min: 30, site: 'Werkhalle' }));
  expect((await chef.from('time_entries').insert(eintraege)).error).toBeNull();

  // The team table of this month, as core computes it.
  await chefSeite.goto('/operations/stunden?tab=konto');
  await expect(chefSeite.getByTestId('stundenkonto-tab')).toBeVisible({ timeout: 30_000 });
  const monat = periode(anfangsPeriode(heute));
  const z = ta.teamKontoZeile(eintraege, [], monat.von, monat.bis, org, null, null, null, heute);
  const zeile = chefSeite.getByTestId('team-konto-zeile').filter({ hasText: 'Bert Bilanz' });
  await expect(zeile.getByTestId('konto-soll')).toHaveText(formatHours(z.sollMin));
  await expect(zeile.getByTestId('konto-ist')).toHaveText(formatHours(z.istMin));
  await expect(zeile.getByTestId('konto-diff')).toHaveText(ta.kontoText(z.diffMin));
  await expect(zeile.getByTestId('konto-jahr')).toHaveText(`seit 1.1.: ${ta.kontoText(z.jahresDiffMin)}`);

  // An overtime correction of 1,25 h.
  await zeile.getByRole('button', { name: 'Korrekturen' }).click();
  const korrekturen = chefSeite.getByRole('dialog', { name: 'Korrekturen' });
  await korrekturen.getByTestId('korrektur-overtime').getByRole('button', { name: 'Anpassen' }).click();
  const anpassen = chefSeite.getByRole('dialog', { name: 'Überstunden anpassen' });
  await anpassen.getByLabel('Delta (Stunden)').fill('1,25');
  await anpassen.getByLabel('Grund (optional)').fill('Übernahme Altstand');
  await anpassen.getByRole('button', { name: 'Speichern' }).click();
  await expect(korrekturen).toContainText('Historie (1)');
  await expect(korrekturen).toContainText('Überstunden +1,25 h');
  await korrekturen.getByRole('button', { name: 'Schließen' }).click();

  // Bert's account: the working with the correction, as core computes it.
  await zeile.getByRole('button', { name: 'Bert Bilanz' }).click();
  const konto = chefSeite.getByTestId('person-konto');
  const k = ta.berechneKennzahlen(eintraege, [], { overtime: 1.25, vacation: 0, sick: 0 }, org, null, null, null, heute);
  await expect(konto.getByTestId('rechenweg-korrekturen')).toHaveText(ta.kontoText(75));
  await expect(konto.getByTestId('rechenweg-ist')).toHaveText(formatHours(k.istMin));
  await expect(konto.getByTestId('rechenweg-soll')).toHaveText(formatHours(k.sollMin));
  await expect(konto.getByTestId('rechenweg-konto')).toHaveText(ta.kontoText(k.kontoMin));
  await expect(konto.getByTestId('korrektur-verlauf')).toContainText('Übernahme Altstand');

  // A personal cut-off today hides the two days of last month but deletes nothing.
  const karte = konto.getByTestId('stichtag-karte');
  await expect(karte.getByTestId('stichtag-text')).toHaveText(`Kein eigener Stichtag — es zählt ab dem ersten Eintrag am ${ta.formatKontoDatum(tage[0])}`);
  await karte.getByRole('button', { name: 'Stichtag setzen' }).click();
  await karte.getByLabel('Stichtag').fill(heute);
  await karte.getByRole('button', { name: `Ab ${ta.formatKontoDatum(heute)} übernehmen` }).click();
  await expect(karte.getByTestId('stichtag-text')).toHaveText(
    `Zählt ab ${ta.formatKontoDatum(heute)} — persönlicher Stichtag. Erster Eintrag war am ${ta.formatKontoDatum(tage[0])}`);
  await expect(karte.getByTestId('stichtag-ausgeblendet')).toHaveText('2 Einträge davor zählen nicht mehr (bleiben sichtbar).');
  const nachher = ta.berechneKennzahlen(eintraege, [], { overtime: 1.25, vacation: 0, sick: 0 }, org, null, null, heute, heute);
  await expect(konto.getByTestId('rechenweg-konto')).toHaveText(ta.kontoText(nachher.kontoMin));
  await screenshot(chefSeite, 'stundenkonto-person');
  const { count } = await chef.from('time_entries').select('id', { count: 'exact', head: true }).eq('user_id', bertId).is('deleted_at', null);
  expect(count).toBe(3);

  // This week's completeness as core counts it; nobody has a push device.
  await chefSeite.goto('/operations/stunden?tab=vollstaendigkeit');
  const woche = periode({ ...anfangsPeriode(heute), range: 'woche' });
  const v = ta.vollstaendigkeit('teamOps', eintraege, [], woche.von, woche.bis, ta.arbeitstageFuer(org, null), org.bundesland, heute);
  const voll = chefSeite.getByTestId('vollstaendigkeit-zeile').filter({ hasText: 'Bert Bilanz' });
  await expect(voll.getByTestId('vollstaendigkeit-zahl')).toHaveText(`${v.erfasst}/${v.soll}`);
  await voll.getByRole('button', { name: 'Bert Bilanz erinnern' }).click();
  const erinnerung = chefSeite.getByRole('dialog', { name: 'Erinnerung senden' });
  await expect(erinnerung).toContainText('Empfänger (1)');
  await screenshot(chefSeite, 'erinnerung-senden');
  await erinnerung.getByRole('button', { name: 'Bitte trage deine Stunden nach.' }).click();
  await erinnerung.getByRole('button', { name: 'Senden', exact: true }).click();
  await meldung(chefSeite, ['Nicht zustellbar', 'Keiner der ausgewählten Mitarbeiter hat Push-Benachrichtigungen aktiviert.']);
});
