// The replay of one user's queue, oldest first. An item leaves the queue only once the server
// took it or it is logged as a conflict; items appended meanwhile are never touched.
import type { Ablage } from './ablage';
import { bewerte, VERSUCHE, wartezeit } from './klassifikation';
import type { Antwort, QueuedMutation } from './typen';
import { ueberschneiden, zeilenVon } from './zeilen';

export interface Abspielumgebung {
  ablage: Ablage;
  ausfuehren(m: QueuedMutation): Promise<Antwort>;
  /** False stops the replay before the next item (offline, or the session changed hands). */
  darfWeiter(): boolean;
  warte(ms: number): Promise<void>;
  jetzt(): number;
}

export interface Ergebnis {
  processed: number;
  failed: number;
}

async function versuche(u: Abspielumgebung, m: QueuedMutation): Promise<Antwort> {
  try {
    return await u.ausfuehren(m);
  } catch (e) {
    // A thrown failure carries no HTTP answer.
    return { error: { message: e instanceof Error ? e.message : String(e) } };
  }
}

export async function spieleAb(u: Abspielumgebung, user: string): Promise<Ergebnis> {
  const ergebnis: Ergebnis = { processed: 0, failed: 0 };
  // Rows whose earlier write is still queued: their later writes wait behind it.
  const wartend = new Set<string>();
  for (const { seq, mutation: m } of await u.ablage.queue(user)) {
    if (!u.darfWeiter()) break;
    const zeilen = zeilenVon(m);
    if (ueberschneiden(zeilen, wartend)) continue;
    const a = await versuche(u, m);
    const ausgang = bewerte(a);
    if (ausgang === 'ok') {
      await u.ablage.merkeGeschrieben(user, zeilen, m.createdAt);
      await u.ablage.entferne(user, [seq]);
      ergebnis.processed++;
      continue;
    }
    if (ausgang === 'netz') break;
    if (ausgang === 'dauerhaft' || m.retryCount >= VERSUCHE - 1) {
      const error = a.error?.message || 'Unbekannter Fehler';
      try {
        await u.ablage.zuKonflikt(user, seq, { mutation: m, error, occurredAt: u.jetzt() });
        ergebnis.failed++;
      } catch (e) {
        // Stays queued: nothing is dropped because the log could not take it.
        console.error('[Queue] Konflikt konnte nicht protokolliert werden:', m.description, e);
        for (const z of zeilen) wartend.add(z);
      }
      continue;
    }
    const retryCount = m.retryCount + 1;
    await u.ablage.ersetze(user, seq, { ...m, retryCount });
    for (const z of zeilen) wartend.add(z);
    await u.warte(wartezeit(retryCount));
  }
  return ergebnis;
}
