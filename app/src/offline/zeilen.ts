// Which rows a queued write touches, as "table:col=value&…" keys: a later write to one of them
// must not overtake an earlier one, and a retried conflict must not silently undo a later one.
import type { QueuedMutation, Treffer } from './typen';

const wert = (v: unknown) => (v === null ? 'null' : String(v));

/** The key of one row, named by the columns that identify it (order does not matter). */
export function zeilenSchluessel(table: string, spalten: Record<string, unknown>): string {
  const teile = Object.keys(spalten).sort().map((k) => `${k}=${wert(spalten[k])}`);
  return `${table}:${teile.join('&')}`;
}

// An "in" list names several rows; other filters name one row by all of their columns.
function ausTreffer(table: string, match: Treffer): string[] {
  const listen = Object.entries(match).filter(([, v]) => Array.isArray(v));
  if (listen.length === 1 && Object.keys(match).length === 1) {
    const [k, v] = listen[0];
    return (v as readonly unknown[]).map((x) => zeilenSchluessel(table, { [k]: x }));
  }
  return [zeilenSchluessel(table, match)];
}

function ausDaten(table: string, data: unknown, onConflict = 'id'): string[] {
  const spalten = onConflict.split(',').map((s) => s.trim());
  const zeilen = Array.isArray(data) ? data : [data];
  return zeilen.flatMap((z) => {
    if (!z || typeof z !== 'object') return [];
    const r = z as Record<string, unknown>;
    if (spalten.some((s) => r[s] === undefined)) return [];
    return [zeilenSchluessel(table, Object.fromEntries(spalten.map((s) => [s, r[s]])))];
  });
}

function abgeleitet(m: QueuedMutation): string[] {
  switch (m.action) {
    case 'insert':
    case 'upsert':
      return ausDaten(m.table, m.data, m.onConflict);
    case 'update':
    case 'delete':
      return m.match ? ausTreffer(m.table, m.match) : [];
    default:
      return [];
  }
}

/** The rows of the data or match, and those the caller names in `rows`. */
export const zeilenVon = (m: QueuedMutation): string[] => [...abgeleitet(m), ...(m.rows ?? [])];

export const ueberschneiden = (a: readonly string[], b: ReadonlySet<string>) => a.some((z) => b.has(z));
