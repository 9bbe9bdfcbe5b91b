// German number, currency and date texts (core/format).
import { coreArea } from './loader';
import { dateOrText, type LocalDateTime } from './dates';

/** The raw exports of core/wasm/format_bindings.cpp. */
interface FormatCore {
  fmtEUR(amount: number | null): string;
  fmtDay(date: LocalDateTime | string | null): string;
  formatDecimalComma(value: number, decimals: number): string;
}

const core = coreArea<FormatCore>();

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

