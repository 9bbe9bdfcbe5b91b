// Pure parts of the time store: rows to saved days, the sheet's rows, local updates.
import type {
  Eintrag,
  EintragAenderung,
  EintragEingabe,
  GespeicherterTag,
  MaschinenEintrag,
  RapportTeil,
  StundenZeile,
} from './typen';

/** Leading integer of a pause text, 0 when there is none. */
export function pauseZahl(pause: string | number | null | undefined): number {
  if (typeof pause === 'number') return Number.isFinite(pause) ? Math.max(0, Math.trunc(pause)) : 0;
  const m = /^\s*(\d+)/.exec(pause ?? '');
  return m ? Number(m[1]) : 0;
}

const liste = <T>(wert: unknown): T[] | null => (Array.isArray(wert) && wert.length > 0 ? (wert as T[]) : null);

/** Local midnight of a "YYYY-MM-DD" date. */
export function lokalerTag(datum: string): Date {
  const [j, m, t] = datum.split('-').map(Number);
  return new Date(j, (m ?? 1) - 1, t ?? 1);
}

/** The entry view of a row; names from the joined profile, else from the member names. */
export function eintragAus(z: StundenZeile, namen: ReadonlyMap<string, string>): Eintrag {
  const name = (id: string | null) => (id ? (namen.get(id) ?? '') : '');
  return {
    id: z.id,
    date: z.date,
    site: z.site ?? '',
    projectId: z.project_id,
    from: z.from_time,
    to: z.to_time,
    pauseMin: String(z.pause_min ?? 0),
    note: z.note ?? '',
    taetigkeit: z.taetigkeit ?? '',
    categoryId: z.category_id,
    userId: z.user_id,
    userName: z.profiles?.name || name(z.user_id),
    createdBy: z.created_by,
    createdByName: name(z.created_by),
    modifiedBy: z.modified_by,
    modifiedByName: name(z.modified_by),
    modifiedAt: z.modified_at,
    rapport: liste<RapportTeil>(z.rapport),
    machine_entries: liste<MaschinenEintrag>(z.machine_entries),
    invoiceId: z.invoice_id ?? null,
  };
}

/** Groups rows by date: the backend's order inside a day, days newest first. */
export function baueTage(zeilen: readonly StundenZeile[], namen: ReadonlyMap<string, string>): GespeicherterTag[] {
  const tage = new Map<string, Eintrag[]>();
  for (const z of zeilen) {
    const tag = tage.get(z.date) ?? [];
    tag.push(eintragAus(z, namen));
    tage.set(z.date, tag);
  }
  return [...tage.entries()]
    .sort(([a], [b]) => (a < b ? 1 : a > b ? -1 : 0))
    .map(([id, entries]) => ({ id, date: lokalerTag(id), entries }));
}

/** The days reduced to one project's entries, days without such entries dropped. */
export function tageFuerProjekt(tage: readonly GespeicherterTag[], projectId: string): GespeicherterTag[] {
  return tage
    .map((t) => ({ ...t, entries: t.entries.filter((e) => e.projectId === projectId) }))
    .filter((t) => t.entries.length > 0);
}

/** Puts a day in date order (replacing the stored one); an empty day removes it. */
export function ersetzeTag(tage: readonly GespeicherterTag[], id: string, entries: Eintrag[]): GespeicherterTag[] {
  const rest = tage.filter((t) => t.id !== id);
  if (entries.length === 0) return rest;
  const neu = { id, date: lokalerTag(id), entries };
  const i = rest.findIndex((t) => t.id < id);
  return i < 0 ? [...rest, neu] : [...rest.slice(0, i), neu, ...rest.slice(i)];
}

/** Removes one entry; a day left empty goes. */
export function ohneEintrag(tage: readonly GespeicherterTag[], entryId: string): GespeicherterTag[] {
  return tage
    .map((t) => ({ ...t, entries: t.entries.filter((e) => e.id !== entryId) }))
    .filter((t) => t.entries.length > 0);
}

export function findeEintrag(tage: readonly GespeicherterTag[], entryId: string): Eintrag | null {
  for (const t of tage) for (const e of t.entries) if (e.id === entryId) return e;
  return null;
}

/** The writable columns of a sheet entry (as `save_day` and the table take them). */
export function spaltenAus(e: EintragEingabe) {
  return {
    project_id: e.projectId || null,
    from_time: e.from,
    to_time: e.to,
    pause_min: pauseZahl(e.pauseMin),
    site: e.site ?? '',
    note: e.note ?? '',
    taetigkeit: e.taetigkeit ?? '',
    category_id: e.categoryId || null,
    rapport: e.rapport && e.rapport.length > 0 ? e.rapport : null,
    machine_entries: e.machine_entries && e.machine_entries.length > 0 ? e.machine_entries : null,
  };
}

/** The columns an edit sends: only the given fields; empty links and lists become null. */
export function aenderungsSpalten(a: EintragAenderung): Record<string, unknown> {
  const s: Record<string, unknown> = {};
  if (a.from !== undefined) s.from_time = a.from;
  if (a.to !== undefined) s.to_time = a.to;
  if (a.pauseMin !== undefined) s.pause_min = pauseZahl(a.pauseMin);
  if (a.site !== undefined) s.site = a.site;
  if (a.note !== undefined) s.note = a.note;
  if (a.taetigkeit !== undefined) s.taetigkeit = a.taetigkeit;
  if (a.categoryId !== undefined) s.category_id = a.categoryId || null;
  if (a.projectId !== undefined) s.project_id = a.projectId || null;
  if (a.rapport !== undefined) s.rapport = a.rapport && a.rapport.length > 0 ? a.rapport : null;
  if (a.machine_entries !== undefined) s.machine_entries = a.machine_entries && a.machine_entries.length > 0 ? a.machine_entries : null;
  if (a.userId !== undefined) s.user_id = a.userId;
  return s;
}

/** The entry with an edit applied (the view's fields). */
export function mitAenderung(e: Eintrag, a: EintragAenderung): Eintrag {
  return {
    ...e,
    ...(a.from !== undefined && { from: a.from }),
    ...(a.to !== undefined && { to: a.to }),
    ...(a.pauseMin !== undefined && { pauseMin: String(pauseZahl(a.pauseMin)) }),
    ...(a.site !== undefined && { site: a.site }),
    ...(a.note !== undefined && { note: a.note }),
    ...(a.taetigkeit !== undefined && { taetigkeit: a.taetigkeit }),
    ...(a.categoryId !== undefined && { categoryId: a.categoryId || null }),
    ...(a.projectId !== undefined && { projectId: a.projectId || null }),
    ...(a.rapport !== undefined && { rapport: a.rapport && a.rapport.length > 0 ? a.rapport : null }),
    ...(a.machine_entries !== undefined && {
      machine_entries: a.machine_entries && a.machine_entries.length > 0 ? a.machine_entries : null,
    }),
    ...(a.userId !== undefined && { userId: a.userId }),
  };
}

/** The logged fields of an entry view (missing note, activity, category are ''). */
export function geloggteFelder(e: Eintrag) {
  return {
    from: e.from,
    to: e.to,
    pauseMin: pauseZahl(e.pauseMin),
    site: e.site,
    note: e.note ?? '',
    taetigkeit: e.taetigkeit ?? '',
    categoryId: e.categoryId ?? '',
    userId: e.userId,
  };
}

/** Rows of a "time_entries" cache with one date's rows replaced by new ones (put first). */
export function cacheMitTag(zeilen: readonly StundenZeile[], datum: string, neu: readonly StundenZeile[]): StundenZeile[] {
  return [...neu, ...zeilen.filter((z) => z.date !== datum)];
}

/** The offline cache name of the current view. */
export const cacheName = (teamAnsicht: boolean, ausgewaehlt: string | null) =>
  `time_entries:${teamAnsicht ? 'admin' : 'user'}:${ausgewaehlt ?? 'self'}`;

/** The lines of one change row for the "Bearbeitet" history. */
export function aenderungsZeilen(alt: Record<string, unknown>, neu: Record<string, unknown>): string[] {
  const text = (v: unknown) => (v === undefined || v === null || v === '' ? '—' : String(v));
  const zeilen: string[] = [];
  const paar = (schluessel: string, label: string) => {
    if (schluessel in alt || schluessel in neu) zeilen.push(`${label}: ${text(alt[schluessel])} → ${text(neu[schluessel])}`);
  };
  paar('from', 'Von');
  paar('to', 'Bis');
  paar('pauseMin', 'Pause');
  paar('site', 'Projekt');
  if ('note' in alt || 'note' in neu) zeilen.push('Notiz geändert');
  if ('taetigkeit' in alt || 'taetigkeit' in neu) zeilen.push('Tätigkeit geändert');
  return zeilen;
}
