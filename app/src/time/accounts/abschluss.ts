// Month closures: reading them and the two procedures that close and reopen.
import { supabase } from '../../data/backend/supabase';
import type { Abschluss } from './abschlussListe';

/** Every closure of the organisation, newest month first; an empty list on any error. */
export async function fetchClosures(organisationId: string): Promise<Abschluss[]> {
  const { data, error } = await supabase.from('month_closures').select('*').eq('organization_id', organisationId)
    .order('year', { ascending: false }).order('month', { ascending: false });
  if (error) console.error('[Abschluss] nicht geladen:', error.message);
  return (data ?? []) as Abschluss[];
}

/** Closes the month of all listed people in one step; false when the server refused. */
export async function closeMonth(userIds: readonly string[], jahr: number, monat: number): Promise<boolean> {
  const { error } = await supabase.rpc('close_month', { p_user_ids: [...userIds], p_year: jahr, p_month: monat });
  if (error) console.error('[Abschluss] Abschließen fehlgeschlagen:', error.message);
  return !error;
}

export async function reopenMonth(closureId: string): Promise<boolean> {
  const { error } = await supabase.rpc('reopen_month', { p_closure_id: closureId });
  if (error) console.error('[Abschluss] Öffnen fehlgeschlagen:', error.message);
  return !error;
}
