// How a failed write of the project store reaches the user: the save-failure report with the
// server's message, or, when the server did not answer and the write could not be queued, that
// nothing was saved.
import { meldeFehler, type BackendFehler } from '../../data/backend/fehler';
import { istNetzwerkFehler } from '../../data/backend/netz';
import type { Mutation } from './mutationen';

export const KEINE_VERBINDUNG =
  'Keine Verbindung zum Server. Die Änderung wurde nicht gespeichert — versuche es noch einmal, sobald du wieder online bist.';
export const KEINE_BERECHTIGUNG = 'Dazu fehlt dir die Berechtigung, oder das Projekt gibt es nicht mehr.';

export interface Antwort {
  error: BackendFehler | null;
  status?: number;
  data?: unknown;
}

/** An answer's failure; an update or delete that touched no row counts as refused. */
export function fehlerAus(a: Antwort, zeilenErwartet = false): Antwort['error'] {
  if (a.error) return istNetzwerkFehler(a.error, a.status) ? { message: KEINE_VERBINDUNG } : a.error;
  if (zeilenErwartet && Array.isArray(a.data) && a.data.length === 0) return { message: KEINE_BERECHTIGUNG };
  return null;
}

/** Reports a failed write; true when it failed. Lost offline writes are named in the log. */
export function meldeSchreibFehler(a: Antwort, label: string, mutationen: readonly Mutation[] = [], zeilenErwartet = false): boolean {
  const fehler = fehlerAus(a, zeilenErwartet);
  if (!fehler) return false;
  if (fehler.message === KEINE_VERBINDUNG)
    for (const m of mutationen) console.warn('[Queue] Nicht eingereiht (keine Verbindung):', m.id, m.description);
  return meldeFehler(fehler, label);
}
