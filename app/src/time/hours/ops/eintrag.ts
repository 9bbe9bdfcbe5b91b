// The fields of a saved entry that the office list reads, and its kinds (workshop, unassigned).
import { calcNetMinutes } from '../../../core/timecalc';
import { dauerText } from '../gemeinsam/rapport';
import type { Eintrag } from '../store';

/** The fields of a store entry the list rules read. */
export type ListenEintrag = Pick<Eintrag, 'id' | 'site' | 'projectId' | 'from' | 'to' | 'pauseMin' | 'userId'> &
  Partial<Pick<Eintrag, 'note' | 'taetigkeit' | 'categoryId' | 'userName' | 'rapport'>>;

/** A saved day of the time store: `id` is the date text. */
export interface ListenTag<E extends ListenEintrag = ListenEintrag> {
  id: string;
  entries: E[];
}

/** The workshop's name while the workshop is enabled, else null. */
export type Werkstatt = string | null;

export const ortText = (e: ListenEintrag) => (e.site ?? '').trim();

export const netto = (e: ListenEintrag) => calcNetMinutes(e.from, e.to, e.pauseMin);

export const rapportMinuten = (e: ListenEintrag) => (e.rapport ?? []).reduce((s, r) => s + (Number(r.minutes) || 0), 0);

/** The "Allgemein" column: net minus the site-report minutes, at least 0; null without split. */
export function allgemeinMinuten(e: ListenEintrag): number | null {
  if (!e.rapport?.length) return null;
  return Math.max(0, netto(e) - rapportMinuten(e));
}

/** A badge's duration: "2h30m", "2h" or "45m". */
export const dauerKurz = (minuten: number): string => dauerText(minuten, '');
