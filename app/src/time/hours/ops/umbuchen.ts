// Moving entries to a project (or to none), one after another through the store's editEntry.
import { projektAenderung } from './zuordnung';

type Aendere = (id: string, changes: { projectId: string; site?: string }) => Promise<string | null>;

/** Stops at the first refusal (the store has reported it); `fehler` is its text, else null. */
export async function bucheUm(
  aendere: Aendere,
  ids: readonly string[],
  projekt: { id: string; name: string } | null,
): Promise<{ bewegt: number; fehler: string | null }> {
  let bewegt = 0;
  for (const id of ids) {
    const fehler = await aendere(id, projektAenderung(projekt));
    if (fehler) return { bewegt, fehler };
    bewegt += 1;
  }
  return { bewegt, fehler: null };
}
