// The C++ core in the app: load once with loadCore(), then call the wrappers.
export { loadCore, isCoreLoaded } from './loader';
export type { AutoPauseRule, ClockTime, LocalDateTime, MonthClosureLike, StampLike } from './types';
export * from './time';
export * from './calendar';
export * from './closures';
export * from './format';
export * from './accounts';
export { fromLocal, toLocal } from './dates';
export * from './permissions';
