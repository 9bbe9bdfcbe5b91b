// The result box "Ergebnis": totals of the listed rows and the four breakdowns with shares.
import { formatHours } from '../../../core/timecalc';
import { istWerkstatt } from '../gemeinsam/orte';
import { ortText, type ListenEintrag, type Werkstatt } from './eintrag';
import type { ListenTagZeilen } from './listenFilter';

export interface Aufteilung {
  key: string;
  label: string;
  minuten: number;
  /** "42%"; null in the per-person breakdown. */
  anteil: string | null;
  farbe?: string;
  /** Per person: " Tag" / " Tage" count. */
  tage?: number;
}

export interface Ergebnis {
  gesamt: number;
  eintraege: number;
  tage: number;
  zeile: string[];
  nachMitarbeiter: Aufteilung[];
  nachProjekt: Aufteilung[];
  nachRapport: Aufteilung[];
  nachTaetigkeit: Aufteilung[];
}

export const tageText = (n: number) => `${n} ${n === 1 ? 'Tag' : 'Tage'}`;

class Summen {
  private readonly m = new Map<string, Aufteilung & { tageSet?: Set<string> }>();
  add(key: string, label: string, minuten: number, extra: { farbe?: string; datum?: string } = {}) {
    const a = this.m.get(key) ?? { key, label, minuten: 0, anteil: null, farbe: extra.farbe };
    a.minuten += minuten;
    if (extra.datum) (a.tageSet ??= new Set()).add(extra.datum);
    this.m.set(key, a);
  }
  liste(gesamt: number | null): Aufteilung[] {
    return [...this.m.values()]
      .sort((a, b) => b.minuten - a.minuten)
      .map(({ tageSet, ...a }) => ({
        ...a,
        anteil: gesamt === null ? null : `${gesamt > 0 ? Math.round((a.minuten / gesamt) * 100) : 0}%`,
        ...(tageSet ? { tage: tageSet.size } : {}),
      }));
  }
}

export interface ErgebnisUmfeld {
  werkstatt: Werkstatt;
  team: boolean;
  projektName: (id: string) => string | undefined;
  personName: (e: ListenEintrag) => string;
}

function projektSchluessel(e: ListenEintrag, u: ErgebnisUmfeld): [string, string] {
  if (istWerkstatt(e, u.werkstatt)) return ['w:', e.site];
  if (e.projectId) return [`p:${e.projectId}`, u.projektName(e.projectId) || ortText(e) || 'Projekt'];
  if (ortText(e)) return [`f:${ortText(e)}`, ortText(e)];
  return ['ohne', 'Ohne Zuordnung'];
}

/** Null without rows (the box is not shown). */
export function ergebnis(tage: readonly ListenTagZeilen[], u: ErgebnisUmfeld): Ergebnis | null {
  const zeilen = tage.flatMap((t) => t.zeilen.map((z) => ({ ...z, datum: t.datum })));
  if (!zeilen.length) return null;
  const gesamt = zeilen.reduce((s, z) => s + z.netto, 0);
  const anzahlTage = new Set(zeilen.map((z) => z.datum)).size;
  const personen = new Summen();
  const projekte = new Summen();
  const rapport = new Summen();
  const taetigkeit = new Summen();
  for (const { eintrag: e, netto, datum } of zeilen) {
    if (u.team) personen.add(e.userId, u.personName(e), netto, { datum });
    projekte.add(...projektSchluessel(e, u), netto);
    for (const r of e.rapport ?? []) {
      if (r.minutes > 0) rapport.add(r.categoryId, r.categoryName, r.minutes, { farbe: r.categoryColor });
    }
    const t = (e.taetigkeit ?? '').trim();
    if (t) taetigkeit.add(t, t, netto);
  }
  return {
    gesamt,
    eintraege: zeilen.length,
    tage: anzahlTage,
    zeile: [
      `${formatHours(gesamt)} gesamt`,
      `·  ${zeilen.length} Einträge`,
      `·  ${tageText(anzahlTage)}`,
      `·  Ø ${formatHours(Math.round(gesamt / anzahlTage))}/Tag`,
    ],
    nachMitarbeiter: personen.liste(null),
    nachProjekt: projekte.liste(gesamt),
    nachRapport: rapport.liste(gesamt),
    nachTaetigkeit: taetigkeit.liste(gesamt),
  };
}
