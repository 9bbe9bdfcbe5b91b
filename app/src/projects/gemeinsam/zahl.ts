import { formatDecimalComma } from '../../core/format';

/** A typed number with decimal comma or point ("1,5", "1.234,5"); null when blank or unreadable. */
export function leseZahl(text: string): number | null {
  let t = text.trim().replace(/\s/g, '');
  if (!t) return null;
  if (t.includes(',')) t = t.replace(/\./g, '').replace(',', '.');
  const n = Number(t);
  return Number.isFinite(n) ? n : null;
}

/** A quantity with as many decimals as it needs (at most three). */
export function zeigeZahl(n: number): string {
  for (let d = 0; d < 3; d++) if (Math.abs(Math.round(n * 10 ** d) - n * 10 ** d) < 1e-9) return formatDecimalComma(n, d);
  return formatDecimalComma(n, 3);
}
