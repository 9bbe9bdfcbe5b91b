import { expect, test, type Page } from '@playwright/test';
import { bestaetigenUndAnmelden, jsClient, neueAdresse, PASSWORT, registriereAdmin, registriereMitglied, screenshot } from './support';

// Notifications the page raised, recorded instead of shown.
declare global {
  interface Window {
    __benachrichtigungen: Array<{ title: string; body: string }>;
  }
}

async function zeichneBenachrichtigungenAuf(page: Page) {
  await page.addInitScript(() => {
    window.__benachrichtigungen = [];
    const merke = (title: string, options?: NotificationOptions) =>
      window.__benachrichtigungen.push({ title, body: options?.body ?? '' });
    ServiceWorkerRegistration.prototype.showNotification = async (title, options) => void merke(title, options);
    class Aufgezeichnet {
      static permission = 'granted';
      static requestPermission = async () => 'granted';
      constructor(title: string, options?: NotificationOptions) {
        merke(title, options);
      }
    }
    (window as unknown as { Notification: unknown }).Notification = Aufgezeichnet;
  });
}

test('a colleague\'s reported problem raises a notification; a support question is sent and listed', async ({ browser, baseURL }) => {
  const chef = { email: neueAdresse('hilfe-chef'), name: 'Rita Chef' };
  const mit = { email: neueAdresse('hilfe-mit'), name: 'Moritz Monteur' };
  const chefSeite = await (await browser.newContext()).newPage();
  await registriereAdmin(baseURL!, chef.email, chef.name, 'Zimmerei Hilfe');
  await bestaetigenUndAnmelden(chefSeite, chef.email);
  await expect(chefSeite.getByTestId('einladungscode')).toHaveText(/^[A-HJ-NP-Z2-9]{6}$/);
  const code = (await chefSeite.getByTestId('einladungscode').textContent())!;

  const seite = await (await browser.newContext({ viewport: { width: 390, height: 844 } })).newPage();
  await zeichneBenachrichtigungenAuf(seite);
  await registriereMitglied(baseURL!, mit.email, mit.name, code);
  await bestaetigenUndAnmelden(seite, mit.email);
  await expect(seite.getByTestId('go-face')).toBeVisible();

  // The boss reports a problem under a false name; the member's notification names the boss.
  const client = await jsClient(baseURL!);
  const { data: anmeldung } = await client.auth.signInWithPassword({ email: chef.email, password: PASSWORT });
  const { data: profil } = await client.from('profiles').select('organization_id').eq('id', anmeldung.user!.id).single();
  const aufgezeichnet = () => seite.evaluate(() => window.__benachrichtigungen);
  // The listener joins its channel shortly after the sign-in: report again until one arrives.
  await expect
    .poll(async () => {
      if ((await aufgezeichnet()).length === 0)
        await client.from('activity_log').insert({
          organization_id: profil!.organization_id, user_name: 'Jemand Anders', event_type: 'protocol_added',
          metadata: { protocol_type: 'problem' },
        });
      return (await aufgezeichnet())[0];
    }, { timeout: 20_000, intervals: [1000] })
    .toEqual({ title: 'Problem gemeldet', body: 'Rita Chef hat ein Problem gemeldet' });

  // Hilfe & Support from the profile drawer.
  await seite.getByTestId('profil-knopf').click();
  await seite.getByRole('button', { name: 'Hilfe & Support' }).click();
  const dialog = seite.getByRole('dialog', { name: 'Hilfe & Support' });
  const absenden = dialog.getByRole('button', { name: 'Absenden' });
  await dialog.getByLabel('Betreff').fill('Stunden fehlen');
  await expect(absenden).toBeDisabled();
  await dialog.getByLabel('Nachricht').fill('  Seit gestern sehe ich keine Stunden.  ');
  await absenden.click();
  await expect(seite.getByText('Deine Nachricht wurde gesendet. Wir melden uns bei dir!')).toBeVisible();
  await seite.getByRole('button', { name: 'OK' }).click();
  await expect(dialog.getByRole('button', { name: 'Verlauf (1)' })).toHaveAttribute('aria-pressed', 'true');
  await expect(dialog.getByText('Gesendet', { exact: true })).toBeVisible();
  await dialog.getByRole('button', { name: /Stunden fehlen/ }).click();
  await expect(dialog.getByText('Seit gestern sehe ich keine Stunden.')).toBeVisible();
  await screenshot(seite, 'hilfe-support-light');
});
