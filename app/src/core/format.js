// German number, currency and date texts (core/format).
import { coreArea } from './loader';
import { dateOrText } from './dates';
const core = coreArea();
/** "1.234,56 €"; "–" for none or not a number. */
export function fmtEUR(amount) {
    return core().fmtEUR(typeof amount === 'number' ? amount : null);
}
/** "05.01.2026"; "–" for none or an unreadable date. */
export function fmtDay(date) {
    return core().fmtDay(date == null ? null : dateOrText(date));
}
/** Fixed decimals with a decimal comma: (7.5, 2) -> "7,50". */
export function formatDecimalComma(value, decimals) {
    return core().formatDecimalComma(value, decimals);
}
