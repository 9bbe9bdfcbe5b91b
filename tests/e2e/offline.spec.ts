import { expect, test, type BrowserContext, type Page } from '@playwright/test';
import { execFileSync } from 'node:child_process';
import { randomUUID } from 'node:crypto';
import { join } from 'node:path';
import type { SupabaseClient } from '@supabase/supabase-js';
import { bestaetigenUndAnmelden, inQueue, jsClient, neueAdresse, PASSWORT, registriereAdmin, screenshot } from './support';

// Writes made without a connection wait in the offline queue and reach the server exactly once
// and in order when it returns; refused ones become conflicts the user can retry or discard.
const BUERO = { width: 1280, height: 800 };

interface Chef {
  email: string;
  id: string;
  client: SupabaseClient;
}

// An admin with a business, signed in on `page`, and the same admin through the JS client.
async function chefMitBetrieb(page: Page, baseURL: string, betrieb: string): Promise<Chef> {
  const email = neueAdresse('offline');
  await registriereAdmin(baseURL, email, 'Olga Offline', betrieb);
  await bestaetigenUndAnmelden(page, email);
  await page.getByRole('button', { name: 'Zur App →' }).click();
  await expect(page.getByTestId('operations-face')).toBeVisible();
  const client = await jsClient(baseURL);
  const { data, error } = await client.auth.signInWithPassword({ email, password: PASSWORT });
  expect(error).toBeNull();
  return { email, id: data.user!.id, client };
}

// A project made online, its detail opened once (so its screen's module is loaded), then the list.
async function projektOnline(page: Page, name: string): Promise<void> {
  await page.goto('/operations/baustellen');
  await page.getByRole('button', { name: 'Neues Projekt' }).click({ timeout: 20_000 });
  const neu = page.getByRole('dialog', { name: 'Neues Projekt' });
  await neu.getByLabel('Name').fill(name);
  await neu.getByRole('button', { name: 'Erstellen' }).click();
  await expect(page.getByTestId('projekt-titel')).toHaveText(name, { timeout: 20_000 });
}

async function umbenennen(page: Page, name: string): Promise<void> {
  await page.getByRole('tab', { name: 'Übersicht' }).click();
  await page.getByRole('button', { name: 'Bearbeiten' }).click();
  const dialog = page.getByRole('dialog', { name: 'Projekt bearbeiten' });
  await dialog.getByLabel('Name').fill(name);
  await dialog.getByRole('button', { name: 'Speichern' }).click();
  await expect(page.getByTestId('projekt-titel')).toHaveText(name);
}

const projekteNamens = async (c: SupabaseClient, name: string) =>
  (await c.from('projects').select('id, name').eq('name', name).is('deleted_at', null)).data ?? [];

const banner = (page: Page) => page.locator('.sync-banner.sichtbar');

// Counts the answers of the server to one kind of request, over every page of the context.
function zaehleAntworten(context: BrowserContext, teil: string) {
  const n = { wert: 0 };
  const horche = (p: Page) => p.on('response', (r) => {
    if (r.url().includes(teil) && r.request().method() === 'POST') n.wert++;
  });
  context.pages().forEach(horche);
  context.on('page', horche);
  return n;
}

test('project writes made offline reach the server once and in order, across a reload and two tabs', async ({ browser, baseURL }) => {
  test.setTimeout(120_000);
  const context = await browser.newContext({ viewport: BUERO });
  const a = await context.newPage();
  const chef = await chefMitBetrieb(a, baseURL!, 'Zimmerei Funkloch');
  await projektOnline(a, 'Vorlauf');
  const b = await context.newPage();
  await b.goto('/operations/baustellen');
  await expect(b.getByRole('button', { name: 'Neues Projekt' })).toBeVisible({ timeout: 20_000 });
  await a.goto('/operations/baustellen');
  await expect(a.getByRole('button', { name: 'Neues Projekt' })).toBeVisible({ timeout: 20_000 });

  await context.setOffline(true);
  await expect(banner(a)).toHaveText('⚠ Offline — Daten werden lokal gespeichert');
  const anlagen = zaehleAntworten(context, '/rpc/create_project');
  await a.getByRole('button', { name: 'Neues Projekt' }).click();
  const neu = a.getByRole('dialog', { name: 'Neues Projekt' });
  await neu.getByLabel('Name').fill('Keller Nord');
  await neu.getByRole('button', { name: 'Erstellen' }).click();
  await expect(a.getByTestId('projekt-titel')).toHaveText('Keller Nord');
  await umbenennen(a, 'Keller Nord-West');
  await umbenennen(a, 'Keller Süd');
  await expect.poll(() => inQueue(a)).toBe(3);
  // The other tab learns of the waiting writes.
  await expect(banner(b)).toHaveText('⚠ Offline — Daten werden lokal gespeichert');

  // The tab that wrote goes away; the connection returns; the other tab and a new one share it.
  await a.close();
  await context.setOffline(false);
  const c = await context.newPage();
  await c.goto('/operations/baustellen');
  await expect.poll(() => inQueue(c), { timeout: 30_000 }).toBe(0);
  await expect.poll(async () => (await projekteNamens(chef.client, 'Keller Süd')).length).toBe(1);
  expect(await projekteNamens(chef.client, 'Keller Nord')).toEqual([]);
  expect(await projekteNamens(chef.client, 'Keller Nord-West')).toEqual([]);
  expect(anlagen.wert).toBe(1);
  await expect(banner(b)).toHaveCount(0);
  await expect(banner(c)).toHaveCount(0);
  await context.close();
});

// The admin becomes a member without the right to edit projects (or gets it back).
function setzeRolle(chef: Chef, rolle: 'admin' | 'member'): void {
  execFileSync('sqlite3', [
    join(process.env.BRIXEL_E2E_DATA_DIR!, 'brixel.db'),
    `UPDATE organizations SET member_permissions = '{"can_edit_project":false}' WHERE id = (SELECT organization_id FROM profiles WHERE id = '${chef.id}');
     UPDATE profiles SET role = '${rolle}' WHERE id = '${chef.id}';`,
  ]);
}

test('a refused write becomes a visible conflict with its reason; retry and discard', async ({ browser, baseURL }) => {
  test.setTimeout(120_000);
  const context = await browser.newContext({ viewport: BUERO });
  const page = await context.newPage();
  const chef = await chefMitBetrieb(page, baseURL!, 'Zimmerei Konflikt');
  await projektOnline(page, 'Turm');

  // Offline the project is renamed; meanwhile the right to do so is taken away.
  await context.setOffline(true);
  await umbenennen(page, 'Turm West');
  setzeRolle(chef, 'member');
  await context.setOffline(false);

  const hinweis = page.getByRole('alertdialog');
  await expect(hinweis).toContainText('Nicht übertragen');
  await expect(hinweis).toContainText('1 Änderung konnte nicht gespeichert werden.');
  await hinweis.getByRole('button').first().click();
  await expect(banner(page)).toHaveText('✖ 1 Änderung wurde nicht übertragen — tippen');
  await screenshot(page, 'sync-banner-konflikt-light');
  await banner(page).getByRole('button').click();
  const fenster = page.getByRole('dialog', { name: 'Nicht übertragene Änderungen' });
  const karte = fenster.getByTestId('konflikt');
  await expect(karte).toContainText('Projekt aktualisiert (offline)');
  await screenshot(page, 'konflikte-light');
  await expect(karte).toContainText(/Fehlende Berechtigung — dir fehlt das Recht für diese Änderung\. Frag deinen Chef\.|Der Eintrag, auf den sich die Änderung bezieht, gibt es nicht mehr/);
  expect(await projekteNamens(chef.client, 'Turm West')).toEqual([]);

  // With the right back, the retry goes through.
  setzeRolle(chef, 'admin');
  await karte.getByRole('button', { name: 'Erneut versuchen' }).click();
  await expect(fenster).toContainText('Alles übertragen — nichts offen.');
  await expect.poll(async () => (await projekteNamens(chef.client, 'Turm West')).length).toBe(1);
  await fenster.getByRole('button', { name: 'Schließen' }).last().click();

  // A second refusal, discarded: it is gone and never written.
  await context.setOffline(true);
  await umbenennen(page, 'Turm Ost');
  setzeRolle(chef, 'member');
  await context.setOffline(false);
  await page.getByRole('alertdialog').getByRole('button').first().click();
  await banner(page).getByRole('button').click();
  await fenster.getByTestId('konflikt').getByRole('button', { name: 'Verwerfen' }).click();
  const frage = page.getByRole('alertdialog');
  await expect(frage).toContainText('Endgültig verwerfen?');
  await frage.getByRole('button', { name: 'Verwerfen' }).click();
  await expect(fenster).toContainText('Alles übertragen — nichts offen.');
  await expect(banner(page)).toHaveCount(0);
  expect(await projekteNamens(chef.client, 'Turm Ost')).toEqual([]);
  expect(await projekteNamens(chef.client, 'Turm West')).toHaveLength(1);
  await context.close();
});

test('a second user on the same browser never replays the first user’s queue', async ({ browser, baseURL }) => {
  test.setTimeout(120_000);
  const context = await browser.newContext({ viewport: BUERO });
  const page = await context.newPage();
  const erste = await chefMitBetrieb(page, baseURL!, 'Zimmerei Erste');
  await projektOnline(page, 'Halle');

  await context.setOffline(true);
  await umbenennen(page, 'Halle Offline');
  const leiste = page.getByRole('navigation', { name: 'Operations' });
  await leiste.getByRole('button', { name: 'Abmelden' }).click();
  await page.getByRole('alertdialog').getByRole('button', { name: 'Abmelden' }).click();
  await expect(page.getByRole('button', { name: 'Neu registrieren' })).toBeVisible();
  await context.setOffline(false);

  await chefMitBetrieb(page, baseURL!, 'Zimmerei Zweite');
  await projektOnline(page, 'Schuppen');
  expect(await inQueue(page)).toBe(1);
  expect(await projekteNamens(erste.client, 'Halle Offline')).toEqual([]);
  expect(await projekteNamens(erste.client, 'Halle')).toHaveLength(1);
  await expect(banner(page)).toHaveCount(0);

  // Back as the first user, the write goes through.
  await page.getByRole('navigation', { name: 'Operations' }).getByRole('button', { name: 'Abmelden' }).click();
  await page.getByRole('alertdialog').getByRole('button', { name: 'Abmelden' }).click();
  await page.goto('/login');
  await page.getByLabel('E-Mail Adresse').fill(erste.email);
  await page.getByLabel('Passwort', { exact: true }).fill(PASSWORT);
  await page.getByRole('button', { name: 'Anmelden' }).click();
  await expect.poll(async () => (await projekteNamens(erste.client, 'Halle Offline')).length, { timeout: 20_000 }).toBe(1);
  await expect.poll(() => inQueue(page)).toBe(0);
  await context.close();
});

// A small seeded generator, so a failing run can be repeated.
function zufall(seed: number) {
  let x = seed;
  return () => ((x = (x * 1103515245 + 12345) % 2147483648) / 2147483648);
}

// The full run of 1 000 is the offline step of the benchmark; 300 show the same here.
test('queued writes of mixed kinds survive random cuts: none lost, none twice, the last write wins', async ({ browser, baseURL }) => {
  test.setTimeout(180_000);
  const context = await browser.newContext({ viewport: BUERO });
  const page = await context.newPage();
  const chef = await chefMitBetrieb(page, baseURL!, 'Zimmerei Tausend');
  const org = (await chef.client.from('profiles').select('organization_id').eq('id', chef.id).single()).data!.organization_id as string;
  const projekt = randomUUID();
  expect((await chef.client.rpc('create_project', { p_project: { id: projekt, name: 'Tausend' } })).error).toBeNull();

  const r = zufall(20261216);
  const zeilen = Array.from({ length: 40 }, () => randomUUID());
  const stand = new Map<string, string | null>();
  let status = 'aktiv';
  const mutationen: Record<string, unknown>[] = [];
  for (let i = 0; mutationen.length < 300; i++) {
    const basis = { id: `m${i}`, description: `Schritt ${i}`, retryCount: 0, createdAt: Date.now() + i };
    if (r() < 0.1) {
      status = status === 'aktiv' ? 'abgeschlossen' : 'aktiv';
      mutationen.push({ ...basis, action: 'rpc', table: 'set_project_status', rpcParams: { p_project_id: projekt, p_status: status }, rows: [`projects:id=${projekt}`] });
      continue;
    }
    const id = zeilen[Math.floor(r() * zeilen.length)];
    const text = `Text ${i}`;
    if (!stand.has(id)) {
      stand.set(id, text);
      mutationen.push({ ...basis, action: 'insert', table: 'project_todos', data: { id, organization_id: org, project_id: projekt, text, done: false } });
    } else if (stand.get(id) === null) {
      continue;
    } else if (r() < 0.1) {
      stand.set(id, null);
      mutationen.push({ ...basis, action: 'delete', table: 'project_todos', match: { id } });
    } else {
      stand.set(id, text);
      mutationen.push({ ...basis, action: 'update', table: 'project_todos', data: { text }, match: { id } });
    }
  }

  await context.setOffline(true);
  await page.evaluate(
    ({ user, liste }) =>
      new Promise<void>((ok, nein) => {
        const o = indexedDB.open('brixel_offline');
        o.onerror = () => nein(o.error);
        o.onsuccess = () => {
          const t = o.result.transaction('mutation_queue', 'readwrite');
          for (const mutation of liste) t.objectStore('mutation_queue').add({ user, mutation });
          t.oncomplete = () => ok();
          t.onerror = () => nein(t.error);
        };
      }),
    { user: chef.id, liste: mutationen },
  );
  await context.setOffline(false);
  for (let schnitt = 0; schnitt < 4; schnitt++) {
    await page.waitForTimeout(200 + Math.floor(r() * 500));
    await context.setOffline(true);
    await page.waitForTimeout(100 + Math.floor(r() * 300));
    await context.setOffline(false);
  }
  await expect.poll(() => inQueue(page), { timeout: 120_000, intervals: [1000] }).toBe(0);

  const todos = (await chef.client.from('project_todos').select('id, text').eq('project_id', projekt)).data ?? [];
  const erwartet = [...stand].filter(([, t]) => t !== null).map(([id, text]) => ({ id, text }));
  const nachId = (a: { id: string }, b: { id: string }) => a.id.localeCompare(b.id);
  expect(todos.sort(nachId)).toEqual(erwartet.sort(nachId));
  expect((await chef.client.from('projects').select('status').eq('id', projekt).single()).data?.status).toBe(status);
  await expect(banner(page)).toHaveCount(0);
  await context.close();
});
