// Push messages to colleagues. The server decides who receives them and builds the texts
// under the sender's name; pushes sent along with other work never report failures to the
// user, the reminders say whether they went out.
import { supabase } from '../../data/backend/supabase';

interface Ergebnis {
  sent: number;
  noToken: number;
}

async function sende(kind: string, args: Record<string, unknown>): Promise<Ergebnis | null> {
  const { data, error } = await supabase.rpc('send_push', { p_kind: kind, ...args });
  if (error) {
    console.warn(`[Push] ${kind}:`, error.message);
    return null;
  }
  return data as Ergebnis;
}

const nebenbei = (kind: string, args: Record<string, unknown>) => void sende(kind, args);

/** "Stunden gestempelt" to the crew. */
export const sendKolonnePush = (userIds: string[], site: string, hours: number) =>
  nebenbei('kolonne', { p_user_ids: userIds, p_site: site, p_hours: hours });

/** "Stunden eingetragen" (action "created") or "Stunden bearbeitet" to the person; date as YYYY-MM-DD. */
export const sendStundenPush = (userId: string, action: string, date: string, site: string) =>
  nebenbei('stunden', { p_user_id: userId, p_action: action, p_date: date, p_site: site });

export async function sendReminderPush(userId: string, text: string): Promise<{ ok: true } | { ok: false; reason: 'no_token' | 'error' }> {
  const result = await sende('reminder', { p_user_ids: [userId], p_text: text });
  if (!result) return { ok: false, reason: 'error' };
  return result.sent > 0 ? { ok: true } : { ok: false, reason: 'no_token' };
}

/** The reminder to several people: how many could be reached and how many have no device;
 * null when it was not sent at all (refused or no connection). */
export async function sendReminderPushMulti(userIds: string[], text: string): Promise<Ergebnis | null> {
  return sende('reminder', { p_user_ids: [...new Set(userIds)], p_text: text });
}

/** "Wareneingang" to the project's creator. */
export const sendWareneingangPush = (projectId: string, supplier: string, positions: number) =>
  nebenbei('wareneingang', { p_project_id: projectId, p_supplier: supplier, p_positions: positions });

/** "Beanstandung bei Wareneingang" to the admins. */
export const sendBeanstandungPush = (supplier: string, articleNames: string[]) =>
  nebenbei('beanstandung', { p_supplier: supplier, p_articles: articleNames });

/** "Neuer Abwesenheitsantrag" to the admins and poliers, for the caller's open request. */
export const sendAbsenceRequestPush = (absenceId: string) => nebenbei('absence_request', { p_absence_id: absenceId });

/** "Antrag genehmigt" / "Antrag abgelehnt" to the requester, as the absence was decided. */
export const sendAbsenceDecisionPush = (absenceId: string) => nebenbei('absence_decision', { p_absence_id: absenceId });
