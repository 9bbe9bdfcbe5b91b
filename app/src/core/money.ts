// Money rounding (core/money).
import { coreArea } from './loader';

/** The raw exports of core/wasm/money_bindings.cpp. */
interface MoneyCore {
  roundCents(amount: number): number;
}

const core = coreArea<MoneyCore>();

/** Cents, halves away from zero (1.005 -> 1.01). */
export function roundCents(amount: number): number {
  return core().roundCents(amount);
}
