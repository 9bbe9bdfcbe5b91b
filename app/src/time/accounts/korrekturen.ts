// Balance corrections (`balance_adjustments`): insert-only; the server names the writer and the time.
import { korrekturSummen, korrekturWert, type KorrekturTyp, type Korrekturen } from '../../core/timeaccount';
import { supabase } from '../../data/backend/supabase';
import type { Row } from '../../data/generated/rows';

export type Korrektur = Row<'balance_adjustments'>;

/** Live corrections of the person, newest first; an empty list on any error. */
export async function fetchBalanceHistory(userId: string): Promise<Korrektur[]> {
  const { data, error } = await supabase.from('balance_adjustments').select('*').eq('user_id', userId)
    .is('deleted_at', null).order('adjusted_at', { ascending: false });
  if (error) console.error('[Korrekturen] nicht geladen:', error.message);
  return (data ?? []) as Korrektur[];
}

export const summen = (rows: readonly Korrektur[]): Korrekturen =>
  korrekturSummen(rows.map((r) => ({ type: r.type ?? '', delta: r.delta })));

export type Anpassung = { ok: true; zeile: Korrektur } | { ok: false; titel: string; text: string };

/** Reads the typed delta like every number field; 0, text or an unknown type is "Ungültig". */
export async function createBalanceAdjustment(organisationId: string, userId: string, type: KorrekturTyp, eingabe: string,
  grund: string): Promise<Anpassung> {
  const delta = korrekturWert(type, eingabe);
  if (delta === null) return { ok: false, titel: 'Ungültig', text: 'Bitte einen Wert ungleich Null eingeben (z.B. 35 oder -3,5).' };
  const { data, error } = await supabase.from('balance_adjustments')
    .insert({ organization_id: organisationId, user_id: userId, type, delta, reason: grund.trim() }).select().single();
  if (error || !data) {
    console.error('[Korrekturen] nicht gespeichert:', error?.message);
    return { ok: false, titel: 'Fehler', text: 'Anpassung konnte nicht gespeichert werden.' };
  }
  return { ok: true, zeile: data as Korrektur };
}
