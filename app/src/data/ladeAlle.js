export const LADE_ALLE_SEITE = 1000;
export const LADE_ALLE_DECKEL = 50000;
// Reads every page of a query; the builder must return a fresh, filtered query
// ordered down to `id` on each call so pages neither skip nor repeat rows.
export async function ladeAlle(abfrage, seitenGroesse = LADE_ALLE_SEITE) {
    const zeilen = [];
    for (let offset = 0;; offset += seitenGroesse) {
        const { data, error } = await abfrage().range(offset, offset + seitenGroesse - 1);
        if (error)
            return { data: zeilen, error, gedeckelt: false };
        const seite = data ?? [];
        zeilen.push(...seite);
        if (seite.length < seitenGroesse)
            return { data: zeilen, error: null, gedeckelt: false };
        if (zeilen.length >= LADE_ALLE_DECKEL) {
            console.warn('[ladeAlle] Reißleine bei 50000 Zeilen gezogen — die Liste ist unvollständig. Fehlt ein organization_id-Filter?');
            return { data: zeilen, error: null, gedeckelt: true };
        }
    }
}
