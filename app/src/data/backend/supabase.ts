// The one backend client. Created once at start from the server's /app-config.json.
import { createClient, type SupabaseClient } from '@supabase/supabase-js';
import { speicher } from '../local/speicher';

export const authStorage = {
  getItem: (key: string) => speicher.getItem(key),
  setItem: (key: string, value: string) => speicher.setItem(key, value),
  removeItem: (key: string) => speicher.removeItem(key),
};

export function authSpeicherStatus(): 'asyncstorage' {
  return 'asyncstorage';
}

export interface AppConfig {
  supabaseUrl: string;
  publishableKey: string;
  /** The server's key for push subscriptions; absent where nothing is pushed (desktop). */
  vapidPublicKey?: string;
}

export let SUPABASE_URL = '';
export let PUBLISHABLE_KEY = '';
export let VAPID_PUBLIC_KEY = '';
export let supabase: SupabaseClient;
// The client's own session key (the client's default name, spelled out so it can be removed).
let sitzungsSchluessel = '';

export function erzeugeSupabase(config: AppConfig, origin: string): SupabaseClient {
  SUPABASE_URL = config.supabaseUrl || origin;
  PUBLISHABLE_KEY = config.publishableKey;
  VAPID_PUBLIC_KEY = config.vapidPublicKey ?? '';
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
export async function vergissSitzung(): Promise<void> {
  await speicher.multiRemove([sitzungsSchluessel, `${sitzungsSchluessel}-code-verifier`, `${sitzungsSchluessel}-user`]);
}

// A page the server itself serves, e.g. "/rechtliches/agb.html": on the desktop the app's
// own address is brixel://app/, so such links name the server.
export function serverSeite(pfad: string): string {
  return SUPABASE_URL.replace(/\/+$/, '') + pfad;
}

export async function starteSupabase(): Promise<SupabaseClient> {
  const response = await fetch('/app-config.json', { cache: 'no-cache' });
  if (!response.ok) throw new Error(`[DB] /app-config.json: ${response.status}`);
  const config = (await response.json()) as AppConfig;
  return erzeugeSupabase(config, window.location.origin);
}
