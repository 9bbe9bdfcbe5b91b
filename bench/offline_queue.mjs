// The offline queue on loopback: N project to-dos inserted one after another straight from the
// page (fetch with the session's token), then N queued inserts replayed by the app after the
// connection returns (Chromium, the built app). Prints items per second of both, their ratio and
// the storage the queued items take; fails when rows are missing or doubled.
// Usage: node bench/offline_queue.mjs [server binary]   env BRIXEL_BENCH_QUEUE (1000)
import { randomUUID } from 'node:crypto';
import { benchAdmin, benchPage, benchServer } from './chromium_tools.mjs';

const N = Number(process.env.BRIXEL_BENCH_QUEUE ?? 1000);
const run = await benchServer();
const { fail, done } = run;
const { config, client, email, user, org } = await benchAdmin(run, 'queue');
const project = randomUUID();
if ((await client.rpc('create_project', { p_project: { id: project, name: 'Bench' } })).error) await fail('Projekt');
const { context, page } = await benchPage(run, email);

const row = (i, art) => ({ id: randomUUID(), organization_id: org, project_id: project, text: `${art} ${i}`, done: false });
const direct = Array.from({ length: N }, (_, i) => row(i, 'direkt'));
const queued = Array.from({ length: N }, (_, i) => ({
  id: `bench_${i}`, action: 'insert', table: 'project_todos', data: row(i, 'queue'), description: 'Bench', retryCount: 0, createdAt: Date.now() + i,
}));

// Direct: one insert after the other, as the replay sends them.
const directMs = await page.evaluate(async ({ rows, key }) => {
  const sessionKey = Object.keys(localStorage).find((k) => k.startsWith('sb-') && k.endsWith('-auth-token'));
  const token = JSON.parse(localStorage.getItem(sessionKey)).access_token;
  const t0 = performance.now();
  for (const r of rows) {
    const a = await fetch('/rest/v1/project_todos?on_conflict=id', {
      method: 'POST',
      headers: { apikey: key, Authorization: `Bearer ${token}`, 'Content-Type': 'application/json', Prefer: 'resolution=ignore-duplicates,return=representation' },
      body: JSON.stringify(r),
    });
    if (!a.ok) throw new Error(await a.text());
  }
  return performance.now() - t0;
}, { rows: direct, key: config.publishableKey });

// Queued: stored while offline, replayed when the connection returns.
await context.setOffline(true);
const usage = () => page.evaluate(async () => (await navigator.storage.estimate()).usage ?? 0);
const before = await usage();
await page.evaluate(({ user, list }) => new Promise((ok, no) => {
  const o = indexedDB.open('brixel_offline');
  o.onerror = () => no(o.error);
  o.onsuccess = () => {
    const t = o.result.transaction('mutation_queue', 'readwrite');
    for (const mutation of list) t.objectStore('mutation_queue').add({ user, mutation });
    t.oncomplete = () => ok();
    t.onerror = () => no(t.error);
  };
}), { user, list: queued });
const queueBytes = (await usage()) - before;
const t0 = Date.now();
await context.setOffline(false);
const left = () => page.evaluate(() => new Promise((ok, no) => {
  const o = indexedDB.open('brixel_offline');
  o.onsuccess = () => {
    const q = o.result.transaction('mutation_queue').objectStore('mutation_queue').count();
    q.onsuccess = () => ok(q.result);
  };
  o.onerror = () => no(o.error);
}));
while ((await left()) > 0) {
  if (Date.now() - t0 > 600_000) await fail('Warteschlange nach 10 Minuten nicht leer');
  await new Promise((r) => setTimeout(r, 100));
}
const queueMs = Date.now() - t0;

const count = async (prefix) => (await client.from('project_todos').select('id', { count: 'exact', head: true })
  .eq('project_id', project).like('text', `${prefix} %`)).count;
const [d, q] = [await count('direkt'), await count('queue')];
if (d !== N || q !== N) await fail(`Zeilen: direkt ${d}, Warteschlange ${q}, erwartet je ${N}`);

const rate = (ms) => (N / (ms / 1000)).toFixed(0);
console.log(`Offline-Warteschlange, ${N} Einfügungen nacheinander:`);
console.log(`  direkt            ${directMs.toFixed(0)} ms   ${rate(directMs)} /s`);
console.log(`  Warteschlange     ${queueMs} ms   ${rate(queueMs)} /s   (${(queueMs / directMs).toFixed(2)}× direkt)`);
console.log(`  Speicher der Warteschlange: ${(queueBytes / 1024).toFixed(0)} KiB (IndexedDB, ${(queueBytes / N).toFixed(0)} B je Eintrag)`);
await done(0);
