// The stamps on the device, per user: the running stamp and the finished stamps of each day
// until they are confirmed. A value that cannot be read is reported, never taken as empty,
// so the next write cannot overwrite it unnoticed.
import type { Speicher } from '../../../data/local/speicher';
import type { Stempel } from './stempel';

export type Gelesen<T> = { wert: T; fehler: null } | { wert: null; fehler: string };

const AKTIV = 'brixel_active_stamp_';
const TAG = 'brixel_stamps_';
const aktivSchluessel = (user: string) => `${AKTIV}${user}`;
const tagPrefix = (user: string) => `${TAG}${user}_`;
const tagSchluessel = (user: string, datum: string) => `${tagPrefix(user)}${datum}`;

const istStempel = (v: unknown): v is Stempel => {
  const s = v as Stempel | null;
  return typeof s === 'object' && s !== null && typeof s.id === 'string' && typeof s.startTime === 'string' && typeof s.roundedFrom === 'string';
};

const text = (e: unknown) => (e instanceof Error ? e.message : String(e));

async function lese<T>(
  speicher: Speicher,
  schluessel: string,
  leer: T,
  passt: (v: unknown) => v is T,
  was: string,
  mehrere = false,
): Promise<Gelesen<T>> {
  let roh: string | null;
  try {
    roh = await speicher.getItem(schluessel);
  } catch (e) {
    return { wert: null, fehler: `${was} ${mehrere ? 'konnten' : 'konnte'} nicht gelesen werden: ${text(e)}` };
  }
  if (roh === null) return { wert: leer, fehler: null };
  try {
    const v: unknown = JSON.parse(roh);
    if (passt(v)) return { wert: v, fehler: null };
  } catch {
    // reported below
  }
  return { wert: null, fehler: `${was} ${mehrere ? 'sind' : 'ist'} auf diesem Gerät beschädigt gespeichert.` };
}

export const leseAktiv = (speicher: Speicher, user: string) =>
  lese<Stempel | null>(speicher, aktivSchluessel(user), null, (v): v is Stempel | null => istStempel(v), 'Der laufende Stempel');

export const leseTag = (speicher: Speicher, user: string, datum: string) =>
  lese<Stempel[]>(speicher, tagSchluessel(user, datum), [], (v): v is Stempel[] => Array.isArray(v) && v.every(istStempel), `Die Stempel vom ${datum}`, true);

export async function schreibeAktiv(speicher: Speicher, user: string, st: Stempel | null): Promise<void> {
  await (st ? speicher.setItem(aktivSchluessel(user), JSON.stringify(st)) : speicher.removeItem(aktivSchluessel(user)));
}

/** Stores a day's list; an empty list removes it. */
export async function schreibeTag(speicher: Speicher, user: string, datum: string, liste: readonly Stempel[]): Promise<void> {
  await (liste.length > 0
    ? speicher.setItem(tagSchluessel(user, datum), JSON.stringify(liste))
    : speicher.removeItem(tagSchluessel(user, datum)));
}

/** The dates of the user's stored day lists, oldest first. */
export async function gespeicherteTage(speicher: Speicher, user: string): Promise<string[]> {
  const prefix = tagPrefix(user);
  return (await speicher.getAllKeys())
    .filter((k) => k.startsWith(prefix) && /^\d{4}-\d{2}-\d{2}$/.test(k.slice(prefix.length)))
    .map((k) => k.slice(prefix.length))
    .sort();
}
