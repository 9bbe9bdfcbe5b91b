// Month closures and the lock test (core/closures).
import { coreArea } from './loader';
import { dateOrText, type LocalDateTime } from './dates';

export interface MonthClosureLike {
  id?: string;
  user_id: string;
  year: number;
  month: number;
}

/** The raw exports of core/wasm/closures_bindings.cpp. */
interface ClosuresCore {
  closureKey(userId: string, year: number, month: number): string;
  isMonthLocked(closures: MonthClosureLike[], userId: string, date: LocalDateTime | string, enabled: boolean): boolean;
  findClosureIndex(closures: MonthClosureLike[], userId: string, year: number, month: number): number;
}

const core = coreArea<ClosuresCore>();

/** "<user id>:2026-05" */
export function closureKey(userId: string, year: number, month: number): string {
  return core().closureKey(userId, year, month);
}

/** True when the lock is on and the user's month of the date is closed. */
export function isMonthLocked(
  closures: readonly MonthClosureLike[],
  userId: string,
  date: Date | string,
  lockEnabled: boolean,
): boolean {
  return core().isMonthLocked([...closures], userId, dateOrText(date), !!lockEnabled);
}

export function findClosure<T extends MonthClosureLike>(
  closures: readonly T[],
  userId: string,
  year: number,
  month: number,
): T | null {
  const i = core().findClosureIndex([...closures], userId, year, month);
  return i >= 0 ? (closures[i] ?? null) : null;
}
