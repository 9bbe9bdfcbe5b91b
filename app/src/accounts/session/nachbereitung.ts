// Steps of the registration follow-up: create or join the business, take over the
// sign-up's birthday and acceptance time, clear the sign-up metadata.
import type { PostgrestError } from '@supabase/supabase-js';
import { supabase } from '../../data/backend/supabase';

export type Metadaten = Record<string, unknown>;

const REGISTRIERUNGS_SCHLUESSEL = [
  'name',
  'pendingRole',
  'birthday',
  'termsAcceptedAt',
  'orgName',
  'trade',
  'address',
  'zip',
  'city',
  'phone',
  'orgEmail',
  'ceo',
  'inviteCode',
] as const;

const ORG_FELDER: Array<[string, string]> = [
  ['p_trade', 'trade'],
  ['p_address', 'address'],
  ['p_zip', 'zip'],
  ['p_city', 'city'],
  ['p_phone', 'phone'],
  ['p_email', 'orgEmail'],
  ['p_ceo', 'ceo'],
];

export const textOderLeer = (v: unknown) => (typeof v === 'string' ? v.trim() : '');

export async function legeBetriebAn(meta: Metadaten): Promise<PostgrestError | null> {
  const params: Record<string, string> = { p_org_name: textOderLeer(meta.orgName), p_user_name: textOderLeer(meta.name) };
  for (const [param, key] of ORG_FELDER) {
    const v = textOderLeer(meta[key]);
    if (v) params[param] = v;
  }
  const { error } = await supabase.rpc('create_org_for_admin', params);
  return error;
}

export async function trittBetriebBei(code: string, name: string): Promise<PostgrestError | null> {
  const { error } = await supabase.rpc('join_org_as_member', { p_invite_code: code.trim().toUpperCase(), p_user_name: name.trim() });
  return error;
}

// Birthday and acceptance time are only logged when they fail; clearing the metadata throws.
export async function schliesseRegistrierungAb(userId: string, meta: Metadaten): Promise<void> {
  if (typeof meta.birthday === 'string' && meta.birthday) {
    const { error } = await supabase.from('profiles').update({ birthday: meta.birthday }).eq('id', userId);
    if (error) console.error('[profiles] Geburtstag nicht uebernommen:', error.message);
  }
  if (typeof meta.termsAcceptedAt === 'string' && meta.termsAcceptedAt) {
    const { error } = await supabase
      .from('profiles')
      .update({ agb_accepted_at: meta.termsAcceptedAt, privacy_accepted_at: meta.termsAcceptedAt })
      .eq('id', userId);
    if (error) console.error('[profiles] Zustimmungs-Zeitstempel nicht gespeichert:', error.message);
  }
  const leer = Object.fromEntries(REGISTRIERUNGS_SCHLUESSEL.map((k) => [k, null]));
  const { error } = await supabase.auth.updateUser({ data: leer });
  if (error) throw error;
}
