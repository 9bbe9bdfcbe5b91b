// Rules of the site-report split editor: the entry's start, end and pause are the reference;
// categories are booked by duration or by clock time.
import { reportSplit } from '../../../core/stamp';
import { calcNetMinutes, parseClockTime, parseMins } from '../../../core/timecalc';
import type { RapportTeil } from '../store';

/** The entry's times the split is measured against. */
export interface Spanne {
  from: string;
  to: string;
  pause: string | number;
}

export const RAPPORT_FARBEN = ['#3b82f6', '#f97316', '#22c55e', '#ef4444', '#a855f7', '#eab308', '#06b6d4', '#ec4899'] as const;

export const ANGEPASST_TEXT = 'Rapport an geänderte Projekt-Zeit/Pause angepasst';

/** "2h 30m", "2h" or "45m"; `trenner` '' gives the badge form "2h30m". */
export function dauerText(minuten: number, trenner = ' '): string {
  const h = Math.floor(minuten / 60);
  const m = minuten % 60;
  if (h && m) return `${h}h${trenner}${m}m`;
  return h ? `${h}h` : `${m}m`;
}

const uhr = (min: number) => `${String(Math.floor(min / 60)).padStart(2, '0')}:${String(min % 60).padStart(2, '0')}`;
const pauseVon = (p: string | number | undefined) => Math.max(0, parseInt(String(p ?? ''), 10) || 0);
const gueltig = (t: string | undefined) => !!t && parseClockTime(t) !== null;
// A span still being typed ("1" on the way to "16:00") is left alone, or it would squeeze the split.
const fertigeSpanne = (s: Spanne) =>
  [s.from, s.to].every((t) => /^\d{1,2}:\d{2}$/.test(t.trim()) && gueltig(t)) && parseMins(s.to) > parseMins(s.from);

export const nachZeit = (t: RapportTeil) => t.fromTime !== undefined && t.toTime !== undefined;
export const nettoVon = (s: Spanne) => Math.max(0, calcNetMinutes(s.from, s.to, s.pause));
export const gebucht = (teile: readonly RapportTeil[]) => teile.reduce((s, t) => s + (Number(t.minutes) || 0), 0);

/** A time-booked category clamped into the entry's span; its break never exceeds its span. */
export function klemme(t: RapportTeil, s: Spanne): RapportTeil {
  if (!nachZeit(t) || !fertigeSpanne(s)) return t;
  const a = parseMins(s.from);
  const b = Math.max(a, parseMins(s.to));
  const von = Math.min(b, Math.max(a, gueltig(t.fromTime) ? parseMins(t.fromTime) : a));
  const bis = Math.min(b, Math.max(von, gueltig(t.toTime) ? parseMins(t.toTime) : b));
  const pause = Math.min(bis - von, pauseVon(t.breakMin));
  return { ...t, fromTime: uhr(von), toTime: uhr(bis), breakMin: pause, minutes: bis - von - pause };
}

const gleich = (a: RapportTeil, b: RapportTeil) =>
  a.minutes === b.minutes && a.fromTime === b.fromTime && a.toTime === b.toTime && a.breakMin === b.breakMin;

/**
 * After the entry's times or pause changed: every time-booked category re-clamped, and breaks
 * that add up to more than the entry's pause cut from the last category backwards.
 */
export function passeAn(teile: readonly RapportTeil[], s: Spanne): { teile: RapportTeil[]; angepasst: boolean } {
  if (!fertigeSpanne(s)) return { teile: [...teile], angepasst: false };
  const neu = teile.map((t) => klemme(t, s));
  let zuViel = neu.filter(nachZeit).reduce((sum, t) => sum + (t.breakMin ?? 0), 0) - pauseVon(s.pause);
  for (let i = neu.length - 1; i >= 0 && zuViel > 0; i--) {
    const t = neu[i]!;
    if (!nachZeit(t) || !t.breakMin) continue;
    const weg = Math.min(zuViel, t.breakMin);
    neu[i] = { ...t, breakMin: t.breakMin - weg, minutes: t.minutes + weg };
    zuViel -= weg;
  }
  return { teile: neu, angepasst: neu.some((t, i) => !gleich(t, teile[i]!)) };
}

const ganz = (t: RapportTeil, s: Spanne) =>
  nachZeit(t)
    ? t.fromTime === s.from && t.toTime === s.to && (t.breakMin ?? 0) === pauseVon(s.pause)
    : t.minutes === nettoVon(s) && nettoVon(s) > 0;

const leer = (t: RapportTeil): RapportTeil =>
  nachZeit(t) ? { ...t, toTime: t.fromTime, breakMin: 0, minutes: 0 } : { ...t, minutes: 0 };

/** "Ganzer Tag": the whole net time to one category and 0 to the others; pressed again, back to 0. */
export function ganzerTag(teile: readonly RapportTeil[], index: number, s: Spanne): RapportTeil[] {
  const ziel = teile[index];
  if (!ziel) return [...teile];
  if (ganz(ziel, s)) return teile.map((t, i) => (i === index ? leer(t) : t));
  const voll: RapportTeil = nachZeit(ziel)
    ? { ...ziel, fromTime: s.from, toTime: s.to, breakMin: pauseVon(s.pause), minutes: nettoVon(s) }
    : { ...ziel, minutes: nettoVon(s) };
  return teile.map((t, i) => (i === index ? voll : leer(t)));
}

/** The sum line: booked " / " net " netto"; complete when both differ by less than a minute. */
export function summe(teile: readonly RapportTeil[], s: Spanne): { text: string; komplett: boolean } {
  const b = gebucht(teile);
  const n = nettoVon(s);
  return { text: `${dauerText(b)} / ${dauerText(n)} netto`, komplett: Math.abs(b - n) < 1 };
}

/** Switches a category between duration and clock time; by time it starts as the entry's span. */
export function alsZeit(t: RapportTeil, an: boolean, s: Spanne): RapportTeil {
  if (!an) {
    const { fromTime: _f, toTime: _t, breakMin: _b, ...rest } = t;
    return rest;
  }
  return klemme({ ...t, fromTime: s.from, toTime: s.to, breakMin: 0 }, s);
}

/**
 * Stored form: null when empty; categories picked by duration with none booked share the net
 * time evenly.
 */
export function zumSpeichern(teile: readonly RapportTeil[] | null | undefined, s: Spanne): RapportTeil[] | null {
  if (!teile?.length) return null;
  if (teile.some((t) => t.minutes > 0 || nachZeit(t))) return [...teile];
  const anteile = reportSplit(nettoVon(s), teile.length);
  if (!anteile.length) return [...teile];
  return teile.map((t, i) => ({ ...t, minutes: anteile[i]! }));
}
