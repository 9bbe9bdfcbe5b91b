import { expect, test, type Page } from '@playwright/test';
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import {
  PASSWORT,
  anmelden,
  bestaetigenUndAnmelden,
  neueAdresse,
  registriereAdmin,
  screenshot,
  totp,
  wiederherstellungsCode,
} from './support';

const BUERO = { width: 1280, height: 800 };
const TELEFON = { width: 390, height: 844 };
const NEU = 'Dachlatte-Nebel-Kran4';

// Signed up, confirmed and through the invite-code screen into a face.
async function neuesKonto(page: Page, baseURL: string, wer: string) {
  const email = neueAdresse(wer);
  await registriereAdmin(baseURL, email, `Erika ${wer}`, `Betrieb ${wer}`);
  await bestaetigenUndAnmelden(page, email);
  await expect(page.getByTestId('einladungscode')).toHaveText(/^[A-HJ-NP-Z2-9]{6}$/);
  await page.getByRole('button', { name: 'Zur App →' }).click();
  await expect(page.locator('[data-testid="go-face"], [data-testid="operations-face"]').first()).toBeVisible();
  return email;
}

async function abmelden(page: Page) {
  const schublade = page.getByTestId('profil-schublade');
  if (!(await schublade.isVisible())) await page.getByTestId('profil-knopf').click();
  await schublade.getByRole('button', { name: 'Abmelden' }).click();
  await page.getByRole('alertdialog').getByRole('button', { name: 'Abmelden' }).click();
  await expect(page.getByRole('button', { name: 'Anmelden' })).toBeVisible();
}

// The grace period is moved by rewriting the stored mark, not by waiting.
function setzeSchwachSeit(email: string, vorMs: number | null) {
  const wert = vorMs === null ? 'NULL' : `'${new Date(Date.now() - vorMs).toISOString().replace('Z', '+00:00')}'`;
  execFileSync('sqlite3', [
    join(process.env.BRIXEL_E2E_DATA_DIR!, 'brixel.db'),
    `UPDATE profiles SET password_weak_since = ${wert} WHERE id = (SELECT id FROM auth_users WHERE email = '${email.toLowerCase()}')`,
  ]);
}

const TAG = 24 * 60 * 60 * 1000;

test('recovery: code from the mail, new password, sign-in with it', async ({ page, baseURL }) => {
  await page.setViewportSize(TELEFON);
  const email = await neuesKonto(page, baseURL!, 'vergessen');
  await abmelden(page);

  await page.goto('/login');
  await page.getByRole('link', { name: 'Passwort vergessen?' }).click();
  await expect(page.getByText('Gib deine E-Mail-Adresse ein — wir senden dir einen Bestätigungscode zum Zurücksetzen deines Passworts.')).toBeVisible();
  await page.getByLabel('E-Mail').fill(email);
  await screenshot(page, 'passwort-vergessen');
  await page.getByRole('button', { name: 'Code senden' }).click();
  await expect(page.getByText(`Wir haben dir einen Bestätigungscode an ${email} gesendet.`)).toBeVisible();
  const code = await wiederherstellungsCode(email);

  const feld = page.getByLabel('Bestätigungscode');
  await feld.fill('12345');
  await expect(page.getByRole('button', { name: 'Weiter' })).toBeDisabled();
  // Typed in groups: the field keeps the digits.
  await feld.fill(`${code.slice(0, 4)} ${code.slice(4)}`);
  await expect(feld).toHaveValue(code);
  await screenshot(page, 'passwort-vergessen-code');
  await page.getByRole('button', { name: 'Weiter' }).click();

  await expect(page).toHaveURL(/\/reset-password$/);
  await expect(page.getByText('Gib dein neues Passwort ein.')).toBeVisible();
  await page.getByLabel('Neues Passwort').fill('kurz');
  await page.getByLabel('Passwort bestätigen').fill('kurz');
  await page.getByRole('button', { name: 'Passwort setzen' }).click();
  await expect(page.getByRole('alert')).toHaveText('Es fehlt noch: 10 Zeichen oder mehr, ein Großbuchstabe und eine Ziffer.');
  await page.getByLabel('Neues Passwort').fill(NEU);
  await page.getByLabel('Passwort bestätigen').fill(`${NEU}x`);
  await page.getByRole('button', { name: 'Passwort setzen' }).click();
  await expect(page.getByRole('alert')).toHaveText('Die Passwörter stimmen nicht überein.');
  await page.getByLabel('Passwort bestätigen').fill(NEU);
  await screenshot(page, 'passwort-neu-setzen');
  await page.getByRole('button', { name: 'Passwort setzen' }).click();
  await expect(page.getByText('Passwort erfolgreich geändert!')).toBeVisible();
  await page.getByRole('button', { name: 'Zum Login' }).click();
  await expect(page).toHaveURL(/\/login$/);

  await anmelden(page, email);
  await expect(page.getByRole('alert')).toHaveText('E-Mail-Adresse oder Passwort stimmt nicht.');
  await anmelden(page, email, NEU);
  await expect(page.getByTestId('go-face')).toBeVisible();
});

test('weak password: banner, forced renewal after the grace period, a change ends it', async ({ page, baseURL }) => {
  await page.setViewportSize(BUERO);
  const email = await neuesKonto(page, baseURL!, 'schwach');

  setzeSchwachSeit(email, 10 * TAG);
  await page.reload();
  const banner = page.getByTestId('passwort-banner');
  await expect(banner).toContainText('Dein Passwort erfüllt die aktuellen Sicherheitsregeln nicht. Bitte ändere es bis zum');
  await expect(banner).toContainText('(noch 20 Tage).');
  await expect(banner).toHaveCSS('color', 'rgb(217, 119, 6)'); // amber
  await screenshot(page, 'banner-amber');

  setzeSchwachSeit(email, 29 * TAG + 60 * 60 * 1000);
  await page.reload();
  await expect(banner).toContainText('Dein Passwort ist zu schwach. Letzter Tag zum Ändern:');
  await expect(banner).toHaveCSS('color', 'rgb(220, 38, 38)'); // error colour
  await screenshot(page, 'banner-letzter-tag');

  setzeSchwachSeit(email, 30 * TAG + 60_000);
  await page.reload();
  await expect(page).toHaveURL(/\/passwort-erneuern$/);
  await expect(banner).toHaveCount(0);
  await page.goto('/operations/stunden');
  await expect(page).toHaveURL(/\/passwort-erneuern$/);
  await page.getByLabel('Neues Passwort').fill(NEU);
  await page.getByLabel('Passwort wiederholen').fill(NEU);
  await screenshot(page, 'passwort-erneuern');
  await page.getByRole('button', { name: 'Passwort speichern' }).click();
  await expect(page.getByTestId('operations-face')).toBeVisible();
  await expect(banner).toHaveCount(0);

  // From the banner into the drawer's form; the change clears the mark.
  setzeSchwachSeit(email, 25 * TAG);
  await page.reload();
  await banner.getByRole('button', { name: 'Ändern' }).click();
  const form = page.getByTestId('passwort-aendern');
  await form.getByLabel('Aktuelles Passwort').fill('Falsch-Passwort1');
  await form.getByLabel('Neues Passwort', { exact: true }).fill(PASSWORT);
  await form.getByLabel('Neues Passwort bestätigen').fill(PASSWORT);
  await form.getByRole('button', { name: 'Passwort ändern' }).click();
  await expect(form.getByRole('alert')).toHaveText('Das aktuelle Passwort ist falsch.');
  await form.getByLabel('Aktuelles Passwort').fill(NEU);
  await screenshot(page, 'profil-passwort');
  await form.getByRole('button', { name: 'Passwort ändern' }).click();
  await expect(page.getByText('Passwort erfolgreich geändert!')).toBeVisible();
  await expect(banner).toHaveCount(0);
  await page.reload();
  await expect(page.getByTestId('operations-face')).toBeVisible();
  await expect(banner).toHaveCount(0);
});

// The server takes a code of the step before, at or after the current one, each step once.
// The earliest step this way has not used yet (the one before only while 10 s of the current
// one are left); only when all three are used, the clock has to reach the next step.
const benutzt = new Map<string, number>();
async function frischerCode(secret: string): Promise<string> {
  const jetzt = () => Math.floor(Date.now() / 30_000);
  const schritt = Math.max(Math.floor((Date.now() + 10_000) / 30_000) - 1, (benutzt.get(secret) ?? -Infinity) + 1);
  await expect.poll(() => jetzt() + 1 >= schritt, { timeout: 60_000 }).toBe(true);
  benutzt.set(secret, schritt);
  return totp(secret, schritt);
}

test('second factor: enrol two ways, sign in with either, remove them', async ({ page, baseURL }) => {
  test.setTimeout(240_000);
  await page.setViewportSize(BUERO);
  const email = await neuesKonto(page, baseURL!, 'zweifaktor');
  const panel = page.getByTestId('zwei-faktor-panel');
  const oeffnePanel = async () => {
    await page.getByTestId('profil-knopf').click();
    await page.getByTestId('zwei-faktor').click();
    await expect(panel).toBeVisible();
  };

  await oeffnePanel();
  await expect(panel.getByText('Nicht aktiviert — Account nur mit Passwort geschützt')).toBeVisible();
  await panel.getByRole('button', { name: 'Zwei-Faktor einrichten' }).click();
  await expect(panel.getByRole('img', { name: 'QR-Code für die Authenticator-App' })).toBeVisible();
  await expect(panel.getByText('Diesen Schlüssel siehst du nur jetzt. Danach lässt er sich nicht mehr anzeigen.')).toBeVisible();
  const erster = (await panel.getByTestId('mfa-schluessel').textContent())!.trim();
  // The QR code is an image, not markup in the page.
  expect(await panel.locator('svg').evaluateAll((els) => els.filter((e) => !e.closest('.icon')).length)).toBe(0);
  await expect(panel.getByRole('img', { name: 'QR-Code für die Authenticator-App' })).toHaveAttribute('src', /^data:image\/svg\+xml/);
  await screenshot(page, 'zwei-faktor-einrichten');
  await panel.getByLabel('Code aus der Authenticator-App').fill(await frischerCode(erster));
  await panel.getByRole('button', { name: 'Bestätigen' }).click();
  await expect(panel.getByText('MFA aktiviert.')).toBeVisible();
  await expect(panel.getByText('Authenticator', { exact: true })).toBeVisible();
  await expect(panel.getByText('NUR EINER')).toBeVisible();
  await screenshot(page, 'zwei-faktor-ein-weg');

  // A second way with a taken name: confirm with the first way, then enrol.
  await panel.getByLabel('Name des neuen Wegs').fill('  Authenticator ');
  await panel.getByRole('button', { name: 'Weiteren Weg hinzufügen' }).click();
  await panel.getByLabel('Code aus der Authenticator-App').fill(await frischerCode(erster));
  await panel.getByRole('button', { name: 'Zuerst bestätigen' }).click();
  const zweiter = (await panel.getByTestId('mfa-schluessel').textContent())!.trim();
  expect(zweiter).not.toBe(erster);
  await panel.getByLabel('Code aus der Authenticator-App').fill(await frischerCode(zweiter));
  await panel.getByRole('button', { name: 'Bestätigen' }).click();
  await expect(panel.getByText('Weiterer Weg eingetragen.')).toBeVisible();
  await expect(panel.getByText('Authenticator (2)')).toBeVisible();
  await expect(panel.getByText('2 Wege eingetragen')).toBeVisible();
  await screenshot(page, 'zwei-faktor-zwei-wege');
  await panel.getByRole('button', { name: 'Schließen' }).click();
  await expect(page.getByTestId('zwei-faktor')).toContainText('2 Wege eingetragen');
  await abmelden(page);

  // Sign-in asks for a code; the second way's code is taken.
  await anmelden(page, email);
  await expect(page.getByText('Zwei-Faktor-Authentifizierung')).toBeVisible();
  await page.getByPlaceholder('000000').fill(await frischerCode(zweiter));
  await page.getByRole('button', { name: 'Verifizieren' }).click();
  await expect(page.getByTestId('operations-face')).toBeVisible();

  // Removing with a code from another way, then the last one with a warning first.
  await oeffnePanel();
  await panel.getByRole('button', { name: 'Authenticator (2) entfernen' }).click();
  await expect(panel.getByText('⚠️ Das ist dein letzter Weg. Danach ist die Zwei-Faktor-Anmeldung aus.')).toHaveCount(0);
  await panel.getByLabel('Code aus der Authenticator-App').fill(await frischerCode(erster));
  await panel.getByRole('button', { name: 'Weg entfernen' }).click();
  await expect(panel.getByText('Nur ein Weg eingetragen')).toBeVisible();
  await panel.getByRole('button', { name: 'Authenticator entfernen' }).click();
  await expect(panel.getByText('⚠️ Das ist dein letzter Weg. Danach ist die Zwei-Faktor-Anmeldung aus.')).toBeVisible();
  await screenshot(page, 'zwei-faktor-letzter-weg');
  await panel.getByLabel('Code aus der Authenticator-App').fill(await frischerCode(erster));
  await panel.getByRole('button', { name: 'Weg entfernen' }).click();
  await expect(panel.getByText('Nicht aktiviert — Account nur mit Passwort geschützt')).toBeVisible();
  await panel.getByRole('button', { name: 'Schließen' }).click();
  await abmelden(page);
  await anmelden(page, email);
  await expect(page.getByTestId('operations-face')).toBeVisible();
});
