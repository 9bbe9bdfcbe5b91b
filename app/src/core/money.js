// Money rounding (core/money).
import { coreArea } from './loader';
const core = coreArea();
/** Cents, halves away from zero (1.005 -> 1.01). */
export function roundCents(amount) {
    return core().roundCents(amount);
}
