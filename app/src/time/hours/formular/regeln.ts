// Rules of the day form around the core's: the sheet's rows, a new row on top, the preview.
import { duplikatText, lueckenText, naechsteZeiten, tagessummeWarnung } from '../../../core/hours';
import { calcNetMinutes } from '../../../core/timecalc';
import type { Vorgaben } from '../gemeinsam/orte';
import { zumSpeichern } from '../gemeinsam/rapport';
import type { Eintrag, EintragEingabe, MaschinenEintrag, RapportTeil } from '../store';

/** One row of the form; `id` is the stored entry's id, `key` only the form's. */
export interface FormZeile {
  key: string;
  id?: string;
  projectId: string | null;
  site: string;
  from: string;
  to: string;
  pause: string;
  note: string;
  taetigkeit: string;
  categoryId: string | null;
  rapport: RapportTeil[];
  maschinen: MaschinenEintrag[];
}

let naechsterKey = 0;
const key = () => `z${++naechsterKey}`;

export const leereZeile = (v: Vorgaben, ort?: { projectId: string | null; site: string }): FormZeile => ({
  key: key(),
  projectId: ort?.projectId ?? null,
  site: ort?.site ?? '',
  from: v.start,
  to: v.ende,
  pause: String(v.pause),
  note: '',
  taetigkeit: '',
  categoryId: null,
  rapport: [],
  maschinen: [],
});

export const zeilenAus = (eintraege: readonly Eintrag[]): FormZeile[] =>
  eintraege.map((e) => ({
    key: key(),
    id: e.id,
    projectId: e.projectId,
    site: e.site,
    from: e.from,
    to: e.to,
    pause: e.pauseMin,
    note: e.note,
    taetigkeit: e.taetigkeit,
    categoryId: e.categoryId,
    rapport: e.rapport ?? [],
    maschinen: e.machine_entries ?? [],
  }));

/** "Projekt hinzufügen": a row on top, from the end of the top row; outside edit mode with
 * the site text (not the project) of the bottom-most row that has one. */
export function zeileDazu(zeilen: readonly FormZeile[], v: Vorgaben, bearbeiten: boolean): FormZeile[] {
  const t = naechsteZeiten(zeilen[0]?.to ?? '', v.start, v.ende, v.pause);
  const mitOrt = [...zeilen].reverse().find((z) => z.site.trim() !== '');
  const neu: FormZeile = {
    ...leereZeile(v),
    from: t.from,
    to: t.to,
    pause: String(t.pauseMin),
    site: !bearbeiten && mitOrt ? mitOrt.site : '',
  };
  return [neu, ...zeilen];
}

export const eingabeAus = (z: FormZeile): EintragEingabe => ({
  id: z.id,
  projectId: z.projectId,
  site: z.site.trim(),
  from: z.from,
  to: z.to,
  pauseMin: z.pause,
  note: z.note,
  taetigkeit: z.taetigkeit,
  categoryId: z.categoryId,
  rapport: zumSpeichern(z.rapport, z),
  machine_entries: z.maschinen,
});

const formEintrag = (z: { from: string; to: string; pause: string; site: string }) => ({
  from: z.from,
  to: z.to,
  pause: z.pause,
  site: z.site.trim(),
});

export interface Vorschau {
  summe: number;
  warnung: string | null;
  duplikat: string | null;
  luecken: string | null;
  ohneProjekt: string[];
}

/** What the preview shows; `live` are the stored entries of the date (checked outside edit mode). */
export function vorschau(zeilen: readonly FormZeile[], live: readonly Eintrag[], bearbeiten: boolean): Vorschau {
  const summe = zeilen.reduce((s, z) => s + Math.max(0, calcNetMinutes(z.from, z.to, z.pause)), 0);
  return {
    summe,
    warnung: tagessummeWarnung(summe),
    duplikat: bearbeiten
      ? null
      : duplikatText(zeilen.map(formEintrag), live.map((e) => formEintrag({ ...e, pause: e.pauseMin }))),
    luecken: lueckenText(zeilen.map(formEintrag)),
    ohneProjekt: zeilen.filter((z) => !z.projectId).map((z) => z.key),
  };
}
