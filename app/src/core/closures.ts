// Month closures and the lock test (core/closures).
import { core } from './loader';
import { dateOrText } from './dates';
import type { MonthClosureLike } from './types';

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
