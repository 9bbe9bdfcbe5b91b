// What the Chromium bench steps share: a server of their own on a temporary SQLite data
// directory serving the built app, an admin with a business, and a signed-in page.
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from '@playwright/test';
import { createClient } from '@supabase/supabase-js';
import ws from 'ws';

export const root = fileURLToPath(new URL('..', import.meta.url));
const PASSWORD = 'Tanne-Ziegel-Regen7';

// Starts the server; `fail(why)` and `done(code)` stop everything and end the process.
export async function benchServer(binary = process.argv[2] ?? process.env.BRIXEL_SERVER_BIN ?? join(root, 'build/native/server/brixel-server')) {
  const port = await new Promise((resolve) => {
    const probe = createServer().listen(0, '127.0.0.1', () => {
      const p = probe.address().port;
      probe.close(() => resolve(p));
    });
  });
  const dataDir = mkdtempSync(join(tmpdir(), 'brixel-chromium-bench-'));
  const url = `http://127.0.0.1:${port}`;
  const server = spawn(binary, ['--data-dir', dataDir, '--port', String(port), '--address', '127.0.0.1', '--public-url', url,
    '--app-dir', join(root, 'build/app')], { stdio: ['ignore', 'ignore', 'pipe'] });
  let serverLog = '';
  server.stderr.on('data', (c) => { serverLog += c; });
  const run = { url, dataDir, browser: null };
  run.done = async (code) => {
    await run.browser?.close();
    server.kill('SIGTERM');
    rmSync(dataDir, { recursive: true, force: true });
    process.exit(code);
  };
  run.fail = async (why) => { console.error(`[bench] FEHLER: ${why}`); await run.done(1); };
  for (let i = 0; ; i++) {
    try { if ((await fetch(`${url}/health`)).ok) break; } catch { /* starting */ }
    if (i > 400) { console.error(serverLog); await run.done(1); }
    await new Promise((r) => setTimeout(r, 50));
  }
  return run;
}

// An admin with a business: signed up, confirmed in the database, business founded.
export async function benchAdmin(run, prefix) {
  const config = await (await fetch(`${run.url}/app-config.json`)).json();
  const client = createClient(config.supabaseUrl || run.url, config.publishableKey, {
    auth: { persistSession: false, autoRefreshToken: false }, realtime: { transport: ws },
  });
  const email = `${prefix}-${Date.now()}@bench.test`;
  if ((await client.auth.signUp({ email, password: PASSWORD, options: { data: { name: 'Bench', termsAcceptedAt: new Date().toISOString() } } })).error)
    await run.fail('Registrierung');
  execFileSync('sqlite3', [join(run.dataDir, 'brixel.db'), `UPDATE auth_users SET email_confirmed_at = '2026-01-01T00:00:00+00:00' WHERE email = '${email}';`]);
  const signedIn = await client.auth.signInWithPassword({ email, password: PASSWORD });
  if (signedIn.error) await run.fail(`Anmeldung: ${signedIn.error.message}`);
  const org = (await client.rpc('create_org_for_admin', { p_org_name: 'Bench', p_user_name: 'Bench' })).data;
  return { config, client, email, user: signedIn.data.user.id, org };
}

// Chromium with the built app, signed in as `email`; `viewport` optional.
export async function benchPage(run, email, viewport) {
  run.browser = await chromium.launch({ executablePath: process.env.CHROMIUM_PATH ?? '/usr/bin/chromium',
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking'] });
  const context = await run.browser.newContext(viewport ? { viewport } : {});
  const page = await context.newPage();
  await page.goto(`${run.url}/login`);
  await page.getByLabel('E-Mail Adresse').fill(email);
  await page.getByLabel('Passwort', { exact: true }).fill(PASSWORD);
  await page.getByRole('button', { name: 'Anmelden' }).click();
  await page.locator('[data-testid="operations-face"], [data-testid="go-face"], [data-testid="einladungscode"]').first().waitFor({ timeout: 30_000 });
  return { context, page };
}
