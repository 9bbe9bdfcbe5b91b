// Everything the monthly report of one person and month reads from the server.
import { supabase } from '../../../data/backend/supabase';
import type { Abwesenheit } from '../../absences/regeln';
import { SPALTEN as ABWESENHEITS_SPALTEN, wochentage } from '../../absences/regeln';
import type { Abschluss } from '../abschlussListe';
import type { AenderungsZeile, BerichtDaten, BerichtPerson } from './bloecke';

const zweistellig = (n: number) => String(n).padStart(2, '0');

/** First and last day of the month, "YYYY-MM-DD". */
export function monatsGrenzen(jahr: number, monat: number): { von: string; bis: string } {
  const tage = new Date(jahr, monat, 0).getDate();
  const p = `${jahr}-${zweistellig(monat)}`;
  return { von: `${p}-01`, bis: `${p}-${zweistellig(tage)}` };
}

/** The report's rows; a failed read leaves its part empty and logs it. */
export async function ladeBericht(orgId: string, userId: string, jahr: number, monat: number): Promise<BerichtDaten> {
  const { von, bis } = monatsGrenzen(jahr, monat);
  const log = (teil: string, error: { message: string } | null) => {
    if (error) console.error(`[Monatsbericht] ${teil} nicht geladen:`, error.message);
  };
  const [eintraege, abwesenheiten, erster, aenderungen, person, abschluss] = await Promise.all([
    supabase.from('time_entries').select('date, from_time, to_time, pause_min, site').eq('organization_id', orgId)
      .eq('user_id', userId).is('deleted_at', null).gte('date', von).lte('date', bis).order('date'),
    supabase.from('absences_sichtbar').select(ABWESENHEITS_SPALTEN).eq('organization_id', orgId).eq('user_id', userId)
      .is('deleted_at', null).lte('from_date', bis).gte('to_date', von).order('from_date'),
    supabase.from('time_entries').select('date').eq('organization_id', orgId).eq('user_id', userId)
      .is('deleted_at', null).order('date').limit(1),
    // By person and date, so rows whose entry is gone (entry_id null) are part of it.
    supabase.from('time_entry_changes').select('*').eq('organization_id', orgId).eq('user_id', userId)
      .gte('date', von).lte('date', bis).order('created_at', { ascending: false }),
    supabase.from('profiles_sichtbar').select('id, name, daily_hours, work_days, balance_start_date').eq('id', userId)
      .maybeSingle(),
    supabase.from('month_closures').select('*').eq('organization_id', orgId).eq('user_id', userId).eq('year', jahr)
      .eq('month', monat).maybeSingle(),
  ]);
  log('Einträge', eintraege.error);
  log('Abwesenheiten', abwesenheiten.error);
  log('Erster Eintrag', erster.error);
  log('Änderungen', aenderungen.error);
  log('Person', person.error);
  log('Abschluss', abschluss.error);

  const zeilen = (aenderungen.data ?? []) as AenderungsZeile[];
  const closure = (abschluss.data ?? null) as Abschluss | null;
  const namen = await ladeNamen([...zeilen.map((z) => z.changed_by), closure?.locked_by ?? null]);
  const p = person.data as (BerichtPerson & { work_days: unknown }) | null;
  return {
    jahr,
    monat,
    eintraege: eintraege.data ?? [],
    abwesenheiten: (abwesenheiten.data ?? []) as unknown as Abwesenheit[],
    ersterEintrag: (erster.data?.[0] as { date: string } | undefined)?.date ?? null,
    aenderungen: zeilen,
    person: p ? { ...p, work_days: wochentage(p.work_days) } : { id: userId, name: '', daily_hours: null, work_days: null, balance_start_date: null },
    abschluss: closure,
    namen,
  };
}

// Names of changers and closers, also of people who are no longer members.
async function ladeNamen(ids: ReadonlyArray<string | null>): Promise<Map<string, string>> {
  const offen = [...new Set(ids.filter((id): id is string => !!id))];
  const namen = new Map<string, string>();
  if (offen.length === 0) return namen;
  const { data, error } = await supabase.from('profiles_sichtbar').select('id, name').in('id', offen);
  if (error) console.error('[Monatsbericht] Namen nicht geladen:', error.message);
  for (const p of (data ?? []) as Array<{ id: string; name: string | null }>) namen.set(p.id, p.name ?? '');
  return namen;
}
