// The stamp clock's device state of one user: loading (with the carry-over of a stamp that
// ran past midnight), stamping in and out, and the day lists. Reads that fail are reported in
// `fehler`; the list or stamp behind them is then never written.
import { recomputePauses } from '../../../core/stamp';
import { toDateStr } from '../../../core/calendar';
import type { Speicher } from '../../../data/local/speicher';
import { gespeicherteTage, leseAktiv, leseTag, schreibeAktiv, schreibeTag } from './ablage';
import { ausstempeln, uebertrag, type Stempel, type TagesStempel } from './stempel';

export interface TagesListe {
  datum: string;
  stempel: Stempel[];
}

export interface Zustand {
  aktiv: Stempel | null;
  /** the running stamp could not be read: stamping is blocked until it is discarded */
  aktivUnlesbar: boolean;
  heute: Stempel[];
  /** unconfirmed lists of earlier days, oldest first */
  offen: TagesListe[];
  fehler: string[];
}

/** Appends finished stamps to their days' lists with the pauses recomputed; throws when a list cannot be read. */
export async function fuegeHinzu(sp: Speicher, user: string, teile: readonly TagesStempel[], pausenSchritt: number): Promise<void> {
  for (const datum of [...new Set(teile.map((t) => t.datum))]) {
    const alt = await leseTag(sp, user, datum);
    if (alt.fehler !== null) throw new Error(alt.fehler);
    const neu = teile.filter((t) => t.datum === datum).map((t) => t.stempel);
    await schreibeTag(sp, user, datum, recomputePauses([...alt.wert, ...neu], pausenSchritt));
  }
}

export async function ladeZustand(sp: Speicher, user: string, jetzt: Date, pausenSchritt: number): Promise<Zustand> {
  const fehler: string[] = [];
  const a = await leseAktiv(sp, user);
  let aktiv = a.wert;
  if (a.fehler !== null) fehler.push(a.fehler);
  else if (aktiv) {
    const { fertig, laufend } = uebertrag(aktiv, jetzt, pausenSchritt);
    if (fertig.length > 0) {
      try {
        await fuegeHinzu(sp, user, fertig, pausenSchritt);
        await schreibeAktiv(sp, user, laufend);
        aktiv = laufend;
      } catch (e) {
        fehler.push(e instanceof Error ? e.message : String(e));
      }
    }
  }
  const heuteDatum = toDateStr(jetzt);
  let heute: Stempel[] = [];
  const offen: TagesListe[] = [];
  for (const datum of await gespeicherteTage(sp, user)) {
    const t = await leseTag(sp, user, datum);
    if (t.fehler !== null) fehler.push(t.fehler);
    else if (datum === heuteDatum) heute = t.wert;
    else if (datum < heuteDatum && t.wert.length > 0) offen.push({ datum, stempel: t.wert });
  }
  return { aktiv, aktivUnlesbar: a.fehler !== null, heute, offen, fehler };
}

/** Stops the running stamp and files it (split at midnight) into its days' lists. */
export async function stempleAus(
  sp: Speicher,
  user: string,
  aktiv: Stempel,
  jetzt: Date,
  schritt: number,
  pausenSchritt: number,
): Promise<TagesStempel[]> {
  const teile = ausstempeln(aktiv, jetzt, schritt, pausenSchritt);
  await fuegeHinzu(sp, user, teile, pausenSchritt);
  await schreibeAktiv(sp, user, null);
  return teile;
}
