// The stamp clock's device settings: automatic pause, the two reminder rules and the recent
// projects; and when the stamp reminder is due.
import { autoPauseRuleToJson, parseAutoPauseRule, type AutoPauseRule } from '../../../core/timecalc';
import { speicher } from '../../../data/local/speicher';

const KEY_AUTO_PAUSE = 'brixel_auto_pause_rule';
const KEY_STEMPEL_ERINNERUNG = 'brixel_stempel_reminder';
const KEY_TAGES_ERINNERUNG = 'brixel_hours_reminder';
const KEY_ZULETZT = 'brixel_recent_projects_v1';

export interface StempelErinnerung {
  enabled: boolean;
  eveningHour: number;
  maxHours: number;
}
export interface TagesErinnerung {
  enabled: boolean;
  hour: number;
  minute: number;
}

export const DEFAULT_STEMPEL_ERINNERUNG: StempelErinnerung = { enabled: true, eveningHour: 20, maxHours: 10 };
export const DEFAULT_HOURS_REMINDER_RULE: TagesErinnerung = { enabled: false, hour: 18, minute: 30 };

/** A stored rule merged over the defaults field by field (fields of the wrong type are dropped). */
function mitDefaults<T extends object>(roh: string | null, basis: T): T {
  try {
    const v = roh ? (JSON.parse(roh) as Record<string, unknown>) : null;
    if (!v || typeof v !== 'object') return { ...basis };
    const r = { ...basis } as Record<string, unknown>;
    for (const [k, d] of Object.entries(basis)) if (typeof v[k] === typeof d) r[k] = v[k];
    return r as T;
  } catch {
    return { ...basis };
  }
}

async function leseRoh(key: string): Promise<string | null> {
  try {
    return await speicher.getItem(key);
  } catch {
    return null;
  }
}

export const leseAutoPause = async (): Promise<AutoPauseRule> => parseAutoPauseRule(await leseRoh(KEY_AUTO_PAUSE));
export const leseStempelErinnerung = async () => mitDefaults(await leseRoh(KEY_STEMPEL_ERINNERUNG), DEFAULT_STEMPEL_ERINNERUNG);
export const leseTagesErinnerung = async () => mitDefaults(await leseRoh(KEY_TAGES_ERINNERUNG), DEFAULT_HOURS_REMINDER_RULE);

export async function speichereAutoPause(r: AutoPauseRule): Promise<void> {
  await speicher.setItem(KEY_AUTO_PAUSE, autoPauseRuleToJson(r));
}
export async function speichereStempelErinnerung(r: StempelErinnerung): Promise<void> {
  await speicher.setItem(KEY_STEMPEL_ERINNERUNG, JSON.stringify(r));
}
export async function speichereTagesErinnerung(r: TagesErinnerung): Promise<void> {
  await speicher.setItem(KEY_TAGES_ERINNERUNG, JSON.stringify(r));
}

export async function leseZuletzt(): Promise<string[]> {
  try {
    const v: unknown = JSON.parse((await leseRoh(KEY_ZULETZT)) ?? '[]');
    return Array.isArray(v) ? v.filter((x): x is string => typeof x === 'string').slice(0, 5) : [];
  } catch {
    return [];
  }
}

/** The project goes to the front of the recent list (no duplicates, at most 5). */
export const mitZuletzt = (liste: readonly string[], id: string): string[] => [id, ...liste.filter((x) => x !== id)].slice(0, 5);

export async function merkeZuletzt(id: string): Promise<void> {
  await speicher.setItem(KEY_ZULETZT, JSON.stringify(mitZuletzt(await leseZuletzt(), id)));
}

/** When the stamp reminder fires: the evening hour of the start day or after the maximum hours, whichever comes first. */
export function erinnerungFaellig(start: Date, r: StempelErinnerung): Date {
  const abends = new Date(start.getFullYear(), start.getMonth(), start.getDate(), r.eveningHour);
  const maximal = new Date(start.getTime() + r.maxHours * 3_600_000);
  return abends > start && abends < maximal ? abends : maximal;
}
