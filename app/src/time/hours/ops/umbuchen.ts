// Moving entries to a project (or to none), one after another through the store's editEntry.
import { projektAenderung } from './zuordnung';

type Aendere = (id: string, changes: { projectId: string; site?: string }) => Promise<string | null>;

/** The number of entries moved; a failed one has been reported by the store. */
export async function bucheUm(aendere: Aendere, ids: readonly string[], projekt: { id: string; name: string } | null): Promise<number> {
  let ok = 0;
  for (const id of ids) {
    if (!(await aendere(id, projektAenderung(projekt)))) ok += 1;
  }
  return ok;
}
