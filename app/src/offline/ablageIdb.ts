// The queue's storage in IndexedDB: transactions keep queue and conflict log consistent across
// windows, and large rows do not eat the local-storage quota.
import { zurueckPlan, type Ablage } from './ablage';
import { nimmLease, type Lease, type LeaseAblage } from './fuehrung';
import type { Conflict, Eintrag, KonfliktEintrag, QueuedMutation } from './typen';

const DB = 'brixel_offline';
const QUEUE = 'mutation_queue';
const KONFLIKTE = 'mutation_conflicts';
const GESCHRIEBEN = 'written_rows';
const LEASES = 'leases';

interface QueueZeile extends Eintrag {
  user: string;
}
interface KonfliktZeile extends KonfliktEintrag {
  user: string;
}

const fertig = <T,>(r: IDBRequest<T>) =>
  new Promise<T>((ok, nein) => {
    r.onsuccess = () => ok(r.result);
    r.onerror = () => nein(r.error);
  });

const abgeschlossen = (t: IDBTransaction) =>
  new Promise<void>((ok, nein) => {
    t.oncomplete = () => ok();
    t.onerror = () => nein(t.error);
    t.onabort = () => nein(t.error ?? new Error('Transaktion abgebrochen'));
  });

export function oeffneDb(name = DB): Promise<IDBDatabase> {
  const r = indexedDB.open(name, 1);
  r.onupgradeneeded = () => {
    const db = r.result;
    db.createObjectStore(QUEUE, { keyPath: 'seq', autoIncrement: true }).createIndex('user', 'user');
    db.createObjectStore(KONFLIKTE, { keyPath: 'seq', autoIncrement: true }).createIndex('user', 'user');
    db.createObjectStore(GESCHRIEBEN);
    db.createObjectStore(LEASES);
  };
  return fertig(r);
}

export class IdbAblage implements Ablage, LeaseAblage {
  constructor(private readonly db: IDBDatabase) {}

  // Runs `arbeit` in one transaction and resolves once it has committed.
  private async mit<T>(stores: string[], modus: IDBTransactionMode, arbeit: (t: IDBTransaction) => Promise<T>): Promise<T> {
    const t = this.db.transaction(stores, modus);
    const ende = abgeschlossen(t);
    try {
      const ergebnis = await arbeit(t);
      await ende;
      return ergebnis;
    } catch (e) {
      try {
        t.abort();
      } catch {
        // already finished
      }
      ende.catch(() => undefined);
      throw e;
    }
  }

  private static alle<T>(t: IDBTransaction, store: string, user: string) {
    return fertig(t.objectStore(store).index('user').getAll(user)) as Promise<T[]>;
  }

  anhaengen(user: string, m: QueuedMutation) {
    return this.mit([QUEUE], 'readwrite', async (t) => {
      await fertig(t.objectStore(QUEUE).add({ user, mutation: m }));
    });
  }
  async queue(user: string) {
    const zeilen = await this.mit([QUEUE], 'readonly', (t) => IdbAblage.alle<QueueZeile>(t, QUEUE, user));
    return zeilen.sort((a, b) => a.seq - b.seq).map(({ seq, mutation }) => ({ seq, mutation }));
  }
  ersetze(user: string, seq: number, m: QueuedMutation) {
    return this.mit([QUEUE], 'readwrite', async (t) => {
      const s = t.objectStore(QUEUE);
      const da = (await fertig(s.get(seq))) as QueueZeile | undefined;
      if (da?.user === user) await fertig(s.put({ seq, user, mutation: m }));
    });
  }
  entferne(user: string, seqs: readonly number[]) {
    return this.mit([QUEUE], 'readwrite', async (t) => {
      const s = t.objectStore(QUEUE);
      for (const seq of seqs) {
        const da = (await fertig(s.get(seq))) as QueueZeile | undefined;
        if (da?.user === user) await fertig(s.delete(seq));
      }
    });
  }
  zuKonflikt(user: string, seq: number, c: Conflict) {
    return this.mit([QUEUE, KONFLIKTE], 'readwrite', async (t) => {
      const s = t.objectStore(QUEUE);
      const da = (await fertig(s.get(seq))) as QueueZeile | undefined;
      if (da?.user !== user) return;
      await fertig(s.delete(seq));
      await fertig(t.objectStore(KONFLIKTE).add({ user, conflict: c }));
    });
  }
  async konflikte(user: string) {
    const zeilen = await this.mit([KONFLIKTE], 'readonly', (t) => IdbAblage.alle<KonfliktZeile>(t, KONFLIKTE, user));
    return zeilen.sort((a, b) => a.seq - b.seq).map(({ seq, conflict }) => ({ seq, conflict }));
  }
  zurueckInQueue(user: string, ids: readonly string[] | null) {
    return this.mit([QUEUE, KONFLIKTE], 'readwrite', async (t) => {
      const konflikte = await IdbAblage.alle<KonfliktZeile>(t, KONFLIKTE, user);
      const queued = await IdbAblage.alle<QueueZeile>(t, QUEUE, user);
      const plan = zurueckPlan(konflikte.sort((a, b) => a.seq - b.seq), queued, ids);
      for (const seq of plan.entfernen) await fertig(t.objectStore(KONFLIKTE).delete(seq));
      for (const m of plan.neu) await fertig(t.objectStore(QUEUE).add({ user, mutation: m }));
      return plan.entfernen.length;
    });
  }
  verwerfe(user: string, mutationId: string) {
    return this.mit([KONFLIKTE], 'readwrite', async (t) => {
      for (const k of await IdbAblage.alle<KonfliktZeile>(t, KONFLIKTE, user))
        if (k.conflict.mutation.id === mutationId) await fertig(t.objectStore(KONFLIKTE).delete(k.seq));
    });
  }
  private leere(store: string, user: string) {
    return this.mit([store], 'readwrite', async (t) => {
      const keys = await fertig(t.objectStore(store).index('user').getAllKeys(user));
      for (const k of keys) await fertig(t.objectStore(store).delete(k));
    });
  }
  leereKonflikte(user: string) {
    return this.leere(KONFLIKTE, user);
  }
  leereQueue(user: string) {
    return this.leere(QUEUE, user);
  }
  merkeGeschrieben(user: string, rows: readonly string[], ms: number) {
    return this.mit([GESCHRIEBEN], 'readwrite', async (t) => {
      const s = t.objectStore(GESCHRIEBEN);
      for (const r of rows) {
        const key = `${user}|${r}`;
        const alt = ((await fertig(s.get(key))) as number | undefined) ?? 0;
        if (ms > alt) await fertig(s.put(ms, key));
      }
    });
  }
  geschrieben(user: string, rows: readonly string[]) {
    return this.mit([GESCHRIEBEN], 'readonly', async (t) => {
      let max = 0;
      for (const r of rows) max = Math.max(max, ((await fertig(t.objectStore(GESCHRIEBEN).get(`${user}|${r}`))) as number | undefined) ?? 0);
      return max;
    });
  }
  nimm(name: string, ich: string, jetzt: number, dauer: number) {
    return this.mit([LEASES], 'readwrite', async (t) => {
      const s = t.objectStore(LEASES);
      const neu = nimmLease((await fertig(s.get(name))) as Lease | undefined, ich, jetzt, dauer);
      if (neu) await fertig(s.put(neu, name));
      return neu !== null;
    });
  }
  gibFrei(name: string, ich: string) {
    return this.mit([LEASES], 'readwrite', async (t) => {
      const s = t.objectStore(LEASES);
      if (((await fertig(s.get(name))) as Lease | undefined)?.owner === ich) await fertig(s.delete(name));
    });
  }
}
