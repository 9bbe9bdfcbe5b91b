import { expect, test } from '@playwright/test';
import { PASSWORT, bestaetigenUndAnmelden, inQueue, jsClient, neueAdresse, registriereAdmin, registriereMitglied } from './support';

// A day sheet saved without a connection waits on the device, survives a reload and reaches the
// server exactly once when the connection returns.
const HANDY = { width: 390, height: 844 };

// The hours' reads and the day procedure: out of reach during the reload (the app's start needs
// the sign-in and profile, which stay reachable).
const STUNDEN = /\/rest\/v1\/(rpc\/save_day|time_entries)\b/;

test('a worker’s day saved offline survives a reload and is stored once', async ({ browser, baseURL }) => {
  test.setTimeout(180_000);
  const chefEmail = neueAdresse('ofs-chef');
  await registriereAdmin(baseURL!, chefEmail, 'Clara Chef', 'Zimmerei Funkstille');
  const chefSeite = await browser.newPage();
  await bestaetigenUndAnmelden(chefSeite, chefEmail);
  const code = (await chefSeite.getByTestId('einladungscode').textContent())!;
  await chefSeite.close();
  const chef = await jsClient(baseURL!);
  expect((await chef.auth.signInWithPassword({ email: chefEmail, password: PASSWORT })).error).toBeNull();

  const email = neueAdresse('ofs-willi');
  await registriereMitglied(baseURL!, email, 'Willi Werker', code);
  const context = await browser.newContext({ viewport: HANDY });
  const page = await context.newPage();
  await bestaetigenUndAnmelden(page, email);
  await expect(page.getByTestId('go-face')).toBeVisible();
  await page.goto('/go/stunden');
  const form = page.getByTestId('tagesformular');
  const datum = await form.getByLabel('Datum').inputValue();

  await context.setOffline(true);
  const zeile = form.getByTestId('form-eintrag').first();
  await zeile.getByLabel('Freitext').fill('Scheune Ost');
  await zeile.getByLabel('Bis').fill('15:00');
  await form.getByRole('button', { name: 'Speichern' }).click();
  await page.getByRole('dialog', { name: 'Vorschau' }).getByRole('button', { name: 'Bestätigen' }).click();
  await expect(form).toContainText('Gespeichert ✓');
  await expect.poll(() => inQueue(page)).toBe(1);

  // The page reloads while the hours stay out of reach; the day still shows, from the device.
  await context.route(STUNDEN, (r) => r.abort('internetdisconnected'));
  await context.setOffline(false);
  await page.reload();
  await expect(page.getByTestId('go-face')).toBeVisible({ timeout: 20_000 });
  await expect(form.getByTestId('form-eintrag').first().getByLabel('Freitext')).toHaveValue('Scheune Ost', { timeout: 20_000 });
  expect(await inQueue(page)).toBe(1);

  // The connection returns for good.
  await context.unroute(STUNDEN);
  await context.setOffline(true);
  await context.setOffline(false);
  await expect.poll(() => inQueue(page), { timeout: 30_000 }).toBe(0);
  const { data, error } = await chef.from('time_entries').select('site, deleted_at').eq('date', datum);
  expect(error).toBeNull();
  expect(data).toEqual([{ site: 'Scheune Ost', deleted_at: null }]);
  await expect(page.locator('.sync-banner.sichtbar')).toHaveCount(0);
  await context.close();
});
