// The time store's writes as the offline queue carries them. Every write names the day sheet it
// touches, so a later write of that day never lands before an earlier one.
import type { NeueMutation } from '../../../offline/typen';
import { zeilenSchluessel } from '../../../offline/zeilen';
import { pauseZahl } from './tage';
import type { KolonnenUeberschreibung } from './typen';

/** The key of one person's sheet of one date. */
export const tagZeile = (person: string, datum: string) => zeilenSchluessel('time_entries', { date: datum, user_id: person });

export const tagSpeichern = (datum: string, ms: number, person: string, eintraege: Record<string, unknown>[]): NeueMutation => ({
  id: `ins_${datum}_${ms}`,
  description: `Stunden gespeichert für ${datum}`,
  action: 'rpc',
  table: 'save_day',
  rpcParams: { p_date: datum, p_entries: eintraege },
  rows: [tagZeile(person, datum)],
});

/** The crew procedure's parameters; overrides keep only the fields they set. */
function kolonnenParameter(
  datum: string,
  eintraege: Record<string, unknown>[],
  userIds: string[],
  overrides: Record<string, KolonnenUeberschreibung>,
  skipExisting: boolean,
): Record<string, unknown> {
  const p_overrides: Record<string, Record<string, unknown>> = {};
  for (const [user, o] of Object.entries(overrides)) {
    const s: Record<string, unknown> = {};
    if (o.projectId !== undefined) s.project_id = o.projectId || null;
    if (o.from) s.from_time = o.from;
    if (o.to) s.to_time = o.to;
    if (o.pauseMin !== undefined && o.pauseMin !== '') s.pause_min = pauseZahl(o.pauseMin);
    if (o.note !== undefined) s.note = o.note;
    if (o.taetigkeit !== undefined) s.taetigkeit = o.taetigkeit;
    if (o.site !== undefined) s.site = o.site;
    if (Object.keys(s).length > 0) p_overrides[user] = s;
  }
  return { p_date: datum, p_entries: eintraege, p_user_ids: userIds, p_overrides, p_skip_existing: skipExisting };
}

export const kolonneSpeichern = (
  datum: string,
  ms: number,
  eintraege: Record<string, unknown>[],
  userIds: string[],
  overrides: Record<string, KolonnenUeberschreibung>,
  skipExisting: boolean,
): NeueMutation => ({
  id: `kolonne_${datum}_${ms}`,
  description: `Kolonne gestempelt für ${datum}`,
  action: 'rpc',
  table: 'save_day_for_users',
  rpcParams: kolonnenParameter(datum, eintraege, userIds, overrides, skipExisting),
  rows: userIds.map((u) => tagZeile(u, datum)),
});

export const eintragHinzufuegen = (datum: string, ms: number, zeile: Record<string, unknown> & { user_id: string }): NeueMutation => ({
  id: `ins_add_${datum}_${ms}`,
  description: `Stunden eingetragen für ${datum}`,
  action: 'insert',
  table: 'time_entries',
  data: zeile,
  rows: [tagZeile(zeile.user_id, datum)],
});

/** Several entries added to one person's day in one insert (all or none). */
export const eintraegeHinzufuegen = (datum: string, ms: number, person: string, zeilen: Record<string, unknown>[]): NeueMutation => ({
  id: `ins_add_${datum}_${ms}`,
  description: `Stunden eingetragen für ${datum}`,
  action: 'insert',
  table: 'time_entries',
  data: zeilen,
  rows: [tagZeile(person, datum)],
});

/** `tage`: the day keys the entry leaves and reaches (a move names both). */
export const eintragAendern = (id: string, ms: number, spalten: Record<string, unknown>, tage: string[]): NeueMutation => ({
  id: `edit_entry_${id}_${ms}`,
  description: 'Stundeneintrag geändert',
  action: 'update',
  table: 'time_entries',
  data: spalten,
  match: { id },
  rows: tage,
});

export const eintragLoeschen = (id: string, datum: string | undefined, tage: string[]): NeueMutation => ({
  id: `del_entry_${id}`,
  description: `Stundeneintrag gelöscht${datum ? ` (${datum})` : ''}`,
  action: 'update',
  table: 'time_entries',
  data: { deleted_at: new Date().toISOString() },
  match: { id },
  rows: tage,
});

export const eintragWiederherstellen = (id: string, ms: number, tage: string[]): NeueMutation => ({
  id: `restore_entry_${id}_${ms}`,
  description: 'Stundeneintrag wiederhergestellt',
  action: 'rpc',
  table: 'restore_trash_item',
  rpcParams: { p_type: 'time_entry', p_id: id },
  rows: [zeilenSchluessel('time_entries', { id }), ...tage],
});

/** A change row of an entry; it carries its own id so a replay writes it once. */
export const aenderungProtokollieren = (zeile: Record<string, unknown> & { id: string }, tage: string[]): NeueMutation => ({
  id: `log_entry_${String(zeile.entry_id)}_${zeile.id}`,
  description: 'Änderung des Stundeneintrags protokolliert',
  action: 'insert',
  table: 'time_entry_changes',
  data: zeile,
  rows: tage,
});
