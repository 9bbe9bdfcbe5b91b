// The mutation queue of the signed-in user: stores hand their writes to `schreibe` (or queue
// them with `enqueueMutation`), the sync driver replays with `processMutationQueue`.
import { SpeicherAblage, type Ablage } from './ablage';
import { IdbAblage, oeffneDb } from './ablageIdb';
import { spieleAb, type Ergebnis } from './abspielen';
import { ausfuehren } from './ausfuehren';
import { alsEinziger } from './fuehrung';
import { bewerte, ohneTrefferAlsFehler } from './klassifikation';
import { isOnline } from './netzstatus';
import type { Antwort, Conflict, NeueMutation, QueuedMutation } from './typen';
import { ueberschneiden, zeilenVon } from './zeilen';

let ablageVersprechen: Promise<IdbAblage | SpeicherAblage> | null = null;

function ablage(): Promise<IdbAblage | SpeicherAblage> {
  ablageVersprechen ??= (typeof indexedDB === 'undefined' ? Promise.reject(new Error('IndexedDB fehlt')) : oeffneDb())
    .then((db) => new IdbAblage(db))
    .catch((e) => {
      console.error('[Queue] Offline-Speicher nicht verfügbar, Änderungen bleiben nur bis zum Neuladen:', e);
      return new SpeicherAblage();
    });
  return ablageVersprechen;
}

/** Tests use their own storage. */
export function setzeAblage(a: Ablage | null): void {
  ablageVersprechen = a ? Promise.resolve(a as IdbAblage | SpeicherAblage) : null;
}

type Horcher = (user: string) => void;
const einreihungsHorcher = new Set<(user: string, laenge: number) => void>();
const aenderungsHorcher = new Set<Horcher>();
const kanal = typeof BroadcastChannel === 'undefined' ? null : new BroadcastChannel('brixel_queue');
kanal?.addEventListener('message', (e: MessageEvent<{ user?: string }>) => {
  if (typeof e.data?.user === 'string') for (const h of aenderungsHorcher) h(e.data.user);
});

// Tells this window's listeners and every other window that the user's queue or log changed.
function geaendert(user: string): void {
  for (const h of aenderungsHorcher) h(user);
  kanal?.postMessage({ user });
}

/** Listens for changes of queue or log from any window; returns the unregistration. */
export function beiAenderung(h: Horcher): () => void {
  aenderungsHorcher.add(h);
  return () => aenderungsHorcher.delete(h);
}

/** Listens for new entries of this window; returns the unregistration. */
export function beiEinreihung(h: (user: string, laenge: number) => void): () => void {
  einreihungsHorcher.add(h);
  return () => einreihungsHorcher.delete(h);
}

export async function enqueueMutation(user: string, m: NeueMutation, jetzt = Date.now()): Promise<void> {
  const a = await ablage();
  await a.anhaengen(user, { ...m, retryCount: 0, createdAt: jetzt });
  const laenge = (await a.queue(user)).length;
  for (const h of einreihungsHorcher) {
    try {
      h(user, laenge);
    } catch (e) {
      console.error('[mutationQueue] Horcher fehlgeschlagen:', e);
    }
  }
  geaendert(user);
}

export const peekQueue = async (user: string): Promise<QueuedMutation[]> =>
  (await (await ablage()).queue(user)).map((e) => e.mutation);
export const getQueueLength = async (user: string) => (await (await ablage()).queue(user)).length;
export const getConflicts = async (user: string): Promise<Conflict[]> =>
  (await (await ablage()).konflikte(user)).map((k) => k.conflict);
export const getConflictCount = async (user: string) => (await (await ablage()).konflikte(user)).length;

const aendernd =
  <A extends unknown[], R>(f: (a: Ablage, user: string, ...rest: A) => Promise<R>) =>
  async (user: string, ...rest: A): Promise<R> => {
    const r = await f(await ablage(), user, ...rest);
    geaendert(user);
    return r;
  };

/** Moves the chosen conflicts (all without a list) back into the queue; answers how many. */
export const wiederholeKonflikte = aendernd((a, user, ids?: readonly string[]) => a.zurueckInQueue(user, ids ?? null));
export const verwerfeKonflikt = aendernd((a, user, id: string) => a.verwerfe(user, id));
export const clearConflicts = aendernd((a, user) => a.leereKonflikte(user));
export const clearQueue = aendernd((a, user) => a.leereQueue(user));

/**
 * True when a conflict's rows were written since its data was taken, or a later write of them
 * is queued: retrying it would overwrite that.
 */
export async function istUeberholt(user: string, c: Conflict): Promise<boolean> {
  const a = await ablage();
  const zeilen = zeilenVon(c.mutation);
  if (zeilen.length === 0) return false;
  if ((await a.geschrieben(user, zeilen)) > c.mutation.createdAt) return true;
  const set = new Set(zeilen);
  return (await a.queue(user)).some((e) => e.mutation.createdAt > c.mutation.createdAt && ueberschneiden(zeilenVon(e.mutation), set));
}

let laeuft: Promise<Ergebnis> | null = null;
const FERTIG: Ergebnis = { processed: 0, failed: 0 };
const fensterId = typeof crypto !== 'undefined' && 'randomUUID' in crypto ? crypto.randomUUID() : String(Math.random());

/** True while this window replays. */
export const replayLaeuft = () => laeuft !== null;

/**
 * Replays the user's queue, once at a time in this window and across windows; `darfWeiter`
 * is asked before every item (online, still this user's session).
 */
export async function processMutationQueue(user: string, darfWeiter: () => boolean): Promise<Ergebnis> {
  if (laeuft || !darfWeiter()) return FERTIG;
  laeuft = (async () => {
    const a = await ablage();
    if ((await a.queue(user)).length === 0) return FERTIG;
    const locks = typeof navigator !== 'undefined' ? (navigator as { locks?: Parameters<typeof alsEinziger>[2] }).locks : undefined;
    const r = await alsEinziger(
      `brixel_queue_replay:${user}`,
      () =>
        spieleAb(
          {
            ablage: a,
            ausfuehren: async (m) => ohneTrefferAlsFehler(m.action, await ausfuehren(m)),
            darfWeiter,
            warte: (ms) => new Promise((ok) => setTimeout(ok, ms)),
            jetzt: Date.now,
          },
          user,
        ),
      locks,
      async () => (a instanceof IdbAblage ? a : nieGeteilt),
      fensterId,
    );
    return r ?? FERTIG;
  })().finally(() => {
    laeuft = null;
  });
  const r = await laeuft;
  if (r.processed + r.failed > 0) geaendert(user);
  return r;
}

// Storage in memory is this window's alone, so its lease is always free.
const nieGeteilt = { nimm: async () => true, gibFrei: async () => undefined };

export interface Schreibergebnis extends Antwort {
  /** The write waits in the queue; the caller goes on as if it had been saved. */
  eingereiht?: boolean;
}

/**
 * A store's write: sent at once, or queued when the device is offline, the server cannot be
 * reached, or an earlier write of the same row still waits in the queue.
 */
export async function schreibe(user: string, m: NeueMutation): Promise<Schreibergebnis> {
  const zeilen = new Set(zeilenVon({ ...m, retryCount: 0, createdAt: 0 }));
  const einreihen = async (sonst: Antwort): Promise<Schreibergebnis> => {
    try {
      await enqueueMutation(user, m);
      return { error: null, data: null, eingereiht: true };
    } catch (e) {
      console.error('[Queue] Einreihen fehlgeschlagen:', m.description, e);
      return sonst;
    }
  };
  const offline: Antwort = { error: { message: 'Failed to fetch' }, status: 0 };
  if (!isOnline()) return einreihen(offline);
  try {
    const wartend = (await (await ablage()).queue(user)).some((e) => ueberschneiden(zeilenVon(e.mutation), zeilen));
    if (wartend) return einreihen(offline);
  } catch (e) {
    console.error('[Queue] Warteschlange nicht lesbar:', e);
  }
  let a: Antwort;
  try {
    a = await ausfuehren({ ...m, retryCount: 0, createdAt: Date.now() });
  } catch (e) {
    a = { error: { message: e instanceof Error ? e.message : String(e) } };
  }
  if (bewerte(a) === 'netz') return einreihen(a);
  if (!a.error) await (await ablage()).merkeGeschrieben(user, [...zeilen], Date.now()).catch(() => undefined);
  return a;
}
