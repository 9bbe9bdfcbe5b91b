// Range of the Go overview's period figures: kinds, bounds, labels, the arrows, the months of a
// quarter or year, and the simple yearly target of the month lines.
import { addDays, formatDateDE, getDateRange, getQuarter, parseDateStr, toDateStr } from '../../core/calendar';
import { calcNetMinutesStrict } from '../../core/timecalc';
import type { EintragLike } from '../../core/timeaccount';

export type PeriodeArt = 'woche' | 'monat' | 'quartal' | 'jahr' | 'benutzerdefiniert';

export const PERIODE_ARTEN: readonly { art: PeriodeArt; label: string }[] = [
  { art: 'woche', label: 'Woche' },
  { art: 'monat', label: 'Monat' },
  { art: 'quartal', label: 'Quartal' },
  { art: 'jahr', label: 'Jahr' },
  { art: 'benutzerdefiniert', label: 'Benutzerdefiniert' },
];

/** Remembered per device: `{ range, customFrom, customTo }`. */
export const PERIODE_SCHLUESSEL = 'brixel_overview_range_v1';

export interface PeriodeWahl {
  range: PeriodeArt;
  /** the day the arrows move ("YYYY-MM-DD"); not remembered */
  anker: string;
  customFrom: string;
  customTo: string;
}

export interface Periode {
  von: string;
  bis: string;
  label: string;
}

const tag = (text: string) => parseDateStr(text) ?? new Date();
const monatsTag = (jahr: number, monat0: number, t: number) =>
  new Date(jahr, monat0, Math.min(t, new Date(jahr, monat0 + 1, 0).getDate()));

export function anfangsPeriode(heute: string): PeriodeWahl {
  return { range: 'monat', anker: heute, customFrom: `${heute.slice(0, 8)}01`, customTo: heute };
}

/** The remembered choice over the defaults; unreadable parts keep the defaults. */
export function lesePeriode(gespeichert: string | null, heute: string): PeriodeWahl {
  const w = anfangsPeriode(heute);
  try {
    const v = JSON.parse(gespeichert ?? 'null') as Partial<PeriodeWahl> | null;
    if (v && PERIODE_ARTEN.some((a) => a.art === v.range)) w.range = v.range!;
    if (v && parseDateStr(v.customFrom) && parseDateStr(v.customTo)) {
      w.customFrom = v.customFrom!;
      w.customTo = v.customTo!;
    }
  } catch {
    // unreadable: defaults
  }
  return w;
}

export const speicherText = (w: PeriodeWahl) =>
  JSON.stringify({ range: w.range, customFrom: w.customFrom, customTo: w.customTo });

export function periode(w: PeriodeWahl): Periode {
  const a = tag(w.anker);
  switch (w.range) {
    case 'woche':
    case 'monat': {
      const r = getDateRange(w.range === 'woche' ? 'week' : 'month', a);
      return { von: toDateStr(r.start), bis: toDateStr(r.end), label: r.label };
    }
    case 'quartal': {
      const q = getQuarter(a);
      const von = new Date(a.getFullYear(), (q - 1) * 3, 1);
      const bis = new Date(a.getFullYear(), q * 3, 0);
      return { von: toDateStr(von), bis: toDateStr(bis), label: `Q${q} ${a.getFullYear()}` };
    }
    case 'jahr':
      return { von: `${a.getFullYear()}-01-01`, bis: `${a.getFullYear()}-12-31`, label: String(a.getFullYear()) };
    default: {
      const [von, bis] = w.customFrom <= w.customTo ? [w.customFrom, w.customTo] : [w.customTo, w.customFrom];
      return { von, bis, label: `${formatDateDE(tag(von))} – ${formatDateDE(tag(bis))}` };
    }
  }
}

/** One range on; a custom range moves by its own length. */
export function verschiebePeriode(w: PeriodeWahl, schritt: 1 | -1): PeriodeWahl {
  const a = tag(w.anker);
  const monate = (n: number) => toDateStr(monatsTag(a.getFullYear(), a.getMonth() + n * schritt, a.getDate()));
  switch (w.range) {
    case 'woche':
      return { ...w, anker: toDateStr(addDays(a, 7 * schritt)) };
    case 'monat':
      return { ...w, anker: monate(1) };
    case 'quartal':
      return { ...w, anker: monate(3) };
    case 'jahr':
      return { ...w, anker: monate(12) };
    default: {
      const { von, bis } = periode(w);
      const laenge = Math.round((tag(bis).getTime() - tag(von).getTime()) / 86_400_000) + 1;
      const um = (d: string) => toDateStr(addDays(tag(d), laenge * schritt));
      return { ...w, customFrom: um(von), customTo: um(bis) };
    }
  }
}

export interface PeriodenMonat {
  jahr: number;
  monat: number;
  von: string;
  bis: string;
}

/** The calendar months a range touches, each cut to the range. */
export function monateIn(p: Periode): PeriodenMonat[] {
  const out: PeriodenMonat[] = [];
  const start = tag(p.von);
  for (let d = new Date(start.getFullYear(), start.getMonth(), 1); toDateStr(d) <= p.bis; d.setMonth(d.getMonth() + 1)) {
    const ende = toDateStr(new Date(d.getFullYear(), d.getMonth() + 1, 0));
    const anfang = toDateStr(d);
    out.push({
      jahr: d.getFullYear(),
      monat: d.getMonth() + 1,
      von: anfang < p.von ? p.von : anfang,
      bis: ende > p.bis ? p.bis : ende,
    });
  }
  return out;
}

export interface JahresMonat {
  istMin: number;
  tage: number;
  sollMin: number;
}

/**
 * A month line of the year view: Ist of the entries up to today, the days with entries and the
 * simple target (working days with entries × the daily target). With `proPerson` the days
 * count per person and day (team view without a chosen person).
 */
export function jahresMonat(eintraege: readonly (EintragLike & { user_id?: string })[], m: PeriodenMonat,
  workDays: readonly number[], tagesMinuten: number, heute: string, proPerson = false): JahresMonat {
  let istMin = 0;
  const tage = new Set<string>();
  const arbeitstage = new Set<string>();
  for (const e of eintraege) {
    if (e.date < m.von || e.date > m.bis || e.date > heute) continue;
    istMin += calcNetMinutesStrict(e.from_time, e.to_time, e.pause_min ?? 0);
    const schluessel = proPerson ? `${e.user_id ?? ''}|${e.date}` : e.date;
    tage.add(schluessel);
    if (workDays.includes(tag(e.date).getDay())) arbeitstage.add(schluessel);
  }
  return { istMin, tage: tage.size, sollMin: arbeitstage.size * tagesMinuten };
}
