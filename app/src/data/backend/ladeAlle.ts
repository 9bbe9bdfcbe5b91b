export const LADE_ALLE_SEITE = 1000;
export const LADE_ALLE_DECKEL = 50000;

interface Seite<T> {
  data: T[] | null;
  error: { message: string; code?: string } | null;
}

// A query that can still be narrowed to a row range (the client's filter builder).
export interface SeitenAbfrage<T> {
  range(from: number, to: number): PromiseLike<Seite<T>>;
}

export interface LadeAlleErgebnis<T> {
  data: T[];
  error: Seite<T>['error'];
  gedeckelt: boolean;
}

// Reads every page of a query; the builder must return a fresh, filtered query
// ordered down to `id` on each call so pages neither skip nor repeat rows.
export async function ladeAlle<T>(
  abfrage: () => SeitenAbfrage<T>,
  seitenGroesse = LADE_ALLE_SEITE,
): Promise<LadeAlleErgebnis<T>> {
  const zeilen: T[] = [];
  for (let offset = 0; ; offset += seitenGroesse) {
    const { data, error } = await abfrage().range(offset, offset + seitenGroesse - 1);
    if (error) return { data: zeilen, error, gedeckelt: false };
    const seite = data ?? [];
    zeilen.push(...seite);
    if (seite.length < seitenGroesse) return { data: zeilen, error: null, gedeckelt: false };
    if (zeilen.length >= LADE_ALLE_DECKEL) {
      console.warn(
        '[ladeAlle] Reißleine bei 50000 Zeilen gezogen — die Liste ist unvollständig. Fehlt ein organization_id-Filter?',
      );
      return { data: zeilen, error: null, gedeckelt: true };
    }
  }
}
