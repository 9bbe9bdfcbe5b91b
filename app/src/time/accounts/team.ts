// Who appears in the team figures, and entries in the shape core's figures read.
import { getTimeTrackingRoles } from '../../core/permissions';
import type { EintragLike } from '../../core/timeaccount';
import { wochentage } from '../absences/regeln';
import { pauseZahl, type Eintrag } from '../hours/store';

export type KontoEintrag = EintragLike & { user_id: string };

/** A person as the team figures read them (profile columns). */
export interface KontoPerson {
  id: string;
  name: string | null;
  role?: string | null;
  daily_hours?: number | null;
  work_days?: unknown;
  balance_start_date?: string | null;
  gast?: boolean;
}

/** People whose role must record hours (or who have none); guest workers have no account. */
export function erfassendePersonen<T extends KontoPerson>(leute: readonly T[], gespeicherteRollen: unknown): T[] {
  const rollen = getTimeTrackingRoles(gespeicherteRollen);
  return leute.filter((p) => !p.gast && (!p.role || rollen.includes(p.role)));
}

/** The person's columns for core (work days as a list of weekdays or nothing). */
export const personRegeln = (p: KontoPerson | null | undefined) =>
  p ? { daily_hours: p.daily_hours ?? null, work_days: wochentage(p.work_days) } : null;

/** An entry of the time store as core reads it. */
export const alsKontoEintrag = (e: Eintrag): KontoEintrag => ({
  user_id: e.userId,
  date: e.date,
  from_time: e.from,
  to_time: e.to,
  pause_min: pauseZahl(e.pauseMin),
  site: e.site,
});

/** Rows grouped by person. */
export function nachPerson<T extends { user_id?: string | null }>(zeilen: readonly T[]): Map<string, T[]> {
  const out = new Map<string, T[]>();
  for (const z of zeilen) {
    const id = z.user_id ?? '';
    const liste = out.get(id);
    if (liste) liste.push(z);
    else out.set(id, [z]);
  }
  return out;
}
