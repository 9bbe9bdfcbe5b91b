import { expect, type Browser, type Page } from '@playwright/test';
import type { SupabaseClient } from '@supabase/supabase-js';
import { createHmac } from 'node:crypto';
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';

export const PASSWORT = 'Tanne-Ziegel-Regen7';

export const neueAdresse = (wer: string) => `${wer}-${Date.now()}-${Math.floor(Math.random() * 1e6)}@example.test`;

function quotedPrintable(text: string): string {
  return text
    .replace(/=\r?\n/g, '')
    .replace(/=([0-9A-F]{2})/g, (_m, hex: string) => String.fromCharCode(parseInt(hex, 16)));
}

// The first match of `finde` in the newest mail to this address in the server's outbox.
async function ausNeuesterMail(email: string, finde: (text: string) => string | null, was: string): Promise<string> {
  const outbox = join(process.env.BRIXEL_E2E_DATA_DIR!, 'outbox');
  let gefunden: string | null = null;
  await expect
    .poll(
      () => {
        let dateien: string[] = [];
        try {
          dateien = readdirSync(outbox).filter((d) => d.endsWith('.eml')).sort();
        } catch {
          return false;
        }
        for (const d of dateien.reverse()) {
          const roh = readFileSync(join(outbox, d), 'utf8');
          if (!roh.toLowerCase().includes(email.toLowerCase())) continue;
          // Only a quoted-printable mail may be decoded as such: in an 8bit mail "token=4F…" is plain text.
          const text = /Content-Transfer-Encoding:\s*quoted-printable/i.test(roh) ? quotedPrintable(roh) : roh;
          const b64 = [...text.matchAll(/\r?\n\r?\n([A-Za-z0-9+/=\r\n]{40,})/g)].map((m) =>
            Buffer.from(m[1].replace(/\s/g, ''), 'base64').toString('utf8'),
          );
          for (const teil of [text, ...b64]) {
            gefunden = finde(teil.replace(/&amp;/g, '&'));
            if (gefunden) return true;
          }
        }
        return false;
      },
      { timeout: 10_000, message: `${was} to ${email}` },
    )
    .toBe(true);
  return gefunden!;
}

// The confirmation link of the newest mail to this address.
export const bestaetigungsLink = (email: string) =>
  ausNeuesterMail(email, (t) => /https?:\/\/[^\s"'<>]+/.exec(t)?.[0] ?? null, 'confirmation mail');

// The code of the newest recovery mail to this address.
export const wiederherstellungsCode = (email: string) =>
  ausNeuesterMail(email, (t) => /code: (\d{6,8})/.exec(t)?.[1] ?? null, 'recovery mail');

export async function anmelden(page: Page, email: string, passwort = PASSWORT): Promise<void> {
  await page.goto('/login');
  await page.getByLabel('E-Mail Adresse').fill(email);
  await page.getByLabel('Passwort', { exact: true }).fill(passwort);
  await page.getByRole('button', { name: 'Anmelden' }).click();
}

// Opens the confirmation link; if it does not sign in by itself, signs in with the password.
export async function bestaetigenUndAnmelden(page: Page, email: string): Promise<void> {
  const link = await bestaetigungsLink(email);
  await page.goto(link);
  const drin = page.locator('[data-testid="einladungscode"], [data-testid="go-face"], [data-testid="operations-face"]');
  // The welcome page shows while the link's code is exchanged; only give up after a while.
  const ergebnis = await drin
    .first()
    .waitFor({ timeout: 10_000 })
    .then(() => 'drin')
    .catch(() => 'draussen');
  if (ergebnis === 'draussen') await anmelden(page, email);
}

export async function screenshot(page: Page, name: string): Promise<void> {
  await page.waitForTimeout(250);
  await page.screenshot({ path: join('test-results', 'screens', `${name}.png`) });
}

// Signs an admin up through the real JS client (the registration screen has its own tests).
export async function registriereAdmin(baseURL: string, email: string, name: string, betrieb: string): Promise<void> {
  await registriereMit(baseURL, email, { name, pendingRole: 'admin', orgName: betrieb, trade: 'Zimmerei' });
}

// Signs a member up with the invite code through the real JS client.
export async function registriereMitglied(baseURL: string, email: string, name: string, inviteCode: string): Promise<void> {
  await registriereMit(baseURL, email, { name, pendingRole: 'member', inviteCode });
}

// The real JS client in the test process, without stored session.
export async function jsClient(baseURL: string): Promise<SupabaseClient> {
  const { createClient } = await import('@supabase/supabase-js');
  const { default: ws } = await import('ws');
  const config = (await (await fetch(`${baseURL}/app-config.json`)).json()) as { supabaseUrl: string; publishableKey: string };
  return createClient(config.supabaseUrl || baseURL, config.publishableKey, {
    auth: { persistSession: false, autoRefreshToken: false },
    realtime: { transport: ws as never },
  });
}

// Signs a user up with the given metadata through the real JS client.
export async function registriereMit(baseURL: string, email: string, data: Record<string, string>): Promise<void> {
  const client = await jsClient(baseURL);
  const { error } = await client.auth.signUp({
    email,
    password: PASSWORT,
    options: {
      data: { ...data, termsAcceptedAt: new Date().toISOString() },
      emailRedirectTo: `${baseURL}/`,
    },
  });
  if (error) throw new Error(`sign-up of ${email}: ${error.message}`);
}

// RFC 6238 code of a base32 secret for the given 30-second step.
function base32(text: string): Buffer {
  const alphabet = 'ABCDEFGHIJKLMNOPQRSTUVWXYZ234567';
  let bits = '';
  for (const ch of text.replace(/[\s=]/g, '').toUpperCase()) bits += alphabet.indexOf(ch).toString(2).padStart(5, '0');
  return Buffer.from(bits.match(/.{8}/g)!.map((b) => parseInt(b, 2)));
}

export function totp(secret: string, schritt: number): string {
  const zaehler = Buffer.alloc(8);
  zaehler.writeBigUInt64BE(BigInt(schritt));
  const h = createHmac('sha1', base32(secret)).update(zaehler).digest();
  const o = h[h.length - 1] & 0xf;
  return String((h.readUInt32BE(o) & 0x7fffffff) % 1_000_000).padStart(6, '0');
}

// Entries of the offline queue of this browser (all users).
export const inQueue = (page: Page) =>
  page.evaluate(
    () =>
      new Promise<number>((ok, nein) => {
        const r = indexedDB.open('brixel_offline');
        r.onerror = () => nein(r.error);
        r.onsuccess = () => {
          const q = r.result.transaction('mutation_queue').objectStore('mutation_queue').count();
          q.onsuccess = () => ok(q.result);
          q.onerror = () => nein(q.error);
        };
      }),
  );

export const BUERO = { width: 1280, height: 800 };
export const HANDY = { width: 390, height: 844 };

export async function neueSeite(browser: Browser, viewport = BUERO): Promise<Page> {
  return (await browser.newContext({ viewport })).newPage();
}

// A new member of the business behind `code`, signed in on the Go face.
export async function mitgliedAngemeldet(browser: Browser, baseURL: string, wer: string, name: string, code: string, viewport = HANDY) {
  const email = neueAdresse(wer);
  const page = await neueSeite(browser, viewport);
  await registriereMitglied(baseURL, email, name, code);
  await bestaetigenUndAnmelden(page, email);
  await expect(page.getByTestId('go-face')).toBeVisible();
  return { page, email };
}

// Checks the message dialog's texts and closes it with the given button.
export async function meldung(page: Page, teile: string[], knopf = 'OK'): Promise<void> {
  const dialog = page.getByRole('alertdialog');
  for (const t of teile) await expect(dialog).toContainText(t);
  await dialog.getByRole('button', { name: knopf }).click();
}

export const zweistellig = (n: number) => String(n).padStart(2, '0');
// "YYYY-MM-DD" of a day in the month of `d`.
export const tagImMonat = (d: Date, tag: number) => `${d.getFullYear()}-${zweistellig(d.getMonth() + 1)}-${zweistellig(tag)}`;
