// The one backend client. Created once at start from the server's /app-config.json.
import { createClient, type SupabaseClient } from '@supabase/supabase-js';
import { speicher } from './speicher';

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
}

export let SUPABASE_URL = '';
export let PUBLISHABLE_KEY = '';
export let supabase: SupabaseClient;

export function erzeugeSupabase(config: AppConfig, origin: string): SupabaseClient {
  SUPABASE_URL = config.supabaseUrl || origin;
  PUBLISHABLE_KEY = config.publishableKey;
  supabase = createClient(SUPABASE_URL, config.publishableKey, {
    auth: {
      storage: authStorage,
      autoRefreshToken: true,
      persistSession: true,
      detectSessionInUrl: true,
      // Confirmation and recovery links carry a code bound to this browser, not tokens.
      flowType: 'pkce',
    },
  });
  return supabase;
}

export async function starteSupabase(): Promise<SupabaseClient> {
  const response = await fetch('/app-config.json', { cache: 'no-cache' });
  if (!response.ok) throw new Error(`[DB] /app-config.json: ${response.status}`);
  const config = (await response.json()) as AppConfig;
  return erzeugeSupabase(config, window.location.origin);
}
