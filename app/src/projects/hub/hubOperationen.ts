// The hub's writes over whole projects: duplicating and the bulk status and folder changes.
// The server does each in one procedure and answers per project what it refused.
import { bulkErgebnis, duplikatText, HUB_TEXTE } from '../../core/projecthub';
import { meldeFehler } from '../../data/backend/fehler';
import { supabase } from '../../data/backend/supabase';
import { Alert } from '../../frame/dialog/meldung';
import { uid } from '../store/uid';

interface BulkAntwort {
  changed: string[];
  refused: { id: string; message: string }[];
}

/** The copy's id, or null when the server refused it (reported). */
export async function dupliziere(project: { id: string; name: string }, neuLaden: () => Promise<void>): Promise<string | null> {
  const id = uid();
  const { error } = await supabase.rpc('duplicate_project', { p_project_id: project.id, p_new_id: id });
  if (meldeFehler(error, 'Das Duplizieren')) return null;
  await neuLaden();
  Alert.alert(HUB_TEXTE.DUPLIZIERT_TITEL, duplikatText(project.name));
  return id;
}

async function sammelAenderung(
  ordner: boolean,
  ids: readonly string[],
  aufruf: PromiseLike<{ data: unknown; error: { message: string } | null }>,
  neuLaden: () => Promise<void>,
): Promise<void> {
  const { data, error } = await aufruf;
  if (!meldeFehler(error, ordner ? 'Das Verschieben' : 'Die Statusänderung')) {
    const meldung = bulkErgebnis(ordner, ids.length, (data as BulkAntwort).refused.map((r) => r.message));
    if (meldung) Alert.alert(meldung.title, meldung.text);
  }
  await neuLaden();
}

/**
 * Every status change of the hub (kanban, selection) goes through here, so a card moved to
 * "abgeschlossen" meets the same checks as a selection.
 */
export const aendereStatus = (ids: readonly string[], status: string, neuLaden: () => Promise<void>) =>
  sammelAenderung(false, ids, supabase.rpc('bulk_set_project_status', { p_project_ids: ids, p_status: status }), neuLaden);

/** Into `folderId`, or out of every folder with null. */
export const verschiebe = (ids: readonly string[], folderId: string | null, neuLaden: () => Promise<void>) =>
  sammelAenderung(true, ids, supabase.rpc('bulk_move_projects', { p_project_ids: ids, p_folder_id: folderId }), neuLaden);
