// German number, currency and date texts (core/format, core/money).
import { core } from './loader';
import { dateOrText } from './dates';

/** "1.234,56 €"; "–" for none or not a number. */
export function fmtEUR(amount: number | null | undefined): string {
  return core().fmtEUR(typeof amount === 'number' ? amount : null);
}

/** "05.01.2026"; "–" for none or an unreadable date. */
export function fmtDay(date: Date | string | null | undefined): string {
  return core().fmtDay(date == null ? null : dateOrText(date));
}

/** Fixed decimals with a decimal comma: (7.5, 2) -> "7,50". */
export function formatDecimalComma(value: number, decimals: number): string {
  return core().formatDecimalComma(value, decimals);
}

/** Cents, halves away from zero (1.005 -> 1.01). */
export function roundCents(amount: number): number {
  return core().roundCents(amount);
}
