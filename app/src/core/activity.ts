// The activity feed's texts, times and day groups (core/activity).
import { coreArea } from './loader';
import { toLocal, type LocalDateTime } from './dates';

export interface ActivityText {
  text: string;
  detail: string;
}
export interface EventStyle {
  icon: string;
  color: string;
}

/** The raw exports of core/wasm/activity_bindings.cpp. */
interface ActivityCore {
  getEventIcon(eventType: string): EventStyle;
  formatActivity(eventType: string, projectName: string, metadataJson: string): ActivityText;
  relativeTime(elapsedMs: number, then: LocalDateTime): string;
  groupByDay(times: LocalDateTime[], today: LocalDateTime): { label: string; entries: number[] }[];
}

const core = coreArea<ActivityCore>();

/** What formatActivity reads of an activity row. */
export interface ActivityEntryText {
  event_type: string;
  project_name?: string | null;
  metadata?: unknown;
}

export const getEventIcon = (eventType: string): EventStyle => core().getEventIcon(eventType);

export function formatActivity(entry: ActivityEntryText): ActivityText {
  const metadata = entry.metadata && typeof entry.metadata === 'object' ? entry.metadata : {};
  return core().formatActivity(entry.event_type, entry.project_name ?? '', JSON.stringify(metadata));
}

/** "vor 5 Min.", "gestern", … for a point in time (ISO 8601). */
export function relativeTime(time: string, now: Date = new Date()): string {
  const then = new Date(time);
  if (Number.isNaN(then.getTime())) return '';
  return core().relativeTime(now.getTime() - then.getTime(), toLocal(then));
}

export interface DayGroup<T> {
  label: string;
  entries: T[];
}

/** Entries by local calendar day ("Heute", "Gestern", "Montag, 5. Januar"), in list order. */
export function groupByDay<T extends { created_at: string }>(entries: T[], now: Date = new Date()): DayGroup<T>[] {
  const times = entries.map((e) => toLocal(new Date(e.created_at)));
  return core()
    .groupByDay(times, toLocal(now))
    .map((g) => ({ label: g.label, entries: g.entries.map((i) => entries[i]) }));
}
