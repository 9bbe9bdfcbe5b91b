// The time store's backend calls: reads and the writes that need a connection (the others go
// through the offline queue, see mutationen.ts).
import { ladeAlle } from '../../../data/backend/ladeAlle';
import { supabase } from '../../../data/backend/supabase';
import type { Aenderung, MonatsAbschluss, StundenZeile, TeamMitglied } from './typen';

const EINTRAG_SPALTEN = '*, profiles(name, job_title)';

/** Live entries: the organisation's (team view, optionally one person) or the user's own. */
export function ladeEintraege(orgId: string, userId: string | null) {
  return ladeAlle<StundenZeile>(() => {
    let q = supabase.from('time_entries').select(EINTRAG_SPALTEN).eq('organization_id', orgId).is('deleted_at', null);
    if (userId) q = q.eq('user_id', userId);
    return q.order('date', { ascending: false }).order('id') as never;
  });
}

/** One person's live entries of one date. */
export const ladeTag = (orgId: string, userId: string, datum: string) =>
  supabase
    .from('time_entries')
    .select(EINTRAG_SPALTEN)
    .eq('organization_id', orgId)
    .eq('user_id', userId)
    .eq('date', datum)
    .is('deleted_at', null)
    .order('id');

/** Profiles through the masked view, then the active guest workers. */
export async function ladeMitglieder(orgId: string): Promise<TeamMitglied[]> {
  const [profile, gaeste] = await Promise.all([
    supabase
      .from('profiles_sichtbar')
      .select('id, name, job_title, hourly_rate, billing_rate, daily_hours, work_days, role, balance_start_date')
      .eq('organization_id', orgId)
      .order('name'),
    supabase
      .from('org_guest_workers')
      .select('id, name, job_title, hourly_rate')
      .eq('organization_id', orgId)
      .eq('is_active', true)
      .order('name'),
  ]);
  if (profile.error) console.error('[Stunden] Mitglieder nicht geladen:', profile.error.message);
  if (gaeste.error) console.error('[Stunden] Gastarbeiter nicht geladen:', gaeste.error.message);
  return [
    ...((profile.data ?? []) as TeamMitglied[]).map((p) => ({ ...p, name: p.name ?? '' })),
    ...((gaeste.data ?? []) as TeamMitglied[]).map((g) => ({ ...g, name: g.name ?? '', gast: true })),
  ];
}

/** Every closure of the organisation, newest month first; empty on any error. */
export async function fetchClosures(orgId: string): Promise<MonatsAbschluss[]> {
  const { data, error } = await supabase
    .from('month_closures')
    .select('*')
    .eq('organization_id', orgId)
    .order('year', { ascending: false })
    .order('month', { ascending: false });
  if (error) console.warn('[Stunden] Monatsabschlüsse nicht geladen:', error.message);
  return error ? [] : ((data ?? []) as MonatsAbschluss[]);
}

/** Detaches the change rows, then removes the entry for good. */
export async function endgueltigLoeschenRpc(id: string) {
  const abgehaengt = await supabase.from('time_entry_changes').update({ entry_id: null }).eq('entry_id', id);
  if (abgehaengt.error) console.warn('[Stunden] Änderungshistorie nicht entkoppelt (CASCADE-Gefahr):', abgehaengt.error.message);
  return supabase.from('time_entries').delete().eq('id', id).select('id');
}

export const leerePapierkorbRpc = (orgId: string) => supabase.rpc('purge_expired_time_entries', { p_org_id: orgId });

export function ladePapierkorb(orgId: string) {
  return ladeAlle<StundenZeile>(
    () =>
      supabase
        .from('time_entries')
        .select(EINTRAG_SPALTEN)
        .eq('organization_id', orgId)
        .not('deleted_at', 'is', null)
        .order('deleted_at', { ascending: false })
        .order('id') as never,
  );
}

/** Names of the given profiles (for who deleted). */
export async function ladeNamen(ids: string[]): Promise<Map<string, string>> {
  if (ids.length === 0) return new Map();
  const { data } = await supabase.from('profiles_sichtbar').select('id, name').in('id', ids);
  return new Map(((data ?? []) as { id: string; name: string | null }[]).map((p) => [p.id, p.name ?? '']));
}

/** How many live entries each listed person has on the date. */
export async function zaehleEintraege(orgId: string, userIds: string[], datum: string): Promise<Map<string, number>> {
  const zahl = new Map<string, number>();
  if (userIds.length === 0) return zahl;
  const { data, error } = await supabase
    .from('time_entries')
    .select('user_id')
    .eq('organization_id', orgId)
    .eq('date', datum)
    .is('deleted_at', null)
    .in('user_id', userIds);
  if (error) console.warn('[Stunden] Bestehende Einträge nicht geprüft:', error.message);
  for (const z of (data ?? []) as { user_id: string }[]) zahl.set(z.user_id, (zahl.get(z.user_id) ?? 0) + 1);
  return zahl;
}

export async function ladeAenderungen(orgId: string, userId: string, datum: string): Promise<Aenderung[]> {
  const { data, error } = await supabase
    .from('time_entry_changes')
    .select('*')
    .eq('organization_id', orgId)
    .eq('user_id', userId)
    .eq('date', datum)
    .order('created_at', { ascending: false });
  if (error) console.warn('[Stunden] Änderungen nicht geladen:', error.message);
  return (data ?? []) as Aenderung[];
}
