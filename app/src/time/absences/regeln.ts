// The absence store's pure parts: form → row, change-feed merging, messages, lists and filters.
import type { RealtimePostgresChangesPayload } from '@supabase/supabase-js';
import type { Row } from '../../data/generated/rows';
import { maskAbsenceTypes } from '../../data/backend/maskAbsenceTypes';
import type { Organization } from '../../accounts/types';
import {
  ABSENCE_TEXTE,
  ABWESEND,
  approvalStatusForRole,
  hoursFromInput,
  typeOrSonstiges,
  type BetriebRegeln,
} from '../../core/absences';
import { toDateStr } from '../../core/calendar';

/** A row of `absences_sichtbar`; the masked type reads as "Abwesend", never as null. */
export type Abwesenheit = Omit<Row<'absences_sichtbar'>, 'type'> & { type: string };

export const SPALTEN =
  'id, organization_id, user_id, type, from_date, to_date, hours, status, approval_status, decided_by, decided_at, ' +
  'approval_note, note, created_by, created_at, deleted_at';

export const MAX_ZEILEN = 2000;

/** A stored weekday list, or null when the column holds none. */
export const wochentage = (v: unknown): number[] | null =>
  Array.isArray(v) && v.every((d) => typeof d === 'number') ? (v as number[]) : null;

/** The organisation's columns the counters read. */
export function betriebRegeln(o: Organization | null | undefined): BetriebRegeln {
  if (!o) return {};
  return {
    bundesland: o.bundesland,
    work_days: wochentage(o.work_days),
    vacation_days_per_year: o.vacation_days_per_year,
    vacation_accrual_enabled: o.vacation_accrual_enabled,
    daily_hours: o.daily_hours,
  };
}

/** Colours of the types in every list. */
export function typFarbe(type: string): string {
  switch (type) {
    case 'Urlaub':
      return 'var(--success)';
    case 'Krank':
      return 'var(--error)';
    case 'Überstunden':
      return 'var(--info)';
    case 'SKUG':
      return '#f59e0b';
    case 'Berufsschule':
    case 'ÜBA':
      return '#8b5cf6';
    default:
      return 'var(--sub)';
  }
}

/** What the Go forms hold while typing. */
export interface GoFormular {
  type: string;
  zeitraum: boolean;
  von: string;
  bis: string;
  stundenweise: boolean;
  stunden: string;
  status: 'genommen' | 'geplant';
  note: string;
}

export function leeresFormular(heute: string): GoFormular {
  return { type: 'Urlaub', zeitraum: false, von: heute, bis: heute, stundenweise: false, stunden: '', status: 'genommen', note: '' };
}

export function formularAus(a: Abwesenheit): GoFormular {
  const hours = a.hours && a.hours > 0 ? a.hours : null;
  return {
    type: typeOrSonstiges(a.type),
    zeitraum: a.from_date !== a.to_date,
    von: a.from_date,
    bis: a.to_date,
    stundenweise: hours !== null,
    stunden: hours === null ? '' : String(hours).replace('.', ','),
    status: a.status === 'geplant' ? 'geplant' : 'genommen',
    note: a.note ?? '',
  };
}

/** The written columns of a Go form: ordered dates, hours or whole days, the role's approval state. */
export function goZeile(f: GoFormular, role: string | null | undefined) {
  const bis = f.zeitraum ? f.bis : f.von;
  const [from_date, to_date] = f.von <= bis ? [f.von, bis] : [bis, f.von];
  const approval_status = approvalStatusForRole(role);
  return {
    type: f.type,
    from_date,
    to_date,
    hours: f.stundenweise ? hoursFromInput(f.stunden) : null,
    status: f.type === 'Urlaub' ? f.status : 'genommen',
    note: f.note.trim(),
    approval_status,
    // A request waits for a new decision.
    ...(approval_status === 'beantragt' ? { decided_by: null, decided_at: null } : {}),
  };
}

/** What the Operations dialog holds. */
export interface OpsFormular {
  user_id: string;
  type: string;
  von: string;
  bis: string;
  status: 'genommen' | 'geplant';
  note: string;
}

export function opsZeile(f: OpsFormular) {
  const [from_date, to_date] = f.von <= f.bis ? [f.von, f.bis] : [f.bis, f.von];
  return {
    user_id: f.user_id,
    type: f.type,
    from_date,
    to_date,
    note: f.note.trim(),
    status: f.type === 'Urlaub' ? f.status : 'genommen',
  };
}

export interface Sicht {
  userId: string;
  darfTypenSehen: boolean;
  /** Go: only the user's own rows are applied. */
  nurEigene: boolean;
}

function normal(row: Record<string, unknown>): Abwesenheit {
  const a = row as unknown as Abwesenheit;
  return { ...a, type: a.type ?? ABWESEND };
}

/** Rows as loaded: types of others masked for viewers without the right. */
export function sichtbar(rows: readonly Record<string, unknown>[], sicht: Sicht): Abwesenheit[] {
  return maskAbsenceTypes(rows.map(normal), sicht.userId, sicht.darfTypenSehen);
}

/** The list after one change-feed event; a soft-deleted row leaves it, new rows come first. */
export function wendeAenderungAn(
  liste: readonly Abwesenheit[],
  p: RealtimePostgresChangesPayload<Record<string, unknown>>,
  sicht: Sicht,
): Abwesenheit[] {
  const alt = p.old as { id?: string; user_id?: string };
  const neu = p.eventType === 'DELETE' ? null : (p.new as Record<string, unknown>);
  const id = (neu?.id as string | undefined) ?? alt.id;
  const userId = (neu?.user_id as string | undefined) ?? alt.user_id;
  if (!id) return [...liste];
  if (sicht.nurEigene && userId !== undefined && userId !== sicht.userId) return [...liste];
  const ohne = liste.filter((a) => a.id !== id);
  if (!neu || neu.deleted_at) return ohne;
  const [zeile] = sichtbar([neu], sicht);
  const i = liste.findIndex((a) => a.id === id);
  if (i < 0) return [zeile!, ...ohne];
  const kopie = [...liste];
  kopie[i] = zeile!;
  return kopie;
}

export type Kontext = 'go-neu' | 'go-aendern' | 'ops-aendern' | 'entscheiden' | 'loeschen';

export interface Meldung {
  titel: string;
  text: string;
}

const SPERR_TEXT: Record<Kontext, string> = {
  'go-neu': 'MONAT_GESPERRT_GO_NEU',
  'go-aendern': 'MONAT_GESPERRT_GO_AENDERN',
  'ops-aendern': 'MONAT_GESPERRT_OPS_AENDERN',
  entscheiden: 'MONAT_GESPERRT_ENTSCHEIDEN',
  loeschen: 'MONAT_GESPERRT_OPS_AENDERN',
};

/** The message of a refused write: the closed month in the words of the place, else the place's own failure. */
export function fehlerMeldung(message: string, kontext: Kontext): Meldung {
  const t = ABSENCE_TEXTE;
  // The server refuses a closed month with the office's wording; each place has its own.
  if (message === t.MONAT_GESPERRT_OPS_AENDERN) return { titel: t.MONAT_ABGESCHLOSSEN!, text: t[SPERR_TEXT[kontext]]! };
  if (kontext === 'go-neu' || kontext === 'go-aendern') return { titel: t.FEHLER!, text: t.NICHT_GESPEICHERT! };
  if (kontext === 'loeschen') return { titel: t.FEHLER!, text: t.NICHT_GELOESCHT! };
  return { titel: t.FEHLER!, text: message };
}

/** Requests waiting for a decision, earliest first day first. */
export function zuGenehmigen(liste: readonly Abwesenheit[]): Abwesenheit[] {
  return liste
    .filter((a) => a.approval_status === 'beantragt')
    .sort((a, b) => a.from_date.localeCompare(b.from_date) || a.id.localeCompare(b.id));
}

/** Rows that touch the calendar year. */
export function imJahr(liste: readonly Abwesenheit[], jahr: number): Abwesenheit[] {
  const von = `${jahr}-01-01`;
  const bis = `${jahr}-12-31`;
  return liste.filter((a) => a.from_date <= bis && a.to_date >= von);
}

/** The later of the organisation's and the person's cut-off date ("YYYY-MM-DD"), or null. */
export function stichtagVon(organisation?: string | null, person?: string | null): string | null {
  const daten = [organisation, person].filter((d): d is string => !!d).map((d) => d.slice(0, 10));
  return daten.length ? daten.sort().at(-1)! : null;
}

export interface UebersichtFilter {
  person: string;
  type: string;
  /** '' or "beantragt" / "abgelehnt" */
  antrag: string;
  suche: string;
}

export interface Person {
  id: string;
  name: string | null;
}

/** The people of the overview with their absences of the year that pass the filters. */
export function uebersichtPersonen<P extends Person>(
  personen: readonly P[],
  liste: readonly Abwesenheit[],
  jahr: number,
  f: UebersichtFilter,
): Array<{ person: P; abwesenheiten: Abwesenheit[] }> {
  const suche = f.suche.trim().toLocaleLowerCase('de');
  const jahrListe = imJahr(liste, jahr);
  const gefiltert = f.type !== '' || f.antrag !== '';
  return personen
    .filter((p) => (!f.person || p.id === f.person) && (!suche || (p.name ?? '').toLocaleLowerCase('de').includes(suche)))
    .map((person) => ({
      person,
      abwesenheiten: jahrListe
        .filter((a) => a.user_id === person.id)
        .filter((a) => (!f.type || a.type === f.type) && (!f.antrag || a.approval_status === f.antrag))
        .sort((a, b) => b.from_date.localeCompare(a.from_date)),
    }))
    .filter((z) => !gefiltert || z.abwesenheiten.length > 0);
}

/** One element of the older device-local list. */
interface LokaleAbwesenheit {
  type?: unknown;
  from?: unknown;
  to?: unknown;
  note?: unknown;
}

function lokalesDatum(v: unknown): string | null {
  if (typeof v === 'string' && /^\d{4}-\d{2}-\d{2}$/.test(v)) return v;
  if (typeof v !== 'string' && typeof v !== 'number') return null;
  const d = new Date(v);
  return Number.isNaN(d.getTime()) ? null : toDateStr(d);
}

/** Rows for the older device-local list of the signed-in user; unreadable elements are left out. */
export function lokaleZeilen(roh: string, userId: string, organizationId: string, role: string | null | undefined) {
  const liste: unknown = JSON.parse(roh);
  if (!Array.isArray(liste)) return [];
  return (liste as LokaleAbwesenheit[]).flatMap((e) => {
    const von = lokalesDatum(e?.from);
    const bis = lokalesDatum(e?.to) ?? von;
    if (!von || !bis) return [];
    const type = typeOrSonstiges(typeof e.type === 'string' ? e.type : '');
    return [
      {
        organization_id: organizationId,
        user_id: userId,
        type,
        from_date: von <= bis ? von : bis,
        to_date: von <= bis ? bis : von,
        note: typeof e.note === 'string' ? e.note.trim() : e.note == null ? '' : String(e.note),
        status: 'genommen',
        approval_status: approvalStatusForRole(role),
      },
    ];
  });
}
