// Loads the WebAssembly core once and hands it to the areas: each area file (timecalc.ts,
// permissions.ts, …) declares the raw exports of its own binding file (core/wasm/<area>_bindings.cpp).
let loaded = null;
let loading = null;
const onLoad = [];
const isNode = typeof process !== 'undefined' && typeof process.versions === 'object' && !!process.versions?.node;
async function nodeOptions() {
    // Old emscripten's node branch wants CommonJS globals and cannot fetch the
    // .wasm by URL: hand it the bytes. Specifiers are kept out of the bundle.
    const mod = 'node:module';
    const url = 'node:url';
    const path = 'node:path';
    const fs = 'node:fs';
    const { createRequire } = (await import(/* @vite-ignore */ mod));
    const { fileURLToPath } = (await import(/* @vite-ignore */ url));
    const { dirname } = (await import(/* @vite-ignore */ path));
    const { readFileSync } = (await import(/* @vite-ignore */ fs));
    const wasmPath = fileURLToPath(new URL('./generated/brixel_core.wasm', import.meta.url));
    const g = globalThis;
    g.require ??= createRequire(import.meta.url);
    g.__dirname ??= dirname(wasmPath);
    return { wasmBinary: readFileSync(wasmPath) };
}
export function loadCore() {
    loading ??= (async () => {
        const options = isNode ? await nodeOptions() : {};
        const factory = (await import('./generated/brixel_core.mjs')).default;
        const m = await factory(options);
        loaded = m;
        for (const fn of onLoad)
            fn(m);
    })();
    return loading;
}
/**
 * An area's access to the core, typed with the area's own raw interface. `init` runs once the
 * core is loaded (at once if it already is), e.g. to fill the area's constants. Calling the
 * returned accessor before loadCore() resolved is a programming error.
 */
export function coreArea(init) {
    if (init) {
        if (loaded)
            init(loaded);
        else
            onLoad.push((m) => init(m));
    }
    return () => {
        if (!loaded)
            throw new Error('[Core] loadCore() must finish before the core is used');
        return loaded;
    };
}
