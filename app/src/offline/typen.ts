// Records of the offline queue: a queued write, a refused one, and what storage keeps of them.
import type { BackendFehler } from '../data/backend/fehler';

export type Aktion = 'insert' | 'update' | 'upsert' | 'delete' | 'rpc';

/** A filter value: equality, "is null" for null, "in" for a list. */
export type Treffer = Record<string, string | number | boolean | null | readonly (string | number)[]>;

export interface QueuedMutation {
  /** Caller's id: prefix, row or day concerned and a timestamp. */
  id: string;
  action: Aktion;
  /** Table, or the procedure for "rpc". */
  table: string;
  data?: unknown;
  match?: Treffer;
  rpcParams?: Record<string, unknown>;
  /** Columns an insert or upsert is unique on (default "id"). */
  onConflict?: string;
  /** Further rows it touches (see `zeilenSchluessel`): a procedure's, or a group key such as a day. */
  rows?: string[];
  description: string;
  retryCount: number;
  createdAt: number;
}

export type NeueMutation = Omit<QueuedMutation, 'retryCount' | 'createdAt'>;

export interface Conflict {
  mutation: QueuedMutation;
  error: string;
  occurredAt: number;
}

/** A stored queue item; `seq` orders the queue and names the item in storage. */
export interface Eintrag {
  seq: number;
  mutation: QueuedMutation;
}

export interface KonfliktEintrag {
  seq: number;
  conflict: Conflict;
}

/** What the server said to one write. */
export interface Antwort {
  error: BackendFehler | null;
  /** HTTP status; 0 when no answer came. */
  status?: number;
  data?: unknown;
}
