// A stamp's life on the device: start, pause, resume, stop; a stamp that runs past midnight
// ends at 00:00 of its start date and goes on from 00:00 of the next day.
import { toDateStr } from '../../../core/calendar';
import { bookedPauses, closePause, stampNetMinutes, stempelId } from '../../../core/stamp';
import { formatRounded } from '../../../core/timecalc';

export interface PausenStueck {
  from: string;
  to: string;
}

export interface Stempel {
  id: string;
  site: string;
  projectId?: string;
  startTime: string;
  roundedFrom: string;
  endTime?: string;
  roundedTo?: string;
  pauseMin: number;
  pauseStartTime?: string;
  totalPauseMs: number;
  pauseLog: PausenStueck[];
  note?: string;
  taetigkeit?: string;
  /** site-report categories chosen when stamping in */
  rapportKategorien?: string[];
}

/** A finished stamp and the date whose list it belongs to. */
export interface TagesStempel {
  datum: string;
  stempel: Stempel;
}

export interface Ort {
  site: string;
  projectId: string | null;
}

export function einstempeln(ort: Ort, jetzt: Date, schritt: number, rapportKategorien: string[] = []): Stempel {
  return {
    id: stempelId(jetzt.getTime()),
    site: ort.site,
    ...(ort.projectId && { projectId: ort.projectId }),
    startTime: jetzt.toISOString(),
    roundedFrom: formatRounded(jetzt, schritt),
    pauseMin: 0,
    totalPauseMs: 0,
    pauseLog: [],
    ...(rapportKategorien.length > 0 && { rapportKategorien }),
  };
}

export const pausieren = (st: Stempel, jetzt: Date): Stempel => (st.pauseStartTime ? st : { ...st, pauseStartTime: jetzt.toISOString() });

export function weiter(st: Stempel, jetzt: Date): Stempel {
  const zu = closePause(st.pauseStartTime, st.totalPauseMs, jetzt.toISOString());
  if (!zu) return st;
  const { pauseStartTime: _, ...rest } = st;
  return { ...rest, totalPauseMs: zu.totalPauseMs, pauseLog: [...st.pauseLog, { from: zu.from, to: zu.to }] };
}

const naechsteMitternacht = (d: Date) => new Date(d.getFullYear(), d.getMonth(), d.getDate() + 1);
const ms = (iso: string) => new Date(iso).getTime();

/** The pauses of a stamp cut to [a, b). */
function pausenIn(log: readonly PausenStueck[], a: number, b: number): { log: PausenStueck[]; summe: number } {
  const teile: PausenStueck[] = [];
  let summe = 0;
  for (const p of log) {
    const von = Math.max(ms(p.from), a);
    const bis = Math.min(ms(p.to), b);
    if (bis <= von) continue;
    teile.push({ from: new Date(von).toISOString(), to: new Date(bis).toISOString() });
    summe += bis - von;
  }
  return { log: teile, summe };
}

const eigenePause = (st: Stempel, pausenSchritt: number) => bookedPauses([st], pausenSchritt)[0] ?? 0;

/**
 * A running stamp begun on an earlier day: the finished parts up to today's 00:00 (one per
 * day) and the stamp running on from there. A part ends at rounded "00:00", which the
 * entry books as 23:59 of its day. A part that rounds to nothing is left out.
 */
export function uebertrag(st: Stempel, jetzt: Date, pausenSchritt: number): { fertig: TagesStempel[]; laufend: Stempel } {
  const heute = new Date(jetzt.getFullYear(), jetzt.getMonth(), jetzt.getDate()).getTime();
  const start = new Date(st.startTime);
  if (Number.isNaN(start.getTime()) || start.getTime() >= heute) return { fertig: [], laufend: st };
  // A running pause counts as a pause up to now in every part it covers.
  const alle = st.pauseStartTime ? [...st.pauseLog, { from: st.pauseStartTime, to: jetzt.toISOString() }] : st.pauseLog;
  const { pauseStartTime: _, ...ohnePause } = st;
  const fertig: TagesStempel[] = [];
  let von = start;
  let erster = true;
  while (von.getTime() < heute) {
    const bis = naechsteMitternacht(von);
    const p = pausenIn(alle, von.getTime(), bis.getTime());
    const roundedFrom = erster ? st.roundedFrom : '00:00';
    const teil: Stempel = {
      ...ohnePause,
      id: erster ? st.id : stempelId(von.getTime()),
      startTime: von.toISOString(),
      roundedFrom,
      endTime: bis.toISOString(),
      // A whole day is written 00:00–23:59 (00:00–00:00 would be no time at all).
      roundedTo: roundedFrom === '00:00' ? '23:59' : '00:00',
      totalPauseMs: p.summe,
      pauseLog: p.log,
      pauseMin: 0,
    };
    // Begun in the last minutes before midnight: the start rounds to 00:00 and nothing is left.
    const leer = erster && teil.roundedFrom === '00:00' && von.getHours() === 23;
    if (!leer) fertig.push({ datum: toDateStr(von), stempel: { ...teil, pauseMin: eigenePause(teil, pausenSchritt) } });
    von = bis;
    erster = false;
  }
  const rest = pausenIn(st.pauseLog, heute, Number.POSITIVE_INFINITY);
  const laufend: Stempel = {
    ...st,
    id: stempelId(heute),
    startTime: new Date(heute).toISOString(),
    roundedFrom: '00:00',
    totalPauseMs: rest.summe,
    pauseLog: rest.log,
    ...(st.pauseStartTime && { pauseStartTime: new Date(Math.max(ms(st.pauseStartTime), heute)).toISOString() }),
  };
  return { fertig, laufend };
}

/**
 * Stops a running stamp at `jetzt`: a running pause ends then, the own pause is rounded with
 * the pause step, the end with the time step. Past midnight it gives one stamp per day; the
 * part after the last midnight only when it holds working time.
 */
export function ausstempeln(st: Stempel, jetzt: Date, schritt: number, pausenSchritt: number): TagesStempel[] {
  const { fertig, laufend } = uebertrag(st, jetzt, pausenSchritt);
  const gestoppt = weiter(laufend, jetzt);
  const roundedTo = formatRounded(jetzt, schritt);
  // Work after midnight that rounds back to 00:00 is no entry of its own.
  if (laufend !== st && roundedTo === '00:00') return fertig;
  const ende: Stempel = { ...gestoppt, endTime: jetzt.toISOString(), roundedTo };
  const letzter = { ...ende, pauseMin: eigenePause(ende, pausenSchritt) };
  // Nor is a part after midnight that was all pause.
  if (laufend !== st && (stampNetMinutes(letzter) ?? 0) <= 0) return fertig;
  return [...fertig, { datum: toDateStr(jetzt), stempel: letzter }];
}
