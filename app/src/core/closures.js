// Month closures and the lock test (core/closures).
import { coreArea } from './loader';
import { dateOrText } from './dates';
const core = coreArea();
/** "<user id>:2026-05" */
export function closureKey(userId, year, month) {
    return core().closureKey(userId, year, month);
}
/** True when the lock is on and the user's month of the date is closed. */
export function isMonthLocked(closures, userId, date, lockEnabled) {
    return core().isMonthLocked([...closures], userId, dateOrText(date), !!lockEnabled);
}
export function findClosure(closures, userId, year, month) {
    const i = core().findClosureIndex([...closures], userId, year, month);
    return i >= 0 ? (closures[i] ?? null) : null;
}
