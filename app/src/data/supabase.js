// The one backend client. Created once at start from the server's /app-config.json.
import { createClient } from '@supabase/supabase-js';
import { speicher } from './speicher';
export const authStorage = {
    getItem: (key) => speicher.getItem(key),
    setItem: (key, value) => speicher.setItem(key, value),
    removeItem: (key) => speicher.removeItem(key),
};
export function authSpeicherStatus() {
    return 'asyncstorage';
}
export let SUPABASE_URL = '';
export let PUBLISHABLE_KEY = '';
export let supabase;
// The client's own session key (the client's default name, spelled out so it can be removed).
let sitzungsSchluessel = '';
export function erzeugeSupabase(config, origin) {
    SUPABASE_URL = config.supabaseUrl || origin;
    PUBLISHABLE_KEY = config.publishableKey;
    sitzungsSchluessel = `sb-${new URL(SUPABASE_URL).hostname.split('.')[0]}-auth-token`;
    supabase = createClient(SUPABASE_URL, config.publishableKey, {
        auth: {
            storage: authStorage,
            storageKey: sitzungsSchluessel,
            autoRefreshToken: true,
            persistSession: true,
            detectSessionInUrl: true,
            // Confirmation and recovery links carry a code bound to this browser, not tokens.
            flowType: 'pkce',
        },
    });
    return supabase;
}
// Forgets the session on this device without asking the server (which may be out of reach).
export async function vergissSitzung() {
    await speicher.multiRemove([sitzungsSchluessel, `${sitzungsSchluessel}-code-verifier`, `${sitzungsSchluessel}-user`]);
}
// A page the server itself serves, e.g. "/rechtliches/agb.html": on the desktop the app's
// own address is brixel://app/, so such links name the server.
export function serverSeite(pfad) {
    return SUPABASE_URL.replace(/\/+$/, '') + pfad;
}
export async function starteSupabase() {
    const response = await fetch('/app-config.json', { cache: 'no-cache' });
    if (!response.ok)
        throw new Error(`[DB] /app-config.json: ${response.status}`);
    const config = (await response.json());
    return erzeugeSupabase(config, window.location.origin);
}
