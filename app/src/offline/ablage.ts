// Where queue, conflict log and the marks of written rows are kept, always per user. Every
// operation changes only the items it names, so an item appended meanwhile (by this or another
// window) is never lost; moving an item between queue and log is one step.
import type { Conflict, Eintrag, KonfliktEintrag, QueuedMutation } from './typen';

export interface Ablage {
  anhaengen(user: string, m: QueuedMutation): Promise<void>;
  /** Oldest first. Throws when the storage cannot be read. */
  queue(user: string): Promise<Eintrag[]>;
  ersetze(user: string, seq: number, m: QueuedMutation): Promise<void>;
  entferne(user: string, seqs: readonly number[]): Promise<void>;
  /** Removes the item from the queue and logs it as a conflict, both or neither. */
  zuKonflikt(user: string, seq: number, c: Conflict): Promise<void>;
  /** Oldest first. Throws when the storage cannot be read. */
  konflikte(user: string): Promise<KonfliktEintrag[]>;
  /**
   * Moves the conflicts of these mutation ids (all when null) back to the end of the queue with
   * `retryCount` 0; a conflict whose id is already queued is only removed. Answers how many
   * were chosen. The mutation keeps its `createdAt`: its data is as old as that.
   */
  zurueckInQueue(user: string, ids: readonly string[] | null): Promise<number>;
  verwerfe(user: string, mutationId: string): Promise<void>;
  leereKonflikte(user: string): Promise<void>;
  leereQueue(user: string): Promise<void>;
  /** Notes that these rows were written with data of time `ms`. */
  merkeGeschrieben(user: string, rows: readonly string[], ms: number): Promise<void>;
  /** The latest such time over these rows, 0 when none. */
  geschrieben(user: string, rows: readonly string[]): Promise<number>;
}

/** Chooses the conflicts to retry and the mutations to append; shared by every storage. */
export function zurueckPlan(konflikte: readonly KonfliktEintrag[], queued: readonly Eintrag[], ids: readonly string[] | null) {
  const gewaehlt = konflikte.filter((k) => ids === null || ids.includes(k.conflict.mutation.id));
  const schon = new Set(queued.map((e) => e.mutation.id));
  const neu = gewaehlt
    .filter((k) => !schon.has(k.conflict.mutation.id))
    .map((k): QueuedMutation => ({ ...k.conflict.mutation, retryCount: 0 }));
  return { entfernen: gewaehlt.map((k) => k.seq), neu };
}

interface Benutzerdaten {
  queue: Eintrag[];
  konflikte: KonfliktEintrag[];
  geschrieben: Map<string, number>;
}

/** Storage in memory: tests, and browsers without IndexedDB (lost on reload). */
export class SpeicherAblage implements Ablage {
  private seq = 0;
  private readonly daten = new Map<string, Benutzerdaten>();

  private von(user: string): Benutzerdaten {
    let d = this.daten.get(user);
    if (!d) this.daten.set(user, (d = { queue: [], konflikte: [], geschrieben: new Map() }));
    return d;
  }
  async anhaengen(user: string, m: QueuedMutation) {
    this.von(user).queue.push({ seq: ++this.seq, mutation: structuredClone(m) });
  }
  async queue(user: string) {
    return structuredClone(this.von(user).queue);
  }
  async ersetze(user: string, seq: number, m: QueuedMutation) {
    const e = this.von(user).queue.find((x) => x.seq === seq);
    if (e) e.mutation = structuredClone(m);
  }
  async entferne(user: string, seqs: readonly number[]) {
    const d = this.von(user);
    d.queue = d.queue.filter((e) => !seqs.includes(e.seq));
  }
  async zuKonflikt(user: string, seq: number, c: Conflict) {
    const d = this.von(user);
    if (!d.queue.some((e) => e.seq === seq)) return;
    d.queue = d.queue.filter((e) => e.seq !== seq);
    d.konflikte.push({ seq: ++this.seq, conflict: structuredClone(c) });
  }
  async konflikte(user: string) {
    return structuredClone(this.von(user).konflikte);
  }
  async zurueckInQueue(user: string, ids: readonly string[] | null) {
    const d = this.von(user);
    const plan = zurueckPlan(d.konflikte, d.queue, ids);
    d.konflikte = d.konflikte.filter((k) => !plan.entfernen.includes(k.seq));
    for (const m of plan.neu) d.queue.push({ seq: ++this.seq, mutation: m });
    return plan.entfernen.length;
  }
  async verwerfe(user: string, mutationId: string) {
    const d = this.von(user);
    d.konflikte = d.konflikte.filter((k) => k.conflict.mutation.id !== mutationId);
  }
  async leereKonflikte(user: string) {
    this.von(user).konflikte = [];
  }
  async leereQueue(user: string) {
    this.von(user).queue = [];
  }
  async merkeGeschrieben(user: string, rows: readonly string[], ms: number) {
    const g = this.von(user).geschrieben;
    for (const r of rows) g.set(r, Math.max(ms, g.get(r) ?? 0));
  }
  async geschrieben(user: string, rows: readonly string[]) {
    const g = this.von(user).geschrieben;
    return Math.max(0, ...rows.map((r) => g.get(r) ?? 0));
  }
}
