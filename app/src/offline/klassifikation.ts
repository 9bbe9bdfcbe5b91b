// How a failed write is judged: no answer at all (wait for the network), refused for good
// (a conflict at once), or a passing failure of the server (try again after a pause).
import type { Antwort } from './typen';

const NETZ = ['network request failed', 'failed to fetch', 'networkerror', 'load failed', 'timeout', 'timed out',
  'aborted', 'econnreset', 'enotfound', 'socket'];
const DAUERHAFT = ['violates', 'permission', 'row-level security', 'not found', 'does not exist', 'invalid input syntax'];

const enthaelt = (message: string, teile: readonly string[]) => {
  const m = message.toLowerCase();
  return teile.some((t) => m.includes(t));
};

/** True when the message names a network failure. */
export const istNetzfehler = (message: string): boolean => enthaelt(message, NETZ);

/** True when the message names a refusal that a retry cannot change. */
export const istDauerfehler = (message: string): boolean => enthaelt(message, DAUERHAFT);

// Answers that a retry cannot change either, whatever their text says.
const DAUERHAFTE_STATUS = new Set([400, 403, 404, 409, 422]);

export type Ausgang = 'ok' | 'netz' | 'dauerhaft' | 'voruebergehend';

/**
 * Without an HTTP answer (status 0 or none) the network failed, and only then; a server's
 * statement or lock timeout is an answer and so counts as passing.
 */
export function bewerte(a: Antwort): Ausgang {
  if (!a.error) return 'ok';
  const message = a.error.message ?? '';
  if (!a.status) return a.status === 0 || istNetzfehler(message) ? 'netz' : 'voruebergehend';
  if (DAUERHAFTE_STATUS.has(a.status) || istDauerfehler(message)) return 'dauerhaft';
  return 'voruebergehend';
}

/** A replayed update that met no row did not happen: the row is gone or out of reach. */
export function ohneTrefferAlsFehler(action: string, a: Antwort): Antwort {
  if (action !== 'update' || a.error || !Array.isArray(a.data) || a.data.length > 0) return a;
  return { error: { message: 'Row not found' }, status: 404, data: a.data };
}

/** Pause after the n-th passing failure of an item: 500·4ⁿ ms. */
export const wartezeit = (n: number): number => 500 * 4 ** n;

/** Attempts before a passing failure becomes a conflict. */
export const VERSUCHE = 3;
