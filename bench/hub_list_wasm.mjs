// The project hub's list through the WebAssembly core, on the input hub_list wrote: the app's
// call (the input object as JSON text into the core, the answer back as JS objects).
// Usage: node bench/hub_list_wasm.mjs FILE [ROUNDS]     (prints shell assignments)
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { performance } from 'node:perf_hooks';

const root = fileURLToPath(new URL('..', import.meta.url));
const generated = join(root, 'app/src/core/generated');
globalThis.require ??= createRequire(import.meta.url);
globalThis.__dirname ??= dirname(join(generated, 'brixel_core.wasm'));
const factory = (await import(join(generated, 'brixel_core.mjs'))).default;
const core = await factory({ wasmBinary: readFileSync(join(generated, 'brixel_core.wasm')) });

const input = JSON.parse(readFileSync(process.argv[2], 'utf8'));
const rounds = Number(process.argv[3] ?? 30);
const times = [];
let shown = 0;
for (let r = 0; r < rounds; r++) {
  const start = performance.now();
  const list = core.hubListe(JSON.stringify(input));
  times.push(performance.now() - start);
  shown = list.ids.length + list.groups.length;
}
times.sort((a, b) => a - b);
const n = times.length;
const median = n % 2 ? times[n >> 1] : (times[n / 2 - 1] + times[n / 2]) / 2;
console.log(`hub_wasm_ms=${median.toFixed(3)}\nhub_wasm_entries=${shown}`);
