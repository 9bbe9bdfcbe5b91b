import { expect } from 'vitest';
import type { RunningServer } from './server';
import { seedOrganization, seedUser, sql, type Business, type SeededUser } from './seed';

export const q = (t: string) => `'${t.replace(/'/g, "''")}'`;

export interface Betrieb extends Business {
  kollege: SeededUser;  // a second member
  allgemein: string;    // id of the general pseudo-project
}

// A business founded the way the app founds one (create_org_for_admin), so it has its
// "Allgemein", with a second admin, a polier, two members and an operator.
export async function gruendeBetrieb(server: RunningServer, name: string, memberPermissions?: Record<string, boolean>): Promise<Betrieb> {
  const owner = seedUser(server, seedOrganization(server, 'Vorher'), 'admin');
  sql(server, `UPDATE profiles SET organization_id = NULL WHERE id = ${q(owner.id)};`);
  const founded = await owner.client.rpc('create_org_for_admin', { p_org_name: name, p_user_name: 'Chefin' });
  expect(founded.error).toBeNull();
  const org = founded.data as string;
  owner.organizationId = org;
  const [admin, polier, member, kollege, operator] = (['admin', 'polier', 'member', 'member', 'member'] as const)
    .map((role) => seedUser(server, org, role));
  sql(server, `UPDATE profiles SET is_superadmin = true WHERE id = ${q(operator.id)};${
    memberPermissions ? ` UPDATE organizations SET member_permissions = ${q(JSON.stringify(memberPermissions))} WHERE id = ${q(org)};` : ''}`);
  const general = await owner.client.from('projects').select('id').eq('is_system_default', true).single();
  expect(general.error).toBeNull();
  return { org, owner, admin, polier, member, kollege, operator, allgemein: general.data!.id as string };
}

export function setMemberPermissions(server: RunningServer, org: string, permissions: Record<string, boolean>): void {
  sql(server, `UPDATE organizations SET member_permissions = ${q(JSON.stringify(permissions))} WHERE id = ${q(org)};`);
}

// A project created through the procedure; its id.
export async function neuesProjekt(user: SeededUser, fields: Record<string, unknown> = {}, templateId?: string): Promise<string> {
  const { data, error } = await user.client.rpc('create_project', {
    p_project: { name: 'Dachstuhl Müller', ...fields }, ...(templateId ? { p_template_id: templateId } : {}),
  });
  expect(error).toBeNull();
  return (data as { id: string }).id;
}

export function setStatus(server: RunningServer, projectId: string, status: string): void {
  sql(server, `UPDATE projects SET status = ${q(status)} WHERE id = ${q(projectId)};`);
}

// Rows of `table` the owner of `b` reads with `column` = `value`.
export async function anzahl(b: Betrieb, table: string, column: string, value: string): Promise<number> {
  const { count, error } = await b.owner.client.from(table).select('*', { count: 'exact', head: true }).eq(column, value);
  expect(error).toBeNull();
  return count ?? -1;
}
