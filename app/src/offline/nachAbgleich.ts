// Stores that reload after a replay put something on the server register here.
type Neuladen = () => void | Promise<void>;
const horcher = new Set<Neuladen>();

/** Registers a reload run after every replay that wrote something; returns the unregistration. */
export function beiAbgleich(f: Neuladen): () => void {
  horcher.add(f);
  return () => horcher.delete(f);
}

export async function meldeAbgleich(): Promise<void> {
  await Promise.all(
    [...horcher].map(async (f) => {
      try {
        await f();
      } catch (e) {
        console.error('[Queue] Neuladen nach Abgleich fehlgeschlagen:', e);
      }
    }),
  );
}
