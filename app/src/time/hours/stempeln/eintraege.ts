// Reviewed stamps become time entries: rounded times, booked pause, the review's choices and
// the site-report split; and the duplicate check against the day's stored entries.
import { duplikatText } from '../../../core/hours';
import { entryEnd, reportSplit, stampNetMinutes } from '../../../core/stamp';
import type { Eintrag, EintragEingabe, MaschinenEintrag, RapportTeil } from '../store';
import type { Stempel } from './stempel';

export interface RapportKategorie {
  id: string;
  name: string;
  color: string | null;
}

export interface PruefWahl {
  kategorieId: string | null;
  maschinen: MaschinenEintrag[];
}

function rapportAus(st: Stempel, kategorien: readonly RapportKategorie[]): RapportTeil[] | null {
  const gewaehlt = (st.rapportKategorien ?? [])
    .map((id) => kategorien.find((k) => k.id === id))
    .filter((k): k is RapportKategorie => !!k);
  if (gewaehlt.length === 0) return null;
  const minuten = reportSplit(stampNetMinutes(st) ?? 0, gewaehlt.length);
  return gewaehlt.map((k, i) => ({ categoryId: k.id, categoryName: k.name, categoryColor: k.color ?? '', minutes: minuten[i] ?? 0 }));
}

export function eintraegeAus(stempel: readonly Stempel[], wahl: PruefWahl, kategorien: readonly RapportKategorie[]): EintragEingabe[] {
  return stempel.map((st) => ({
    site: st.site,
    projectId: st.projectId ?? null,
    from: st.roundedFrom,
    to: entryEnd(st),
    pauseMin: st.pauseMin,
    note: st.note ?? '',
    taetigkeit: st.taetigkeit ?? '',
    categoryId: wahl.kategorieId,
    machine_entries: wahl.maschinen.length > 0 ? wahl.maschinen : null,
    rapport: rapportAus(st, kategorien),
  }));
}

/** "Eintrag existiert bereits (…)" when an entry repeats a stored entry of the day, else null. */
export const doppelt = (neu: readonly EintragEingabe[], gespeichert: readonly Eintrag[]): string | null =>
  duplikatText(
    neu.map((e) => ({ from: e.from, to: e.to, pause: e.pauseMin, site: e.site })),
    gespeichert.map((e) => ({ from: e.from, to: e.to, pause: e.pauseMin, site: e.site })),
  );
