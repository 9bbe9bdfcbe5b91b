// Loads the WebAssembly core once; every wrapper reads the loaded module from here.
import type { CoreModule } from './types';

let loaded: CoreModule | null = null;
let loading: Promise<CoreModule> | null = null;
const onLoad: Array<(m: CoreModule) => void> = [];

const isNode =
  typeof process !== 'undefined' && typeof process.versions === 'object' && !!process.versions?.node;

async function nodeOptions(): Promise<Record<string, unknown>> {
  // Old emscripten's node branch wants CommonJS globals and cannot fetch the
  // .wasm by URL: hand it the bytes. Specifiers are kept out of the bundle.
  const mod = 'node:module';
  const url = 'node:url';
  const path = 'node:path';
  const fs = 'node:fs';
  const { createRequire } = (await import(/* @vite-ignore */ mod)) as typeof import('node:module');
  const { fileURLToPath } = (await import(/* @vite-ignore */ url)) as typeof import('node:url');
  const { dirname } = (await import(/* @vite-ignore */ path)) as typeof import('node:path');
  const { readFileSync } = (await import(/* @vite-ignore */ fs)) as typeof import('node:fs');
  const wasmPath = fileURLToPath(new URL('./generated/brixel_core.wasm', import.meta.url));
  const g = globalThis as Record<string, unknown>;
  g.require ??= createRequire(import.meta.url);
  g.__dirname ??= dirname(wasmPath);
  return { wasmBinary: readFileSync(wasmPath) };
}

export function loadCore(): Promise<CoreModule> {
  loading ??= (async () => {
    const options = isNode ? await nodeOptions() : {};
    const factory = (await import('./generated/brixel_core.mjs')).default as unknown as (
      opts: Record<string, unknown>,
    ) => Promise<CoreModule>;
    const m = await factory(options);
    loaded = m;
    for (const fn of onLoad) fn(m);
    return m;
  })();
  return loading;
}

export function isCoreLoaded(): boolean {
  return loaded !== null;
}

// The loaded module; calling a wrapper before loadCore() resolved is a programming error.
export function core(): CoreModule {
  if (!loaded) throw new Error('[Core] loadCore() must finish before the core is used');
  return loaded;
}

// Runs fn once the core is loaded (at once if it already is).
export function whenCoreLoaded(fn: (m: CoreModule) => void): void {
  if (loaded) fn(loaded);
  else onLoad.push(fn);
}
