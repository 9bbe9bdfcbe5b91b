// Pure parts of the crew form: its entries, the per-person adjustments and the summary line.
import { calculateSummary } from '../../../core/hours';
import { calcNetMinutes, formatHours } from '../../../core/timecalc';
import type { Vorgaben } from '../gemeinsam/orte';
import { zumSpeichern } from '../gemeinsam/rapport';
import type { EintragEingabe, KolonnenUeberschreibung, MaschinenEintrag, RapportTeil } from '../store';

export interface KolonnenEintrag {
  key: string;
  projectId: string | null;
  site: string;
  from: string;
  to: string;
  pause: string;
  rapport: RapportTeil[];
  maschinen: MaschinenEintrag[];
}

/** A person's adjustment; `projekt` '' = as above, else a project id or the workshop marker. */
export interface Anpassung {
  from: string;
  to: string;
  pause: string;
  projekt: string;
  note: string;
}

export const WERKSTATT_WAHL = '__werkstatt';

let n = 0;
export const ersterEintrag = (v: Vorgaben): KolonnenEintrag => ({
  key: `k${++n}`, projectId: null, site: '', from: v.start, to: v.ende, pause: String(v.pause), rapport: [], maschinen: [],
});

/** An added entry starts at the last entry's end, with the default end and no pause. */
export const weitererEintrag = (liste: readonly KolonnenEintrag[], v: Vorgaben): KolonnenEintrag => ({
  ...ersterEintrag(v), from: liste.at(-1)?.to || v.start, pause: '0',
});

export const anpassungVon = (e: KolonnenEintrag): Anpassung => ({ from: e.from, to: e.to, pause: e.pause, projekt: '', note: '' });

/** Ticking a person: crew mode toggles them; one person at a time replaces the choice. */
export const waehlePerson = (gewaehlt: readonly string[], id: string, einzeln: boolean): string[] =>
  einzeln ? [id] : gewaehlt.includes(id) ? gewaehlt.filter((x) => x !== id) : [...gewaehlt, id];

/** The saver is put back when the people change: in crew mode always, alone only when nobody is chosen. */
export const mitSaver = (gewaehlt: readonly string[], ich: string, einzeln: boolean): string[] => {
  if (!ich || gewaehlt.includes(ich) || (einzeln && gewaehlt.length > 0)) return [...gewaehlt];
  return einzeln ? [ich] : [ich, ...gewaehlt];
};

/** Does the adjustment change anything against the common entry? */
export const weichtAb = (a: Anpassung | undefined, e: KolonnenEintrag) =>
  !!a && (a.from !== e.from || a.to !== e.to || a.pause !== e.pause || a.projekt !== '' || a.note.trim() !== '');

/** The overrides of the chosen people (only differing ones). */
export function ueberschreibungen(
  anpassungen: ReadonlyMap<string, Anpassung>,
  e: KolonnenEintrag,
  gewaehlt: readonly string[],
  projektName: (id: string) => string,
  werkstatt: string | null,
): Record<string, KolonnenUeberschreibung> {
  const out: Record<string, KolonnenUeberschreibung> = {};
  for (const id of gewaehlt) {
    const a = anpassungen.get(id);
    if (!weichtAb(a, e)) continue;
    const o: KolonnenUeberschreibung = { from: a!.from, to: a!.to, pauseMin: a!.pause };
    if (a!.note.trim()) o.note = a!.note.trim();
    if (a!.projekt === WERKSTATT_WAHL) Object.assign(o, { projectId: '', site: werkstatt ?? '' });
    else if (a!.projekt) Object.assign(o, { projectId: a!.projekt, site: projektName(a!.projekt) });
    out[id] = o;
  }
  return out;
}

/** The sheet to save: machines per entry; the split (booked only with a single entry) on the first. */
export const eingaben = (liste: readonly KolonnenEintrag[]): EintragEingabe[] =>
  liste.map((e, i) => ({
    projectId: e.projectId,
    site: e.site.trim(),
    from: e.from,
    to: e.to,
    pauseMin: e.pause,
    note: '',
    rapport: i === 0 && liste.length === 1 ? zumSpeichern(e.rapport, e) : null,
    machine_entries: e.maschinen,
  }));

/** "8h pro Person · 3 Mitarbeiter · 24h gesamt" */
export function summenZeile(
  liste: readonly KolonnenEintrag[],
  gewaehlt: string[],
  o: Record<string, KolonnenUeberschreibung>,
): string {
  if (liste.length === 1) {
    const e = liste[0]!;
    return calculateSummary(e.from, e.to, e.pause, gewaehlt, o).zeile;
  }
  const pro = liste.reduce((s, e) => s + Math.max(0, calcNetMinutes(e.from, e.to, e.pause)), 0);
  return `${formatHours(gewaehlt.length ? pro : 0)} pro Person · ${gewaehlt.length} Mitarbeiter · ${formatHours(pro * gewaehlt.length)} gesamt`;
}

/** Minutes of one person in the preview (their own times when adjusted). */
export function personMinuten(liste: readonly KolonnenEintrag[], o: KolonnenUeberschreibung | undefined): number {
  if (liste.length === 1 && o) {
    const e = liste[0]!;
    return Math.max(0, calcNetMinutes(o.from ?? e.from, o.to ?? e.to, o.pauseMin ?? e.pause));
  }
  return liste.reduce((s, e) => s + Math.max(0, calcNetMinutes(e.from, e.to, e.pause)), 0);
}
