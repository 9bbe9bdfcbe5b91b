import { randomUUID } from 'node:crypto';
import { expect } from 'vitest';
import type { RunningServer } from './server';
import { seedBusiness, seedUser, sql, type Business, type SeededUser } from './seed';

export const q = (t: string) => `'${t.replace(/'/g, "''")}'`;

export interface Crew extends Business {
  kollege: SeededUser;  // a second member
}

export function seedCrew(server: RunningServer, name: string): Crew {
  const b = seedBusiness(server, undefined, name);
  return { ...b, kollege: seedUser(server, b.org, 'member') };
}

// One entry of a day sheet as the forms send it.
export function eintrag(fields: Record<string, unknown> = {}): Record<string, unknown> {
  return { id: randomUUID(), from_time: '07:00', to_time: '12:00', pause_min: 0, site: 'Rathaus', ...fields };
}

// A row for the table API.
export function zeile(org: string, userId: string, date: string, fields: Record<string, unknown> = {}): Record<string, unknown> {
  return { id: randomUUID(), organization_id: org, user_id: userId, date, from_time: '07:00', to_time: '16:00', pause_min: 60, ...fields };
}

// Closes a person's month and switches the organisation's lock on (or off).
export function schliesseMonat(server: RunningServer, org: string, userId: string, year: number, month: number, lockOn = true): void {
  sql(server, `INSERT INTO month_closures (id, organization_id, user_id, year, month, locked_at) VALUES (${q(randomUUID())}, ${q(org)}, ${q(userId)}, ${year}, ${month}, '2026-07-01 00:00:00+00');
UPDATE organizations SET month_lock_enabled = ${lockOn} WHERE id = ${q(org)};`);
}

export function setOrg(server: RunningServer, org: string, column: string, value: boolean): void {
  sql(server, `UPDATE organizations SET ${column} = ${value} WHERE id = ${q(org)};`);
}

// Rows stored directly, bypassing every rule (fixtures only).
export function speichereDirekt(server: RunningServer, row: Record<string, unknown>): void {
  const columns = Object.keys(row);
  const values = Object.values(row).map((v) => (v === null ? 'NULL' : typeof v === 'number' ? String(v) : q(String(v))));
  sql(server, `INSERT INTO time_entries (${columns.join(', ')}, created_at) VALUES (${values.join(', ')}, '2026-01-01 00:00:00+00');`);
}

export interface Stand {
  id: string;
  user_id: string;
  date: string;
  from_time: string;
  to_time: string;
  pause_min: number;
  site: string;
  note: string;
  deleted_at: string | null;
  invoice_id: string | null;
  modified_by: string | null;
}

// Every entry of the organisation as the owner reads it, live and trashed, by date and start.
export async function eintraege(b: Business): Promise<Stand[]> {
  const { data, error } = await b.owner.client.from('time_entries')
    .select('id, user_id, date, from_time, to_time, pause_min, site, note, deleted_at, invoice_id, modified_by')
    .eq('organization_id', b.org).order('date').order('from_time').order('id');
  expect(error).toBeNull();
  return data as Stand[];
}

export interface Aenderung {
  entry_id: string | null;
  user_id: string | null;
  date: string;
  changed_by: string;
  old_values: Record<string, unknown>;
  new_values: Record<string, unknown>;
}

export async function aenderungen(b: Business): Promise<Aenderung[]> {
  const { data, error } = await b.owner.client.from('time_entry_changes')
    .select('entry_id, user_id, date, changed_by, old_values, new_values').eq('organization_id', b.org).order('created_at').order('id');
  expect(error).toBeNull();
  return data as Aenderung[];
}
