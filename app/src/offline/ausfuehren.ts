// Performs a queued write with the backend client. Inserts go in as upserts that leave an
// existing row alone, so an insert whose answer was lost can be sent again; updates and deletes
// answer the keys of the rows they met.
import { supabase } from '../data/backend/supabase';
import type { Antwort, QueuedMutation, Treffer } from './typen';

interface Filterbar<T> {
  eq(spalte: string, wert: unknown): T;
  is(spalte: string, wert: null): T;
  in(spalte: string, werte: readonly unknown[]): T;
}

function gefiltert<T extends Filterbar<T>>(q: T, match: Treffer): T {
  for (const [spalte, wert] of Object.entries(match)) {
    if (wert === null) q = q.is(spalte, null);
    else if (Array.isArray(wert)) q = q.in(spalte, wert);
    else q = q.eq(spalte, wert);
  }
  return q;
}

export async function ausfuehren(m: QueuedMutation): Promise<Antwort> {
  const t = () => supabase.from(m.table);
  const schluessel = Object.keys(m.match ?? {})[0] ?? 'id';
  switch (m.action) {
    case 'insert':
      return t().upsert(m.data as object, { onConflict: m.onConflict ?? 'id', ignoreDuplicates: true });
    case 'upsert':
      return t().upsert(m.data as object, { onConflict: m.onConflict ?? 'id' });
    case 'update':
      return gefiltert(t().update(m.data as object), m.match ?? {}).select(schluessel);
    case 'delete':
      return gefiltert(t().delete(), m.match ?? {}).select(schluessel);
    case 'rpc':
      return supabase.rpc(m.table, m.rpcParams ?? {});
    default:
      return { error: { message: `Unknown action: ${String(m.action)}` }, status: 400 };
  }
}
