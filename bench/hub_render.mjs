// The office hub's first render in Chromium (the built app against a server of its own): time
// from opening "Projekte" in the sidebar until the list's rows are painted, the store already
// loaded, with 200 projects and then with 2 000, each in 200 folders (ten trees). Prints the
// medians and their ratio, which must stay below the ratio of the row counts (10×).
// Usage: node bench/hub_render.mjs [server binary]   env BRIXEL_BENCH_RENDER_ROUNDS (9)
import { benchAdmin, benchPage, benchServer } from './chromium_tools.mjs';

const ROUNDS = Number(process.env.BRIXEL_BENCH_RENDER_ROUNDS ?? 9);
const FOLDERS = 200;
const run = await benchServer();
const { fail, done } = run;
const { client, email, org } = await benchAdmin(run, 'hub');

// Folders: 20 at the top, each with nine below it.
const folder = (i, parent_id) => ({ organization_id: org, name: `Ordner ${i}`, position: i % 10, parent_id });
const top = await client.from('project_folders').insert(Array.from({ length: 20 }, (_, i) => folder(i, null))).select('id');
if (top.error) await fail(`Ordner: ${top.error.message}`);
const below = await client.from('project_folders')
  .insert(Array.from({ length: FOLDERS - 20 }, (_, i) => folder(20 + i, top.data[i % 20].id))).select('id');
if (below.error) await fail(`Ordner: ${below.error.message}`);
const folderIds = [...top.data, ...below.data].map((f) => f.id);

let created = 0;
async function projects(upTo) {
  for (; created < upTo; created++) {
    const i = created;
    const { error } = await client.rpc('create_project', { p_project: {
      name: `Projekt ${i}`, client: `Bauherr ${i % 300}`, address: `Lindenstraße ${i}, 72070 Tübingen`,
      folder_id: i % 4 ? folderIds[i % FOLDERS] : null,
    } });
    if (error) await fail(`Projekt ${i}: ${error.message}`);
  }
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
let page;
async function measure(count) {
  // No open app while seeding: every new project would reload its store.
  if (page) await page.goto('about:blank');
  await projects(count);
  if (!page) ({ page } = await benchPage(run, email, { width: 1280, height: 800 }));
  await page.goto(`${run.url}/operations/baustellen`);
  await page.getByTestId('projekt-zeile').first().waitFor({ timeout: 60_000 });
  const summe = await page.getByTestId('hub-summe').textContent();
  if (!summe?.startsWith(`${count} Aktiv`)) await fail(`Hub zeigt „${summe}“, erwartet ${count} aktive Projekte`);
  const times = [];
  for (let r = 0; r < ROUNDS + 1; r++) {
    await page.locator('a.eintrag[href$="/stunden"]').first().click();
    await page.getByTestId('projekt-liste').waitFor({ state: 'detached' });
    times.push(await page.evaluate(() => new Promise((ok) => {
      const t0 = performance.now();
      document.querySelector('a.eintrag[href$="/baustellen"]').click();
      const painted = () => (document.querySelector('[data-testid="projekt-zeile"]')
        ? requestAnimationFrame(() => setTimeout(() => ok(performance.now() - t0)))
        : requestAnimationFrame(painted));
      painted();
    })));
  }
  return median(times.slice(1));  // the first round loads the screen's code
}

const small = await measure(200);
const large = await measure(2000);
const ratio = large / small;
console.log('Projekt-Hub, erste Darstellung der Liste in Chromium (Median):');
console.log(`  200 Projekte      ${small.toFixed(1)} ms`);
console.log(`  2000 Projekte     ${large.toFixed(1)} ms   (${ratio.toFixed(2)}× bei 10× Zeilen, Ziel < 10×: ${ratio < 10 ? 'ok' : 'VERFEHLT'})`);
await done(0);
