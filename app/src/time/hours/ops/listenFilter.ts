// Scope, filters, rows and day totals of the office hours list.
import { isWeekendDay } from '../../../core/holidays';
import { parseMins } from '../../../core/timecalc';
import { istUnzugeordnet, istWerkstatt } from '../gemeinsam/orte';
import { netto, ortText, type ListenEintrag, type ListenTag, type Werkstatt } from './eintrag';
import type { Zeitraum } from './zeitraum';

export type ProjektFilter =
  | { art: 'alle' }
  | { art: 'nicht_zugeordnet' }
  | { art: 'werkstatt' }
  | { art: 'freitext'; text: string }
  | { art: 'projekt'; id: string };

export interface ListenFilter {
  scope: 'team' | 'meine';
  /** Person filter in team scope; '' = all. */
  person: string;
  projekt: ProjektFilter;
  rapportKategorien: readonly string[];
  taetigkeit: string;
  kategorie: string;
  saSo: boolean;
}

export const ANFANGS_FILTER: ListenFilter = {
  scope: 'team',
  person: '',
  projekt: { art: 'alle' },
  rapportKategorien: [],
  taetigkeit: '',
  kategorie: '',
  saSo: true,
};

export interface Umfeld {
  ichId: string;
  werkstatt: Werkstatt;
  /** The organisation's work days (0 = Sunday); none = Monday to Friday. */
  workDays?: readonly number[] | null;
}

export interface ListenZeile<E extends ListenEintrag = ListenEintrag> {
  eintrag: E;
  netto: number;
}

export interface ListenTagZeilen<E extends ListenEintrag = ListenEintrag> {
  datum: string;
  zeilen: ListenZeile<E>[];
  summe: number;
}

/** Days inside the range (newest first), without non-working days while "Sa/So" is off. */
export function tageImZeitraum<E extends ListenEintrag>(
  tage: readonly ListenTag<E>[],
  z: Pick<Zeitraum, 'vonTag' | 'bisTag'>,
  saSo: boolean,
  workDays?: readonly number[] | null,
): ListenTag<E>[] {
  return tage
    .filter((t) => t.id >= z.vonTag && t.id <= z.bisTag)
    .filter((t) => saSo || !isWeekendDay(t.id, workDays ? [...workDays] : undefined))
    .sort((a, b) => (a.id < b.id ? 1 : a.id > b.id ? -1 : 0));
}

/** Scope and person only: the base of the free texts, activities and unassigned entries. */
export function imScope(e: ListenEintrag, f: Pick<ListenFilter, 'scope' | 'person'>, u: Umfeld): boolean {
  if (f.scope === 'meine') return e.userId === u.ichId;
  return !f.person || e.userId === f.person;
}

function passtProjekt(e: ListenEintrag, p: ProjektFilter, u: Umfeld): boolean {
  switch (p.art) {
    case 'nicht_zugeordnet':
      return istUnzugeordnet(e, u.werkstatt);
    case 'werkstatt':
      return istWerkstatt(e, u.werkstatt);
    case 'freitext':
      return !e.projectId && ortText(e) === p.text;
    case 'projekt':
      return e.projectId === p.id;
    default:
      return true;
  }
}

export function behalte(e: ListenEintrag, f: ListenFilter, u: Umfeld): boolean {
  if (!imScope(e, f, u) || !passtProjekt(e, f.projekt, u)) return false;
  if (f.rapportKategorien.length && !(e.rapport ?? []).some((r) => f.rapportKategorien.includes(r.categoryId))) return false;
  if (f.taetigkeit && (e.taetigkeit ?? '').trim() !== f.taetigkeit) return false;
  if (f.kategorie && (e.categoryId ?? '') !== f.kategorie) return false;
  return true;
}

/** Listed days: newest first, entries by start time (latest first), each day with its net total. */
export function listenTage<E extends ListenEintrag>(
  tage: readonly ListenTag<E>[],
  z: Pick<Zeitraum, 'vonTag' | 'bisTag'>,
  f: ListenFilter,
  u: Umfeld,
): ListenTagZeilen<E>[] {
  return tageImZeitraum(tage, z, f.saSo, u.workDays).flatMap((t) => {
    const zeilen = t.entries
      .filter((e) => behalte(e, f, u))
      .map((eintrag) => ({ eintrag, netto: netto(eintrag) }))
      .sort((a, b) => parseMins(b.eintrag.from) - parseMins(a.eintrag.from));
    if (!zeilen.length) return [];
    return [{ datum: t.id, zeilen, summe: zeilen.reduce((s, r) => s + r.netto, 0) }];
  });
}

const deutsch = new Intl.Collator('de');

/** Distinct trimmed texts, sorted by German rules. */
export function sortiertDeutsch(texte: Iterable<string>): string[] {
  return [...new Set(texte)].sort(deutsch.compare);
}

/** Entries of the range (all days, whatever "Sa/So") in scope: the choices' base. */
export function scopeEintraege<E extends ListenEintrag>(
  tage: readonly ListenTag<E>[],
  z: Pick<Zeitraum, 'vonTag' | 'bisTag'>,
  f: Pick<ListenFilter, 'scope' | 'person'>,
  u: Umfeld,
): E[] {
  return tageImZeitraum(tage, z, true).flatMap((t) => t.entries.filter((e) => imScope(e, f, u)));
}

/** "Freitexte" of the project filter: free-text sites without project, the workshop excepted. */
export function freitexte(eintraege: readonly ListenEintrag[], werkstatt: Werkstatt): string[] {
  return sortiertDeutsch(
    eintraege.filter((e) => !e.projectId && ortText(e) && !istWerkstatt(e, werkstatt)).map(ortText),
  );
}

/** The distinct trimmed activities of the range. */
export function taetigkeiten(eintraege: readonly ListenEintrag[]): string[] {
  return sortiertDeutsch(eintraege.map((e) => (e.taetigkeit ?? '').trim()).filter(Boolean));
}

export interface FilterProjekt {
  id: string;
  name: string;
  status: string;
  is_system_default?: boolean;
}

/** "Projekte" of the filter: every project that is not a draft (nor the general one), narrowed by the search. */
export function filterProjekte<P extends FilterProjekt>(projekte: readonly P[], suche: string): P[] {
  const s = suche.trim().toLowerCase();
  return projekte.filter((p) => p.status !== 'entwurf' && !p.is_system_default && p.name.toLowerCase().includes(s));
}

export function sucheTexte(texte: readonly string[], suche: string): string[] {
  const s = suche.trim().toLowerCase();
  return texte.filter((t) => t.toLowerCase().includes(s));
}

/** The filter button's text. */
export function projektFilterName(p: ProjektFilter, werkstatt: Werkstatt, projektName: (id: string) => string | undefined): string {
  switch (p.art) {
    case 'nicht_zugeordnet':
      return 'Nicht zugeordnet';
    case 'werkstatt':
      return werkstatt ?? 'Projekt';
    case 'freitext':
      return p.text;
    case 'projekt':
      return projektName(p.id) ?? 'Projekt';
    default:
      return 'Projekt';
  }
}
