// Drafts of long editors, kept on the device for seven days. Never fails towards the caller.
import { speicher, type Speicher } from '../data/local/speicher';

const PRAEFIX = 'brixel_draft:';
export const DRAFT_TAGE_MS = 7 * 24 * 60 * 60 * 1000;

interface Draft<T> {
  ts: number;
  data: T;
}

/** The stored draft when it is readable and younger than seven days. */
export function gueltigerDraft<T>(text: string | null, jetzt: number): Draft<T> | null {
  if (text === null) return null;
  try {
    const d = JSON.parse(text) as Draft<T>;
    if (typeof d?.ts !== 'number' || !('data' in d)) return null;
    return jetzt - d.ts > DRAFT_TAGE_MS ? null : d;
  } catch {
    return null;
  }
}

export async function saveDraft(key: string, data: unknown, s: Speicher = speicher, jetzt = Date.now()): Promise<void> {
  try {
    await s.setItem(PRAEFIX + key, JSON.stringify({ ts: jetzt, data }));
  } catch (e) {
    console.warn('[Draft] Speichern fehlgeschlagen:', key, e);
  }
}

export async function loadDraft<T>(key: string, s: Speicher = speicher, jetzt = Date.now()): Promise<Draft<T> | null> {
  try {
    const text = await s.getItem(PRAEFIX + key);
    const d = gueltigerDraft<T>(text, jetzt);
    if (!d && text !== null) await s.removeItem(PRAEFIX + key);
    return d;
  } catch {
    return null;
  }
}

export async function clearDraft(key: string, s: Speicher = speicher): Promise<void> {
  await s.removeItem(PRAEFIX + key).catch(() => undefined);
}

/** Removes every draft that is older than seven days or unreadable. */
export async function clearExpiredDrafts(s: Speicher = speicher, jetzt = Date.now()): Promise<void> {
  try {
    const keys = (await s.getAllKeys()).filter((k) => k.startsWith(PRAEFIX));
    const alt = (await s.multiGet(keys)).filter(([, v]) => !gueltigerDraft(v, jetzt)).map(([k]) => k);
    if (alt.length > 0) await s.multiRemove(alt);
  } catch (e) {
    console.warn('[Draft] Aufräumen fehlgeschlagen:', e);
  }
}
