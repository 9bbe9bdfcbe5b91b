import { expect, test } from '@playwright/test';
import { execFileSync } from 'node:child_process';
import { mkdirSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import {
  PASSWORT,
  anmelden,
  bestaetigenUndAnmelden,
  bestaetigungsLink,
  jsClient,
  neueAdresse,
  registriereAdmin,
  registriereMit,
  registriereMitglied,
  screenshot,
  totp,
} from './support';

// Every sign-in state has a way on: sign out, join again, read the terms, reach the start screen.

const BUERO = { width: 1280, height: 800 };
const TELEFON = { width: 390, height: 844 };

// Signed up with the JS client and confirmed through the mailed link, without the app.
async function bestaetigtesKonto(baseURL: string, wer: string, name: string): Promise<string> {
  const email = neueAdresse(wer);
  await registriereMit(baseURL, email, { name });
  expect((await fetch(await bestaetigungsLink(email), { redirect: 'manual' })).status).toBe(303);
  return email;
}

test('the second-factor step offers sign-out, which lands on the welcome page', async ({ page, baseURL }) => {
  const email = await bestaetigtesKonto(baseURL!, 'handy-weg', 'Vera Verloren');
  const client = await jsClient(baseURL!);
  expect((await client.auth.signInWithPassword({ email, password: PASSWORT })).error).toBeNull();
  const { data: faktor, error } = await client.auth.mfa.enroll({ factorType: 'totp', friendlyName: 'Altes Handy' });
  expect(error).toBeNull();
  const code = totp(faktor!.totp.secret, Math.floor(Date.now() / 30_000));
  expect((await client.auth.mfa.challengeAndVerify({ factorId: faktor!.id, code })).error).toBeNull();

  await page.setViewportSize(TELEFON);
  await anmelden(page, email);
  await expect(page.getByText('Zwei-Faktor-Authentifizierung')).toBeVisible();
  await screenshot(page, 'zwei-faktor-abmelden');
  await page.getByRole('button', { name: 'Abmelden' }).click();
  await expect(page.getByRole('button', { name: 'Neu registrieren' })).toBeVisible();
  await expect(page).toHaveURL(/\/$/);
  // The session is gone, not only hidden: a reload stays on the welcome page.
  await page.reload();
  await expect(page.getByRole('button', { name: 'Neu registrieren' })).toBeVisible();
});

test('a member whose invite code changed before confirming joins with the new code', async ({ browser, baseURL }) => {
  const chef = await (await browser.newContext({ viewport: BUERO })).newPage();
  const chefEmail = neueAdresse('rotation-chef');
  await registriereAdmin(baseURL!, chefEmail, 'Rosa Rotation', 'Malerbetrieb Rotation');
  await bestaetigenUndAnmelden(chef, chefEmail);
  await expect(chef.getByTestId('einladungscode')).toHaveText(/^[A-HJ-NP-Z2-9]{6}$/);
  const alterCode = (await chef.getByTestId('einladungscode').textContent())!;
  await chef.getByRole('button', { name: 'Zur App →' }).click();
  await expect(chef.getByTestId('operations-face')).toBeVisible();

  const mitEmail = neueAdresse('rotation-mit');
  await registriereMitglied(baseURL!, mitEmail, 'Max Mitglied', alterCode);

  // The admin draws a new code before the member confirms the address.
  await chef.getByTestId('profil-knopf').click();
  await chef.getByRole('button', { name: 'Neuen Code erzeugen' }).click();
  const drawerCode = chef.getByTestId('drawer-einladungscode');
  await expect(drawerCode).toHaveText(/^[A-HJ-NP-Z2-9]{6}$/);
  await expect(drawerCode).not.toHaveText(alterCode);
  const neuerCode = (await drawerCode.textContent())!;

  const seite = await (await browser.newContext({ viewport: TELEFON })).newPage();
  await fetch(await bestaetigungsLink(mitEmail), { redirect: 'manual' });
  await anmelden(seite, mitEmail);
  const dialog = seite.getByRole('alertdialog');
  await expect(dialog).toContainText('Beitritt fehlgeschlagen');
  await dialog.getByRole('button', { name: 'OK' }).click();
  await expect(seite.getByRole('heading', { name: 'Betrieb beitreten' })).toBeVisible();
  await expect(seite.getByText('Betrieb angelegt!')).toHaveCount(0);
  await expect(seite.getByRole('button', { name: 'Abmelden' })).toBeVisible();
  await screenshot(seite, 'betrieb-beitreten');

  await seite.getByLabel('Einladungscode').fill(alterCode);
  await seite.getByRole('button', { name: 'Beitreten' }).click();
  await expect(seite.getByRole('alert')).toHaveText('Ungültiger Einladungscode.');
  await seite.getByLabel('Einladungscode').fill(neuerCode.toLowerCase());
  await expect(seite.getByLabel('Einladungscode')).toHaveValue(neuerCode);
  await seite.getByRole('button', { name: 'Beitreten' }).click();
  await expect(seite.getByTestId('go-face')).toBeVisible();
  await expect(seite.getByText(/, Max$/)).toBeVisible();

  // The join finished the registration: name kept, acceptance stored, sign-up metadata cleared.
  const client = await jsClient(baseURL!);
  const { data: angemeldet } = await client.auth.signInWithPassword({ email: mitEmail, password: PASSWORT });
  expect(angemeldet.user?.user_metadata.pendingRole).toBeUndefined();
  const { data: profil } = await client
    .from('profiles_sichtbar')
    .select('name, role, agb_accepted_at')
    .eq('id', angemeldet.user!.id)
    .single();
  expect(profil).toMatchObject({ name: 'Max Mitglied', role: 'member' });
  expect(profil?.agb_accepted_at).toBeTruthy();
});

test('signing out with the server out of reach forgets the session here and closes the drawer', async ({ page, baseURL }) => {
  await page.setViewportSize(TELEFON);
  const email = neueAdresse('funkloch');
  await registriereAdmin(baseURL!, email, 'Olaf Offline', 'Gerüstbau Funkloch');
  await bestaetigenUndAnmelden(page, email);
  await page.getByRole('button', { name: 'Zur App →' }).click();
  await expect(page.getByTestId('go-face')).toBeVisible();

  await page.getByTestId('profil-knopf').click();
  const schublade = page.getByTestId('profil-schublade');
  await expect(schublade).toBeVisible();
  const server = /\/(auth|rest)\/v1\//;
  await page.route(server, (route) => route.abort('internetdisconnected'));
  await schublade.getByRole('button', { name: 'Abmelden' }).click();
  await page.getByRole('alertdialog').getByRole('button', { name: 'Abmelden' }).click();
  await expect(page.getByRole('button', { name: 'Neu registrieren' })).toBeVisible();
  await expect(schublade).toHaveCount(0);
  await expect(page.getByRole('alertdialog')).toHaveCount(0);
  expect(await page.evaluate(() => Object.keys(localStorage).filter((k) => k.includes('-auth-token')))).toEqual([]);

  await page.unroute(server);
  await page.reload();
  await expect(page.getByRole('button', { name: 'Neu registrieren' })).toBeVisible();
});

test('the terms and privacy links open real pages; an operator replaces them from the data directory', async ({ page, context }) => {
  await page.goto('/register');
  const oeffne = async (link: string) => {
    const [seite] = await Promise.all([context.waitForEvent('page'), page.getByRole('link', { name: link, exact: true }).click()]);
    return seite;
  };
  const agb = await oeffne('AGB');
  await expect(agb).toHaveURL(/\/rechtliches\/agb\.html$/);
  await expect(agb.getByRole('heading', { level: 1 })).toHaveText('Nutzungsbedingungen (AGB)');
  await expect(agb.getByText('Anbieter dieser Installation ist ihr Betreiber')).toBeVisible();
  const datenschutz = await oeffne('Datenschutzerklärung');
  await expect(datenschutz).toHaveURL(/\/rechtliches\/datenschutz\.html$/);
  await expect(datenschutz.getByRole('heading', { level: 1 })).toHaveText('Datenschutzerklärung');
  await expect(datenschutz.getByText('Verantwortlich für die Verarbeitung deiner Daten ist der Betreiber')).toBeVisible();
  await screenshot(datenschutz, 'datenschutz');
  // Reading the terms does not tick the box.
  await expect(page.getByRole('checkbox')).not.toBeChecked();

  const eigene = join(process.env.BRIXEL_E2E_DATA_DIR!, 'rechtliches');
  mkdirSync(eigene, { recursive: true });
  writeFileSync(join(eigene, 'agb.html'), '<!doctype html><html lang="de"><meta charset="utf-8"><h1>AGB der Zimmerei Muster</h1></html>');
  try {
    await agb.reload();
    await expect(agb.getByRole('heading', { level: 1 })).toHaveText('AGB der Zimmerei Muster');
    await datenschutz.reload();
    await expect(datenschutz.getByRole('heading', { level: 1 })).toHaveText('Datenschutzerklärung');
  } finally {
    rmSync(eigene, { recursive: true, force: true });
  }
  await agb.reload();
  await expect(agb.getByRole('heading', { level: 1 })).toHaveText('Nutzungsbedingungen (AGB)');
});

test('a platform operator without business gets the Go start screen, not an endless spinner', async ({ page, baseURL }) => {
  const email = await bestaetigtesKonto(baseURL!, 'plattform', 'Paula Plattform');
  execFileSync('sqlite3', [
    join(process.env.BRIXEL_E2E_DATA_DIR!, 'brixel.db'),
    `UPDATE profiles SET is_superadmin = 1 WHERE id = (SELECT id FROM auth_users WHERE email = '${email.toLowerCase()}')`,
  ]);
  await page.setViewportSize(TELEFON);
  await anmelden(page, email);
  await expect(page.getByTestId('go-face')).toBeVisible();
  await expect(page.getByText(/, Paula$/)).toBeVisible();
  await expect(page.getByTestId('core-value')).toHaveText('–');
});
