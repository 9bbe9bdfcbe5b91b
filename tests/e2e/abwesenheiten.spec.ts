import { expect, test, type Page } from '@playwright/test';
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
} from './support';


const bestaetigeMeldung = async (page: Page, titel: string, text: string) => {
  const dialog = page.getByRole('alertdialog');
  await expect(dialog).toContainText(titel);
  await expect(dialog).toContainText(text);
  await dialog.getByRole('button', { name: 'OK' }).click();
};

test('a member requests on the phone, a polier approves in the office, the member sees the decision', async ({
  browser,
  baseURL,
}) => {
  // Four people sign up and confirm by mail first.
  test.setTimeout(180_000);
  const chefEmail = neueAdresse('abw-chef');
  const chefSeite = await neueSeite(browser, BUERO);
  await registriereAdmin(baseURL!, chefEmail, 'Clara Chef', 'Zimmerei Abwesend');
  await bestaetigenUndAnmelden(chefSeite, chefEmail);
  const code = (await chefSeite.getByTestId('einladungscode').textContent())!;

  const anna = await mitgliedAngemeldet(browser, baseURL!, 'abw-anna', 'Anna Antrag', code);
  const bert = await mitgliedAngemeldet(browser, baseURL!, 'abw-bert', 'Bert Blick', code);
  const paul = await mitgliedAngemeldet(browser, baseURL!, 'abw-paul', 'Paul Polier', code, BUERO);

  // The owner makes Paul a polier and lets everyone see the team.
  const chef = await jsClient(baseURL!);
  await chef.auth.signInWithPassword({ email: chefEmail, password: PASSWORT });
  const { data: profile } = await chef.from('profiles_sichtbar').select('id, name, organization_id');
  const idVon = (name: string) => profile!.find((p) => p.name === name)!.id as string;
  expect((await chef.rpc('set_member_role', { p_user_id: idVon('Paul Polier'), p_role: 'polier' })).error).toBeNull();
  const orgId = profile![0]!.organization_id as string;
  expect((await chef.from('organizations').update({ team_hours_visible: true }).eq('id', orgId)).error).toBeNull();

  // Anna asks for three days off from the entry tab.
  const jahr = new Date().getFullYear();
  await anna.page.goto('/go/stunden');
  await anna.page.getByRole('button', { name: 'Abwesend', exact: true }).click();
  const schnell = anna.page.getByTestId('schnell-abwesenheit');
  await schnell.getByRole('button', { name: 'Urlaub', exact: true }).click();
  await schnell.getByRole('button', { name: 'Zeitraum' }).click();
  await schnell.getByLabel('Von').fill(`${jahr}-03-11`);
  await schnell.getByLabel('Bis').fill(`${jahr}-03-09`);
  await schnell.getByRole('button', { name: 'Speichern' }).click();
  await bestaetigeMeldung(
    anna.page,
    'Antrag gesendet',
    `Urlaub für 09.03.${jahr}–11.03.${jahr} beantragt. Dein Chef muss ihn noch bestätigen.`,
  );
  await anna.page.getByRole('tab', { name: 'Abwesend' }).click();
  const eigene = anna.page.getByTestId('eigene-abwesenheiten');
  await expect(eigene.getByTestId('abwesenheit')).toHaveCount(1);
  await expect(eigene).toContainText('Beantragt');
  // A request does not count yet.
  await expect(anna.page.getByTestId('konto-text')).toHaveText(/^0 genommen · 0 geplant · 30 frei$/);
  await screenshot(anna.page, 'abwesend-antrag-light');

  // Bert sees that Anna is away, not why.
  await bert.page.goto('/go/stunden');
  await bert.page.getByRole('tab', { name: 'Abwesend' }).click();
  const team = bert.page.getByTestId('team-abwesenheiten');
  await expect(team.getByTestId('abwesenheit')).toHaveCount(1);
  await expect(team.getByTestId('abwesenheit-typ')).toHaveText('Abwesend');
  await expect(team).toContainText('Anna Antrag');
  await expect(team).not.toContainText('Urlaub');

  // Paul decides in the office face.
  await paul.page.goto('/operations/stunden?tab=abwesenheiten');
  await expect(paul.page.getByTestId('operations-face')).toBeVisible();
  const antraege = paul.page.getByTestId('zu-genehmigen');
  await expect(antraege.getByRole('heading')).toHaveText('Zu genehmigen (1)');
  await expect(antraege).toContainText('Anna Antrag');
  await expect(antraege.getByTestId('abwesenheit-typ')).toHaveText('Urlaub');
  await screenshot(paul.page, 'zu-genehmigen-light');
  await antraege.getByRole('button', { name: 'Genehmigen' }).click();
  await expect(antraege).toHaveCount(0);

  // The history names who decided.
  const annaKarte = paul.page.getByTestId('person-uebersicht').filter({ hasText: 'Anna Antrag' });
  await expect(annaKarte.getByTestId('zaehler-Genommen')).toContainText(/[1-9]/);
  await annaKarte.getByTestId('abwesenheit').getByRole('button').first().click();
  const verlauf = paul.page.getByTestId('verlauf');
  await expect(verlauf).toContainText('Genehmigt');
  await expect(verlauf).toContainText('Genehmigt: von Paul Polier ·');
  await expect(verlauf).toContainText('Erstellt: von Anna Antrag ·');
  await paul.page.getByRole('button', { name: 'Abbrechen' }).click();

  // Anna's list follows without a reload: no badge, and the days count.
  await expect(eigene).not.toContainText('Beantragt');
  await expect(anna.page.getByTestId('konto-text')).not.toHaveText(/^0 genommen/);
  await anna.page.reload();
  await anna.page.getByRole('tab', { name: 'Abwesend' }).click();
  await expect(anna.page.getByTestId('eigene-abwesenheiten')).not.toContainText('Beantragt');
  await expect(anna.page.getByTestId('konto-text')).toHaveText(/^[1-9]\d* genommen · 0 geplant · \d+ frei$/);
  await screenshot(anna.page, 'abwesend-genehmigt-light');

  // Bert's list took the decision without learning the type.
  await expect(team.getByTestId('abwesenheit-typ')).toHaveText('Abwesend');

  // Anna's change of the approved absence makes it a request again.
  await anna.page.getByTestId('eigene-abwesenheiten').getByRole('button', { name: /Urlaub/ }).click();
  const dialog = anna.page.getByRole('dialog', { name: 'Abwesenheit' });
  await expect(dialog.getByRole('heading')).toHaveText('Abwesenheit bearbeiten');
  await dialog.getByLabel('Notiz').fill('Hochzeit');
  await dialog.getByRole('button', { name: 'Speichern' }).click();
  await bestaetigeMeldung(anna.page, 'Antrag gesendet', `Urlaub für 09.03.${jahr}–11.03.${jahr} beantragt.`);
  await expect(anna.page.getByTestId('eigene-abwesenheiten')).toContainText('Beantragt');
  await expect(anna.page.getByTestId('eigene-abwesenheiten')).toContainText('Hochzeit');
  await expect(anna.page.getByTestId('konto-text')).toHaveText(/^0 genommen/);
  await paul.page.reload();
  await expect(paul.page.getByTestId('zu-genehmigen').getByRole('heading')).toHaveText('Zu genehmigen (1)');
});

test('the holiday state and the vacation days of the business', async ({ browser, baseURL }) => {
  const email = neueAdresse('abw-einst');
  const page = await neueSeite(browser, BUERO);
  await registriereAdmin(baseURL!, email, 'Erna Einstellung', 'Dachdeckerei Feiertag');
  await bestaetigenUndAnmelden(page, email);
  await page.getByRole('button', { name: 'Zur App →' }).click();
  await expect(page.getByTestId('operations-face')).toBeVisible();

  // The drawer's choice is saved when the drawer closes.
  await page.getByTestId('profil-knopf').click();
  await page.getByTestId('profil-schublade').getByLabel('Bundesland (Feiertage)').selectOption({ label: 'Bayern' });
  await page.getByTestId('profil-schublade').getByRole('button', { name: 'Speichern' }).click();

  await page.goto('/operations/einstellungen');
  await expect(page.getByTestId('einstellung-bundesland').getByLabel('Bundesland')).toHaveValue('BY');
  const tage = page.getByTestId('einstellung-urlaub').getByLabel('Urlaubstage pro Jahr');
  await tage.fill('28');
  await expect(page.getByTestId('urlaub-gespeichert')).toBeVisible();
  const arbeitstage = page.getByTestId('einstellung-arbeitstage');
  await arbeitstage.getByRole('button', { name: 'Sa' }).click();
  await expect(arbeitstage.getByRole('button', { name: 'Sa' })).toHaveAttribute('aria-pressed', 'true');

  await page.reload();
  await expect(tage).toHaveValue('28');
  await expect(page.getByTestId('einstellung-bundesland').getByLabel('Bundesland')).toHaveValue('BY');
  await expect(arbeitstage.getByRole('button', { name: 'Sa' })).toHaveAttribute('aria-pressed', 'true');
});
