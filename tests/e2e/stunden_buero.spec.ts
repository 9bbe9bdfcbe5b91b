import { randomUUID } from 'node:crypto';
import { expect, test, type Page } from '@playwright/test';
import {
  PASSWORT,
  anmelden,
  bestaetigenUndAnmelden,
  jsClient,
  neueAdresse,
  registriereAdmin,
  registriereMitglied,
  screenshot,
  neueSeite,
} from './support';

const tag = (d: number) => {
  const n = new Date();
  return `${n.getFullYear()}-${String(n.getMonth() + 1).padStart(2, '0')}-${String(d).padStart(2, '0')}`;
};

async function monatsListe(page: Page) {
  await page.goto('/operations/stunden');
  const liste = page.getByTestId('stunden-liste');
  await liste.getByRole('button', { name: 'Monat' }).click();
  await liste.getByLabel('Mitarbeiter').selectOption({ label: 'Anna Acker' });
  return liste;
}

async function projektFilter(page: Page, name: string) {
  await page.getByTestId('projekt-filter').click();
  await page.getByRole('dialog', { name: 'Projekt' }).getByRole('button', { name, exact: true }).click();
}

test('the office filters a month by person and project and moves a selection to a project', async ({ browser, baseURL }) => {
  test.setTimeout(120_000);
  const chefEmail = neueAdresse('hl-chef');
  const chefSeite = await neueSeite(browser);
  await registriereAdmin(baseURL!, chefEmail, 'Clara Chef', 'Zimmerei Liste');
  await bestaetigenUndAnmelden(chefSeite, chefEmail);
  const code = (await chefSeite.getByTestId('einladungscode').textContent())!;
  const annaEmail = neueAdresse('hl-anna');
  const annaSeite = await neueSeite(browser);
  await registriereMitglied(baseURL!, annaEmail, 'Anna Acker', code);
  await bestaetigenUndAnmelden(annaSeite, annaEmail);
  await expect(annaSeite.getByTestId('go-face')).toBeVisible();
  await annaSeite.context().close();

  // Two projects and a few entries of this month, written through the real client.
  const chef = await jsClient(baseURL!);
  await chef.auth.signInWithPassword({ email: chefEmail, password: PASSWORT });
  const { data: leute } = await chef.from('profiles_sichtbar').select('id, name, organization_id');
  const idVon = (name: string) => leute!.find((p) => p.name === name)!.id as string;
  const org = leute![0]!.organization_id as string;
  const projekt = async (name: string) => {
    const id = randomUUID();
    expect((await chef.rpc('create_project', { p_project: { id, name, status: 'aktiv' } })).error).toBeNull();
    return id;
  };
  const rathaus = await projekt('Rathaus');
  await projekt('Schule');
  const eintrag = (user: string, d: number, from: string, to: string, site: string, project_id: string | null = null) => ({
    id: randomUUID(), organization_id: org, user_id: idVon(user), project_id, date: tag(d), from_time: from, to_time: to,
    pause_min: 0, site, note: '', taetigkeit: '', created_by: idVon('Clara Chef'),
  });
  const zeilen = [
    eintrag('Anna Acker', 1, '07:00', '12:00', 'Rathaus', rathaus),
    eintrag('Anna Acker', 2, '07:00', '11:00', 'Turnhalle'),
    eintrag('Anna Acker', 2, '12:00', '15:00', 'Turnhalle'),
    eintrag('Clara Chef', 1, '08:00', '10:00', 'Rathaus', rathaus),
  ];
  expect((await chef.from('time_entries').insert(zeilen)).error).toBeNull();
  const kategorie = { id: randomUUID(), organization_id: org, project_id: rathaus, name: 'Dach', color: '#22c55e', position: 0 };
  expect((await chef.from('rapport_categories').insert(kategorie)).error).toBeNull();
  const bagger = { id: randomUUID(), organization_id: org, name: 'Bagger', options: ['Ganztags', 'Halbtags'], position: 0 };
  expect((await chef.from('org_machines').insert(bagger)).error).toBeNull();

  // A second window of the office already shows Anna's "Schule" hours: none yet.
  const zweite = await neueSeite(browser);
  await anmelden(zweite, chefEmail);
  await expect(zweite.getByTestId('operations-face')).toBeVisible();
  const zweiteListe = await monatsListe(zweite);
  await projektFilter(zweite, 'Schule');
  await expect(zweiteListe).toContainText('Keine Einträge im Zeitraum');

  const liste = await monatsListe(chefSeite);
  await expect(liste.getByTestId('eintrag')).toHaveCount(3);
  await expect(liste.getByTestId('ergebnis')).toContainText('12h gesamt');
  await expect(liste.getByTestId('unzugeordnet-banner')).toHaveText('2 Einträge ohne Projektzuordnung');
  await screenshot(chefSeite, 'stunden-buero-liste');
  await projektFilter(chefSeite, 'Rathaus');
  await expect(liste.getByTestId('eintrag')).toHaveCount(1);
  await expect(liste.getByTestId('ergebnis')).toContainText('5h gesamt');
  await expect(liste.getByTestId('ergebnis')).toContainText('1 Tag');

  // The editing dialog books the whole entry on a site-report category and a machine with its option.
  const bearbeiten = async () => {
    await liste.getByTestId('eintrag').getByRole('button', { name: 'Menü' }).click();
    await liste.getByRole('menuitem', { name: 'Bearbeiten' }).click();
    return chefSeite.getByRole('dialog', { name: 'Eintrag bearbeiten' });
  };
  let dialog = await bearbeiten();
  await dialog.getByRole('group', { name: 'Rapport-Kategorien' }).getByRole('button', { name: 'Dach' }).click();
  await expect(dialog.getByTestId('rapport-summe')).toHaveText('0m / 5h netto');
  await dialog.getByTestId('rapport-teil').getByRole('button', { name: 'Ganzer Tag' }).click();
  await expect(dialog.getByTestId('rapport-summe')).toHaveText('5h / 5h netto');
  await dialog.getByRole('group', { name: 'Maschinen' }).getByRole('button', { name: 'Bagger' }).click();
  await dialog.getByRole('group', { name: 'Optionen Bagger' }).getByRole('button', { name: 'Ganztags' }).click();
  await dialog.getByRole('button', { name: 'Speichern' }).click();
  await expect(dialog).toBeHidden();
  await expect(liste.getByTestId('eintrag')).toContainText('Dach: 5h');
  dialog = await bearbeiten();
  await expect(dialog.getByRole('button', { name: 'Bagger – Ganztags' })).toHaveAttribute('aria-pressed', 'true');
  await expect(dialog.getByTestId('rapport-summe')).toHaveText('5h / 5h netto');
  await dialog.getByRole('button', { name: 'Schließen' }).click();
  const { data: gebucht } = await chef.from('time_entries').select('rapport, machine_entries').eq('project_id', rathaus).eq('user_id', idVon('Anna Acker'));
  expect(gebucht).toEqual([
    {
      rapport: [{ categoryId: kategorie.id, categoryName: 'Dach', categoryColor: '#22c55e', minutes: 300 }],
      machine_entries: [{ machineId: bagger.id, machineName: 'Bagger', option: 'Ganztags' }],
    },
  ]);

  // The two free-text entries are moved to "Schule" as one selection.
  await projektFilter(chefSeite, 'Turnhalle');
  await expect(liste.getByTestId('eintrag')).toHaveCount(2);
  await liste.getByRole('button', { name: 'Auswählen' }).first().click();
  await liste.getByRole('checkbox', { name: 'Auswählen' }).nth(1).check();
  await liste.getByRole('button', { name: 'Umbuchen (2)' }).click();
  await chefSeite.getByRole('dialog', { name: 'Projekt zuordnen' }).getByRole('button', { name: /^Schule/ }).click();
  const frage = chefSeite.getByRole('alertdialog');
  await expect(frage).toContainText('2 Einträge werden auf „Schule" umgebucht.');
  await frage.getByRole('button', { name: 'Umbuchen' }).click();
  await expect(chefSeite.getByRole('alertdialog')).toContainText('2 Einträge wurden auf „Schule" umgebucht.');
  await chefSeite.getByRole('alertdialog').getByRole('button', { name: 'OK' }).click();
  await expect(liste).toContainText('Keine Einträge im Zeitraum');

  // The other window follows through the change feed.
  await expect(zweiteListe.getByTestId('eintrag')).toHaveCount(2);
  await expect(zweiteListe.getByTestId('ergebnis')).toContainText('7h gesamt');
  // A narrower window shows the same entries as cards.
  await zweite.setViewportSize({ width: 800, height: 900 });
  await expect(zweiteListe.locator('li[data-testid="eintrag"]')).toHaveCount(2);
  await screenshot(zweite, 'stunden-buero-karten');

  // With crew entry switched off the office enters one person at a time.
  expect((await chef.from('organizations').update({ kolonne_enabled: false }).eq('id', org)).error).toBeNull();
  await chefSeite.goto('/operations/stunden');
  await chefSeite.getByRole('button', { name: 'Stunden eintragen' }).click();
  const formular = chefSeite.getByTestId('kolonnenformular');
  await expect(formular.getByRole('heading', { name: 'Mitarbeiter (einzeln)' })).toBeVisible();
  await expect(formular.getByRole('button', { name: 'Alle auswählen' })).toHaveCount(0);
  await expect(formular.getByRole('radio', { name: /Clara Chef/ })).toBeChecked();
  await formular.getByRole('radio', { name: /Anna Acker/ }).check();
  await expect(formular.getByRole('radio', { name: /Clara Chef/ })).not.toBeChecked();
  await formular.getByLabel('Datum').fill(tag(25));
  await formular.getByRole('button', { name: 'Projekt wählen' }).click();
  await chefSeite.getByRole('dialog', { name: 'Projekt wählen' }).getByRole('button', { name: /^Schule/ }).click();
  await formular.getByRole('button', { name: 'Für 1 Mitarbeiter stempeln' }).click();
  await chefSeite.getByRole('dialog', { name: 'Vorschau' }).getByRole('button', { name: 'Bestätigen' }).click();
  await expect
    .poll(async () => (await chef.from('time_entries').select('user_id, site').eq('date', tag(25))).data)
    .toEqual([{ user_id: idVon('Anna Acker'), site: 'Schule' }]);
});
