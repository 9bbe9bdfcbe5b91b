// Team completeness and account table of 50 people over a year of entries through the WASM
// core; the same work natively is bench/timeaccount_bench.cpp. Prints TIMEACCOUNT_WASM_MS=<median>.
import { createRequire } from 'node:module';
import { readFileSync } from 'node:fs';
import { dirname } from 'node:path';
import { fileURLToPath } from 'node:url';

const generated = new URL('../app/src/core/generated/', import.meta.url);
const wasmPath = fileURLToPath(new URL('brixel_core.wasm', generated));
globalThis.require ??= createRequire(import.meta.url);
globalThis.__dirname ??= dirname(wasmPath);
const factory = (await import(new URL('brixel_core.mjs', generated).href)).default;
const core = await factory({ wasmBinary: readFileSync(wasmPath) });

const text = (d) => d.toISOString().slice(0, 10);
const day = (y, m, d) => new Date(Date.UTC(y, m - 1, d));
const people = [];
for (let p = 0; p < 50; p++) {
  const entries = [];
  for (let d = 0; d < 365; d++) {
    const date = day(2026, 1, 1 + d);
    const wd = date.getUTCDay();
    if (wd === 0 || wd === 6 || (d + p) % 17 === 0) continue;
    entries.push({ date: text(date), from_time: '07:00', to_time: '15:30', pause_min: 30, site: 'Bau' });
  }
  const from = day(2026, 3, 2 + 7 * (p % 30));
  const to = day(2026, 3, 6 + 7 * (p % 30));
  people.push({ entries, absences: [{ type: 'Urlaub', from_date: text(from), to_date: text(to), approval_status: 'genehmigt' }] });
}

const org = { bundesland: 'BY' };
const rounds = [];
let check = 0;
for (let round = 0; round < 15; round++) {
  const start = performance.now();
  for (const p of people) {
    const v = core.vollstaendigkeit('teamOps', p.entries, p.absences, '2026-01-01', '2026-12-31', [1, 2, 3, 4, 5], 'BY', '2026-12-31');
    const z = core.teamKontoZeile(p.entries, p.absences, '2026-01-01', '2026-12-31', org, {}, null, null, '2026-12-31');
    check += v.erfasst + z.diffMin;
  }
  rounds.push(performance.now() - start);
}
rounds.sort((a, b) => a - b);
console.log(`TIMEACCOUNT_WASM_MS=${rounds[Math.floor(rounds.length / 2)].toFixed(2)}`);
console.log(`TIMEACCOUNT_CHECK=${check / 15}`);
