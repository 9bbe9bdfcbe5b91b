// Month closures: the two procedures that close and reopen (the time store reads them).
import { supabase } from '../../data/backend/supabase';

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
