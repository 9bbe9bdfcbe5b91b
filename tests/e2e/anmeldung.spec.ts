import { expect, test, type Page } from '@playwright/test';
import { PASSWORT, anmelden, bestaetigenUndAnmelden, neueAdresse, screenshot } from './support';

test.describe.configure({ mode: 'serial' });

const chef = { email: neueAdresse('chef'), name: 'Clara Chef', betrieb: 'Zimmerei Sonnenschein' };
const mitarbeiter = { email: neueAdresse('mit'), name: 'Max Mitarbeiter' };
let einladungscode = '';

const BUERO = { width: 1280, height: 800 };
const TELEFON = { width: 390, height: 844 };

async function registriereChef(page: Page) {
  await page.goto('/');
  await page.getByRole('button', { name: 'Neu registrieren' }).click();
  await expect(page.getByText('Wer bist du in deinem Betrieb?')).toBeVisible();
  await page.getByLabel('Dein Name').fill(chef.name);
  await page.getByLabel('Geburtstag (optional)').pressSequentially('03041985');
  await expect(page.getByLabel('Geburtstag (optional)')).toHaveValue('03.04.1985');
  await page.getByLabel('Betriebsname').fill(chef.betrieb);
  await page.getByLabel('Gewerk').selectOption('Zimmerei');
  await page.getByLabel('Geschäftsführer / Inhaber').fill(chef.name);
  await page.getByLabel('Straße + Hausnummer').fill('Lindenweg 4');
  await page.getByLabel('PLZ').fill('79098');
  await page.getByLabel('Stadt').fill('Freiburg');
  await page.getByLabel('Telefon').fill('0761 123456');
  await page.getByLabel('Firmen-E-Mail').fill('info@sonnenschein.example');
  await page.getByLabel('E-Mail', { exact: true }).fill(chef.email);
  const senden = page.getByRole('button', { name: 'Betrieb erstellen' });
  await page.getByLabel('Passwort', { exact: true }).fill('kurz');
  await expect(page.getByText('1 von 4 Regeln erfüllt')).toBeVisible();
  await page.getByLabel('Passwort', { exact: true }).fill(PASSWORT);
  await expect(page.getByText('Alle Regeln erfüllt')).toBeVisible();
  await expect(senden).toBeDisabled();
  await page.getByRole('checkbox').check();
  await expect(senden).toBeEnabled();
  await screenshot(page, `registrieren-${await thema(page)}`);
  await senden.click();
  await expect(page.getByText('Bestätigungs-E-Mail gesendet')).toBeVisible();
}

const thema = (page: Page) => page.evaluate(() => document.documentElement.dataset.theme ?? 'light');

test('wrong password and unconfirmed e-mail show their texts', async ({ page }) => {
  await page.setViewportSize(BUERO);
  await registriereChef(page);
  await page.getByRole('button', { name: 'E-Mail erneut senden' }).click();
  // Right after the sign-up the server may hold the second mail back; either answer is shown.
  await expect(
    page.getByText(/^(E-Mail erneut gesendet!|Zu viele Versuche\. Bitte warte \d+ Sekunden und probiere es dann noch einmal\.)$/),
  ).toBeVisible();
  await anmelden(page, chef.email);
  await expect(page.getByRole('alert')).toHaveText(
    'Deine E-Mail-Adresse ist noch nicht bestätigt. Schau in dein Postfach — auch im Spam-Ordner.',
  );
  await anmelden(page, chef.email, 'Falsch-Passwort1');
  await expect(page.getByRole('alert')).toHaveText('E-Mail-Adresse oder Passwort stimmt nicht.');
});

test('an admin confirms, lands on the invite code and enters Operations on an office screen', async ({ page }) => {
  await page.setViewportSize(BUERO);
  await bestaetigenUndAnmelden(page, chef.email);
  await expect(page.getByText('Betrieb angelegt!')).toBeVisible();
  const code = page.getByTestId('einladungscode');
  await expect(code).toHaveText(/^[A-HJ-NP-Z2-9]{6}$/);
  einladungscode = (await code.textContent())!;
  await screenshot(page, 'einladungscode-light');
  await page.getByRole('button', { name: 'Zur App →' }).click();
  await expect(page.getByTestId('operations-face')).toBeVisible();
  await expect(page).toHaveURL(/\/operations$/);
  const leiste = page.getByRole('navigation', { name: 'Operations' });
  for (const eintrag of ['Dashboard', 'Stunden', 'Projekte', 'Material', 'Kalender', 'Team & Kontakte', 'Papierkorb', 'Einstellungen']) {
    await expect(leiste.getByRole('link', { name: eintrag, exact: true })).toBeVisible();
  }
  await expect(leiste.getByText(chef.name)).toBeVisible();
  await expect(leiste.getByText(chef.betrieb)).toBeVisible();
  await screenshot(page, 'operations-light');

  // A deep path survives a reload.
  await page.goto('/operations/kalender');
  await page.reload();
  await expect(page.getByRole('heading', { name: 'Kalender' })).toBeVisible();
  await expect(page).toHaveURL(/\/operations\/kalender$/);
});

test('a phone-sized window shows Go with the week hours computed by the core', async ({ page }) => {
  await page.setViewportSize(TELEFON);
  await anmelden(page, chef.email);
  await expect(page.getByTestId('go-face')).toBeVisible();
  await expect(page.getByText(/^(Guten Morgen|Guten Tag|Guten Abend|Hallo), Clara$/)).toBeVisible();
  await expect(page.getByTestId('core-value')).toHaveText('–');

  // One entry today, 07:00–16:00 with 30 minutes' break, and one a week later that must not
  // count, written with the user's own session.
  const status = await page.evaluate(async () => {
    const key = Object.keys(localStorage).find((k) => k.startsWith('sb-') && k.endsWith('-auth-token'))!;
    const session = JSON.parse(localStorage.getItem(key)!);
    const config = await (await fetch('/app-config.json')).json();
    const jwt = JSON.parse(atob(session.access_token.split('.')[1].replace(/-/g, '+').replace(/_/g, '/')));
    const profil = await (
      await fetch(`/rest/v1/profiles_sichtbar?id=eq.${jwt.sub}&select=organization_id`, {
        headers: { apikey: config.publishableKey, Authorization: `Bearer ${session.access_token}` },
      })
    ).json();
    const tag = (d: Date) => `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
    const heute = new Date();
    const inEinerWoche = new Date(heute.getFullYear(), heute.getMonth(), heute.getDate() + 7);
    const r = await fetch('/rest/v1/time_entries', {
      method: 'POST',
      headers: { apikey: config.publishableKey, Authorization: `Bearer ${session.access_token}`, 'Content-Type': 'application/json' },
      body: JSON.stringify(
        [tag(heute), tag(inEinerWoche)].map((date) => ({
          organization_id: profil[0].organization_id, user_id: jwt.sub, created_by: jwt.sub, date, from_time: '07:00', to_time: '16:00', pause_min: 30,
        })),
      ),
    });
    return r.status;
  });
  expect(status).toBe(201);
  await page.reload();
  await expect(page.getByTestId('core-value')).toHaveText('8:30h');
  // No appointment store yet, so no claim about appointments either.
  await expect(page.getByText('Keine Termine diese Woche')).toHaveCount(0);
  await screenshot(page, 'go-start-light');

  // The profile drawer offers the version switch to an admin.
  await page.getByTestId('profil-knopf').click();
  await expect(page.getByText('PROFIL')).toBeVisible();
  await expect(page.getByPlaceholder('Vor- und Nachname')).toHaveValue(chef.name);
  await expect(page.getByText(chef.betrieb)).toBeVisible();
  await screenshot(page, 'profil-light');
  await page.getByRole('button', { name: /Ops/ }).click();
  await expect(page.getByTestId('operations-face')).toBeVisible();
  await page.getByTestId('profil-knopf').click();
  await page.getByRole('button', { name: /Go/ }).first().click();
  await expect(page.getByTestId('go-face')).toBeVisible();
});

test('theme and zoom survive a reload', async ({ page }) => {
  await page.setViewportSize(BUERO);
  await anmelden(page, chef.email);
  await expect(page.getByTestId('operations-face')).toBeVisible();
  await page.getByTestId('profil-knopf').click();
  await page.getByRole('button', { name: 'Dunkel' }).click();
  await page.getByRole('button', { name: 'Speichern' }).click();
  await page.getByRole('link', { name: 'Einstellungen' }).click();
  await page.getByRole('button', { name: 'Mehr Fläche' }).click();
  await page.reload();
  await expect(page.getByTestId('operations-face')).toBeVisible();
  expect(await page.evaluate(() => [document.documentElement.dataset.theme, document.documentElement.style.zoom])).toEqual([
    'dark',
    '0.75',
  ]);
  await expect(page.getByRole('button', { name: 'Mehr Fläche' })).toHaveAttribute('aria-pressed', 'true');
  await page.getByRole('button', { name: 'Standard' }).click();
  await page.goto('/operations');
  await screenshot(page, 'operations-dark');
  await page.setViewportSize(TELEFON);
  await expect(page.getByTestId('go-face')).toBeVisible();
  await screenshot(page, 'go-start-dark');
  await page.getByTestId('profil-knopf').click();
  await screenshot(page, 'profil-dark');
});

test('a member joins with the code and sees the Go face, also on a wide window', async ({ page }) => {
  await page.setViewportSize(BUERO);
  await page.goto('/register');
  await page.getByRole('button', { name: '🔨 Mitarbeiter' }).click();
  await page.getByLabel('Einladungscode').fill('ZZZZZZ');
  await page.getByRole('button', { name: 'Weiter' }).click();
  await expect(page.getByRole('alert')).toHaveText('Ungültiger Einladungscode.');
  await page.getByLabel('Einladungscode').fill(einladungscode.toLowerCase());
  await expect(page.getByLabel('Einladungscode')).toHaveValue(einladungscode);
  await page.getByRole('button', { name: 'Weiter' }).click();
  await expect(page.getByText(`Betrieb „${chef.betrieb}“ gefunden. Vervollständige jetzt deine Registrierung.`)).toBeVisible();
  await page.getByLabel('Dein Name').fill(mitarbeiter.name);
  await page.getByLabel('E-Mail', { exact: true }).fill(mitarbeiter.email);
  await page.getByLabel('Passwort', { exact: true }).fill(PASSWORT);
  await page.getByRole('checkbox').check();
  await page.getByRole('button', { name: 'Beitreten' }).click();
  await expect(page.getByText('Bestätigungs-E-Mail gesendet')).toBeVisible();
  await bestaetigenUndAnmelden(page, mitarbeiter.email);
  await expect(page.getByTestId('go-face')).toBeVisible();
  await expect(page.getByText(/, Max$/)).toBeVisible();
  await page.goto('/operations/einstellungen');
  await expect(page).toHaveURL(/\/go$/);
});

test('sign-out asks first', async ({ page }) => {
  await page.setViewportSize(BUERO);
  await anmelden(page, chef.email);
  await expect(page.getByTestId('operations-face')).toBeVisible();
  const leiste = page.getByRole('navigation', { name: 'Operations' });
  await leiste.getByRole('button', { name: 'Abmelden' }).click();
  const dialog = page.getByRole('alertdialog');
  await expect(dialog).toContainText('Möchtest du dich wirklich abmelden?');
  await dialog.getByRole('button', { name: 'Abbrechen' }).click();
  await expect(page.getByTestId('operations-face')).toBeVisible();
  await leiste.getByRole('button', { name: 'Abmelden' }).click();
  await dialog.getByRole('button', { name: 'Abmelden' }).click();
  await expect(page.getByRole('button', { name: 'Neu registrieren' })).toBeVisible();
  await screenshot(page, 'willkommen-light');
  await page.goto('/login');
  await screenshot(page, 'login-light');
});
