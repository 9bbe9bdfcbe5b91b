/** A typed yearly vacation entitlement: a whole number from 0 to 365, else null (nothing is stored). */
export function urlaubstageAusEingabe(text: string): number | null {
  const t = text.trim();
  if (!/^\d{1,3}$/.test(t)) return null;
  const n = Number(t);
  return n <= 365 ? n : null;
}

/** Milliseconds after the last keystroke before the entitlement is stored. */
export const URLAUB_SPEICHERN_MS = 800;
