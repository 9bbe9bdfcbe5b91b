// Range of the office hours list: kinds, bounds, labels, moving the anchor, typed dates.
import { formatDateDE, getDateRange, toDateStr } from '../../../core/calendar';

export type ZeitraumArt = 'day' | 'week' | 'month' | 'year' | 'custom';

export const ZEITRAUM_ARTEN: readonly { art: ZeitraumArt; label: string }[] = [
  { art: 'day', label: 'Tag' },
  { art: 'week', label: 'Woche' },
  { art: 'month', label: 'Monat' },
  { art: 'year', label: 'Jahr' },
  { art: 'custom', label: 'Benutzerdefiniert' },
];

export interface ZeitraumWahl {
  art: ZeitraumArt;
  anker: Date;
  von: Date;
  bis: Date;
}

export interface Zeitraum {
  start: Date;
  end: Date;
  label: string;
  /** First and last calendar date ("YYYY-MM-DD"), both included. */
  vonTag: string;
  bisTag: string;
}

const tagAnfang = (d: Date) => new Date(d.getFullYear(), d.getMonth(), d.getDate());
const tagEnde = (d: Date) => new Date(d.getFullYear(), d.getMonth(), d.getDate(), 23, 59, 59, 999);

export function anfangsWahl(heute: Date): ZeitraumWahl {
  return { art: 'week', anker: heute, von: new Date(heute.getFullYear(), heute.getMonth(), 1), bis: heute };
}

export function zeitraum(w: ZeitraumWahl): Zeitraum {
  let start: Date;
  let end: Date;
  let label: string;
  if (w.art === 'year') {
    const j = w.anker.getFullYear();
    start = new Date(j, 0, 1);
    end = new Date(j, 11, 31, 23, 59, 59, 999);
    label = String(j);
  } else if (w.art === 'custom') {
    start = tagAnfang(w.von);
    end = tagEnde(w.bis);
    label = `${formatDateDE(start)} – ${formatDateDE(end)}`;
  } else {
    ({ start, end, label } = getDateRange(w.art, w.anker));
  }
  return { start, end, label, vonTag: toDateStr(start), bisTag: toDateStr(end) };
}

/** The anchor moved by one range length; a month or year step keeps the day where the month has it. */
export function verschiebe(art: ZeitraumArt, anker: Date, schritt: 1 | -1): Date {
  const j = anker.getFullYear();
  const m = anker.getMonth();
  const t = anker.getDate();
  const imMonat = (jahr: number, monat: number) => new Date(jahr, monat, Math.min(t, new Date(jahr, monat + 1, 0).getDate()));
  switch (art) {
    case 'day':
      return new Date(j, m, t + schritt);
    case 'week':
      return new Date(j, m, t + 7 * schritt);
    case 'month':
      return imMonat(j, m + schritt);
    case 'year':
      return imMonat(j + schritt, m);
    default:
      return anker;
  }
}

/** "TT.MM.JJJJ" → date; null unless day, month and year are non-zero numbers. */
export function leseDatum(text: string): Date | null {
  const teile = text.trim().split('.');
  if (teile.length !== 3) return null;
  const [t, m, j] = teile.map((s) => (/^\d+$/.test(s.trim()) ? Number(s.trim()) : 0));
  if (!t || !m || !j) return null;
  const d = new Date(2000, 0, 1);
  d.setFullYear(j, m - 1, t);
  return d;
}
