// Readers of imported and typed values (core/csv).
import { coreArea } from './loader';

/** The raw exports of core/wasm/csv_bindings.cpp. */
interface CsvCore {
  parseCsvNumber(value: string | null): number | null;
}

const core = coreArea<CsvCore>();

/** Decimal comma or point, thousands grouping, units around the number; null when nothing numeric remains. */
export function parseCsvNumber(value: unknown): number | null {
  return core().parseCsvNumber(value === null || value === undefined ? null : String(value));
}
