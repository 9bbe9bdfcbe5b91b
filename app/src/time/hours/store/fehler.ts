// The time store's failure dialog for writes the server refused. A write without an answer waits
// in the offline queue; only when queueing failed too does it land here, named in the log.
import { Alert } from '../../../frame/dialog/meldung';
import { istNetzwerkFehler } from '../../../data/backend/netz';
import type { NeueMutation } from '../../../offline/typen';

export const KEINE_VERBINDUNG =
  'Keine Verbindung zum Server. Die Stunden wurden nicht gespeichert — versuche es noch einmal, sobald du wieder online bist.';

export interface Antwort {
  error: { message: string; code?: string } | null;
  status?: number;
}

/** The failure's text, or null when the write went through. */
export function fehlerText(a: Antwort): string | null {
  if (!a.error) return null;
  return istNetzwerkFehler(a.error, a.status) ? KEINE_VERBINDUNG : a.error.message;
}

/** Logs and shows a failed write; returns its text, or null when it went through. */
export function meldeStundenFehler(a: Antwort, label: string, mutationen: readonly NeueMutation[] = []): string | null {
  const text = fehlerText(a);
  if (text === null) return null;
  if (text === KEINE_VERBINDUNG)
    for (const m of mutationen) console.warn('[Queue] Nicht eingereiht (keine Verbindung):', m.id, m.description);
  console.error(`[Stunden] ${label} fehlgeschlagen:`, text);
  Alert.alert('Nicht gespeichert', `${label} ist fehlgeschlagen: ${text}`);
  return text;
}
