// Runs the native activity and notification tables (core/tests/cases) against the WASM build.
import { readFileSync } from 'node:fs';
import { beforeAll, describe, expect, it } from 'vitest';
import * as activity from './activity';
import { loadCore } from './loader';
import * as notifications from './notifications';

const read = <T>(file: string): T =>
  JSON.parse(readFileSync(new URL(`../../../core/tests/cases/${file}`, import.meta.url), 'utf8')) as T;

interface ActivityTable {
  formatActivity: { name: string; event: string; project: string; meta: unknown; text: string; detail: string }[];
  eventIcon: [string, string, string][];
  relativeTime: { minutes: number; then: string; text: string }[];
  groupByDay: { today: string; times: string[]; groups: { label: string; entries: number[] }[] };
}
type Expected = { title: string | null; body: string | null };
interface NotificationTable {
  aktivitaet: ({ event: string; protocolType: string; name: string; project: string } & Expected)[];
  wareneingang: [string, string, string, string][];
  mindestbestand: ({ article: string; stock: number; min: number | null } & Expected)[];
  betreiber: [string, string, string, string, string][];
  erinnerungFehler: { text?: string; repeat?: string; times?: number; error: string | null }[];
}
const a = read<ActivityTable>('activity_cases.json');
const n = read<NotificationTable>('notification_cases.json');

// "YYYY-MM-DD HH:MM" as a local Date.
function lokal(text: string): Date {
  const [y, mo, d, h, mi] = text.split(/[- :]/).map(Number);
  return new Date(y, mo - 1, d, h, mi);
}
const erwartet = (c: Expected) => (c.title === null ? null : { title: c.title, body: c.body });

beforeAll(async () => {
  await loadCore();
});

describe('activity feed through the WASM core', () => {
  it.each(a.formatActivity.map((c) => [c.name, c] as const))('%s', (_name, c) => {
    // A metadata value that is no object reaches the core as an empty object.
    expect(activity.formatActivity({ event_type: c.event, project_name: c.project, metadata: c.meta })).toEqual({
      text: c.text,
      detail: c.detail,
    });
  });

  it('icons, relative times and day groups', () => {
    for (const [type, icon, color] of a.eventIcon) expect(activity.getEventIcon(type)).toEqual({ icon, color });
    for (const c of a.relativeTime) {
      const then = lokal(c.then);
      expect(activity.relativeTime(then.toISOString(), new Date(then.getTime() + c.minutes * 60_000))).toBe(c.text);
    }
    const entries = a.groupByDay.times.map((t, i) => ({ i, created_at: lokal(t).toISOString() }));
    const groups = activity.groupByDay(entries, lokal(a.groupByDay.today));
    expect(groups.map((g) => ({ label: g.label, entries: g.entries.map((e) => e.i) }))).toEqual(a.groupByDay.groups);
  });
});

describe('notification texts through the WASM core', () => {
  it('local notifications of the listeners', () => {
    for (const c of n.aktivitaet)
      expect(notifications.activityNotification(c.event, c.protocolType, c.name, c.project)).toEqual(erwartet(c));
    for (const [status, supplier, title, body] of n.wareneingang)
      expect(notifications.wareneingangNotification(status, supplier)).toEqual({ title, body });
    for (const c of n.mindestbestand)
      expect(notifications.lowStockNotification(c.article, c.stock, c.min)).toEqual(erwartet(c));
    for (const [art, first, second, title, body] of n.betreiber) {
      const text = art === 'anfrage'
        ? notifications.contactRequestNotification(first, second)
        : notifications.newOrganizationNotification(first);
      expect(text).toEqual({ title, body });
    }
  });

  it('reminder texts and templates', () => {
    for (const c of n.erinnerungFehler) {
      const text = c.repeat ? c.repeat.repeat(c.times ?? 0) : (c.text ?? '');
      expect(notifications.reminderTextFehler(text)).toBe(c.error);
    }
    expect(notifications.DEFAULT_REMINDER_TEMPLATES).toHaveLength(3);
    expect(notifications.REMINDER_TEXT_MAX).toBe(500);
  });
});
