// The fresh start on the server: the reset, its undo and the last resets.
import { supabase } from '../../../data/backend/supabase';
import type { Row } from '../../../data/generated/rows';

export type DatenReset = Row<'data_resets'>;

export type ResetAntwort = { counts: Record<string, number>; error?: undefined } | { error: string };
export type UndoAntwort =
  | { restored: Record<string, number>; purged: Record<string, number>; complete: boolean; error?: undefined }
  | { error: string };

/** The organisation's last 10 resets, newest first; empty on error. */
export async function fetchDataResets(orgId: string): Promise<DatenReset[]> {
  const { data, error } = await supabase.from('data_resets').select('*').eq('organization_id', orgId)
    .order('performed_at', { ascending: false }).limit(10);
  if (error) console.error('[Neustart] Verlauf nicht geladen:', error.message);
  return (data ?? []) as DatenReset[];
}

export async function performDataReset(cutoff: string, scopes: readonly string[]): Promise<ResetAntwort> {
  const { data, error } = await supabase.rpc('reset_data', { p_cutoff_date: cutoff, p_scopes: [...scopes] });
  if (error) return { error: error.message };
  return { counts: (data as { counts: Record<string, number> }).counts };
}

export async function undoDataReset(resetId: string): Promise<UndoAntwort> {
  const { data, error } = await supabase.rpc('undo_data_reset', { p_reset_id: resetId });
  if (error) return { error: error.message };
  return data as { restored: Record<string, number>; purged: Record<string, number>; complete: boolean };
}
