// Runs the native stamp table (core/tests/cases) against the WASM build.
import { readFileSync } from 'node:fs';
import { beforeAll, describe, expect, it } from 'vitest';
import * as stamp from './stamp';
import { DEFAULT_AUTO_PAUSE_RULE, formatRounded, roundStampedPause, type AutoPauseRule } from './timecalc';
import { loadCore } from './loader';

type Row = [string, string, number, number?];
interface Named {
  name: string;
}
interface Table {
  stempelId: [number, number, string][];
  werkstattName: [string, string][];
  isWerkstatt: [string, string, string, boolean][];
  rundung: [number, number, number, string][];
  pausen: (Named & { step: number; stamps: Row[]; pauses: number[] })[];
  pruefung: (Named & { rule?: AutoPauseRule; stamps: Row[]; pauses: number[]; auto: number; autoText: string; count: string; total: number; totalText: string })[];
  netto: [string, string, number, number | null][];
  eintragEnde: [string, string, string][];
  ueberschneidung: (Named & { from: string; to: string; self: number; text: string | null })[];
  ueberschneidungStempel: [string, string, string][];
  aufteilung: [number, number, number[]][];
  pauseSchliessen: (Named & { start: string; total: number; now: string; closed: number | null; step?: number; pauseMin?: number })[];
  laufzeit: { start: string; now: string; total: number; pause: string; text: string }[];
  pauseZeile: [number, string, string, number, string][];
  pauseGesamt: [number, number, string | null][];
  listenPause: [number, string][];
  loeschFrage: [string, string][];
  kolonne: [number, number, string][];
  hauptknopf: [boolean, boolean, boolean, boolean, number, string][];
}
const table: Table = JSON.parse(readFileSync(new URL('../../../core/tests/cases/stamp.json', import.meta.url), 'utf8'));
// The exact start is the rounded one.
const stamps = (rows: Row[]): stamp.StempelFelder[] =>
  rows.map(([from, to, ms, pauseMin = 0]) => ({ startTime: `2026-12-16T${from}:00Z`, roundedFrom: from, roundedTo: to, totalPauseMs: ms, pauseMin }));
const named = <T extends Named>(rows: T[]) => rows.map((r) => [r.name, r] as const);

beforeAll(async () => {
  await loadCore();
});

describe('ids and workshop', () => {
  it.each(table.stempelId)('stempelId(%d, %d)', (ms, random, id) => expect(stamp.stempelId(ms, random)).toBe(id));
  it('draws six random base-36 characters by default', () => expect(stamp.stempelId(5)).toMatch(/^stempel_5_[0-9a-z]{6}$/));
  it.each(table.werkstattName)('werkstattName(%j)', (name, out) => expect(stamp.werkstattName(name)).toBe(out));
  it.each(table.isWerkstatt)('isWerkstatt(%s, %j, %j)', (site, projectId, name, out) =>
    expect(stamp.isWerkstatt({ site, project_id: projectId }, name)).toBe(out));
  it.each(table.rundung)('%i:%i rounded to %i', (hour, minute, step, out) =>
    expect(formatRounded(new Date(2026, 11, 16, hour, minute, 40), step)).toBe(out));
});

describe('booked pauses and review', () => {
  it.each(named(table.pausen))('%s', (_n, c) => expect(stamp.bookedPauses(stamps(c.stamps), c.step)).toEqual(c.pauses));
  it.each(named(table.pruefung))('%s', (_n, c) => {
    const list = stamps(c.stamps);
    const review = stamp.buildReview(list, 5, c.rule ?? DEFAULT_AUTO_PAUSE_RULE);
    expect(review).toEqual({ pauses: c.pauses, autoMinutes: c.auto, autoText: c.autoText, countText: c.count, totalMinutes: c.total, totalText: c.totalText });
    expect(stamp.reviewTotals(list.map((st, i) => ({ ...st, pauseMin: review.pauses[i] }))).totalText).toBe(c.totalText);
  });
  it.each(table.netto)('net %s–%s pause %i', (from, to, pauseMin, net) =>
    expect(stamp.stampNetMinutes({ startTime: '', roundedFrom: from, roundedTo: to, pauseMin })).toBe(net));
  it.each(table.eintragEnde)('entry end %s–%s', (from, to, end) =>
    expect(stamp.entryEnd({ startTime: '', roundedFrom: from, roundedTo: to })).toBe(end));
  it('keeps the other fields when recomputing', () => {
    const list = [{ ...stamps([['07:00', '12:00', 0]])[0], id: 'a' }, { ...stamps([['12:30', '16:00', 0]])[0], id: 'b' }];
    expect(stamp.recomputePauses(list, 5).map((st) => [st.id, st.pauseMin])).toEqual([['a', 30], ['b', 0]]);
  });
});

describe('edits and split', () => {
  const others = table.ueberschneidungStempel.map(([site, from, to]) => ({ site, startTime: '', roundedFrom: from, roundedTo: to }));
  it.each(named(table.ueberschneidung))('%s', (_n, c) => expect(stamp.overlapText(c.from, c.to, others, c.self)).toBe(c.text));
  it.each(table.aufteilung)('split %i over %i', (net, count, out) => expect(stamp.reportSplit(net, count)).toEqual(out));
  it.each(table.loeschFrage)('remove %j', (site, out) => expect(stamp.removeQuestion(site)).toBe(out));
});

describe('running stamp', () => {
  it.each(named(table.pauseSchliessen))('%s', (_n, c) => {
    const closed = stamp.closePause(c.start, c.total, c.now);
    if (c.closed === null) return expect(closed).toBeNull();
    expect(closed).toEqual({ totalPauseMs: c.closed, from: c.start, to: c.now });
    expect(roundStampedPause(c.closed, c.step)).toBe(c.pauseMin);
  });
  it.each(table.laufzeit)('elapsed $text', (c) => expect(stamp.elapsedText(stamp.workedMs(c.start, c.now, c.total, c.pause))).toBe(c.text));
});

describe('texts', () => {
  it.each(table.pauseZeile)('pause line %i', (n, from, to, ms, out) => expect(stamp.pauseLine(n, from, to, ms)).toBe(out));
  it.each(table.pauseGesamt)('pause total %i ms', (ms, step, out) => expect(stamp.pauseTotalLine(ms, step)).toBe(out));
  it.each(table.listenPause)('list pause %i', (min, out) => expect(stamp.listPauseText(min)).toBe(out));
  it.each(table.kolonne)('crew %i saved, %i skipped', (saved, skipped, out) => expect(stamp.crewOutcome(saved, skipped)).toBe(out));
  it.each(table.hauptknopf)('button %j %j %j %j %i', (running, hasStamps, reviewOpen, saved, colleagues, out) =>
    expect(stamp.mainButtonText({ running, hasStamps, reviewOpen, saved, colleagues })).toBe(out));
});
