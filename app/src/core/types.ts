// Shapes crossing the JS/WASM boundary.

/** Local wall-clock date and time; month 1-12. */
export interface LocalDateTime {
  year: number;
  month: number;
  day: number;
  hour: number;
  minute: number;
  second: number;
  millisecond: number;
}

export interface ClockTime {
  hour: number;
  minute: number;
}

export interface AutoPauseRule {
  enabled: boolean;
  afterMinutes: number;
  pauseMinutes: number;
}

/** The stamp fields the pause rules read; other fields pass through untouched. */
export interface StampLike {
  startTime: string;
  roundedFrom: string;
  roundedTo?: string | null;
  pauseMin?: number;
}

export interface MonthClosureLike {
  id?: string;
  user_id: string;
  year: number;
  month: number;
}

interface RawDateRange {
  start: LocalDateTime;
  end: LocalDateTime;
  label: string;
}

interface RawStampResult {
  index: number;
  pauseMin: number;
}

export interface CoreConstants {
  ROUNDING_OPTIONS: number[];
  DEFAULT_ROUNDING_MINUTES: number;
  DEFAULT_PAUSE_ROUNDING_MINUTES: number;
  DEFAULT_AUTO_PAUSE_RULE: AutoPauseRule;
  AUTO_PAUSE_AFTER_OPTIONS: number[];
  AUTO_PAUSE_MINUTES_OPTIONS: number[];
  WEEKDAY_NAMES_DE: string[];
  WEEKDAY_SHORT_DE: string[];
  MONTH_NAMES_DE: string[];
  NONE_TEXT: string;
}

/** The raw embind exports (core/wasm/bindings.cpp). */
export interface CoreModule {
  coreConstants(): CoreConstants;

  calcNetMinutes(start: string, end: string, pause: unknown): number;
  calcNetMinutesStrict(start: string, end: string, pause: string): number;
  calcNetMinutesPayroll(start: string, end: string, pause: unknown): number;
  parseClockTime(text: string): ClockTime | null;
  parseMins(text: string): number;
  formatClockTime(t: ClockTime): string;

  formatHours(minutes: number): string;
  formatBalance(minutes: number): string;
  formatOvertimeEstimate(minutes: number): string;
  formatDecimalHours(minutes: number, decimals: number): string;
  formatDuration(minutes: number): string;

  roundToInterval(t: LocalDateTime, step: number): ClockTime;
  formatRounded(t: LocalDateTime, step: number): string;
  roundStampedPause(ms: number, step: number): number;

  calculatePauses(stamps: StampLike[]): RawStampResult[];
  applyAutoPause(
    stamps: StampLike[],
    rule: AutoPauseRule,
  ): { stamps: RawStampResult[]; autoApplied: boolean; autoMinutes: number };
  autoPauseText(autoMinutes: number, afterMinutes: number): string;
  parseAutoPauseRule(stored: string | null): AutoPauseRule;
  autoPauseRuleToJson(rule: AutoPauseRule): string;

  toDateStr(t: LocalDateTime): string;
  formatDateDE(d: LocalDateTime | string): string;
  formatDateShort(t: LocalDateTime): string;
  weekdayShort(t: LocalDateTime): string;
  formatDateLongDE(t: LocalDateTime): string;
  formatMonthYearDE(t: LocalDateTime): string;
  getISOWeek(t: LocalDateTime): number;
  getISOWeekYear(t: LocalDateTime): number;
  startOfDay(t: LocalDateTime): LocalDateTime;
  endOfDay(t: LocalDateTime): LocalDateTime;
  startOfWeek(t: LocalDateTime): LocalDateTime;
  endOfWeek(t: LocalDateTime): LocalDateTime;
  startOfMonth(t: LocalDateTime): LocalDateTime;
  endOfMonth(t: LocalDateTime): LocalDateTime;
  getQuarter(t: LocalDateTime): number;
  startOfQuarter(t: LocalDateTime): LocalDateTime;
  endOfQuarter(t: LocalDateTime): LocalDateTime;
  getDateRange(kind: string, t: LocalDateTime): RawDateRange;
  addDays(t: LocalDateTime, days: number): LocalDateTime;
  parseDateStr(text: string): LocalDateTime | null;

  closureKey(userId: string, year: number, month: number): string;
  isMonthLocked(closures: MonthClosureLike[], userId: string, date: LocalDateTime | string, enabled: boolean): boolean;
  findClosureIndex(closures: MonthClosureLike[], userId: string, year: number, month: number): number;

  fmtEUR(amount: number | null): string;
  fmtDay(date: LocalDateTime | string | null): string;
  formatDecimalComma(value: number, decimals: number): string;
  roundCents(amount: number): number;
}
