import { randomUUID } from 'node:crypto';
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Session, SupabaseClient } from '@supabase/supabase-js';
import { clientFor } from './clients';
import type { RunningServer } from './server';

export const STRONG_PASSWORD = 'Dachlatte-Sicher-2026';

export interface Mail {
  file: string;
  to: string;
  subject: string;
  text: string;
}

export interface RegisteredUser {
  id: string;
  email: string;
  password: string;
  client: SupabaseClient;
  session: Session;
  organizationId: string;
}

export interface UserOptions {
  email?: string;
  password?: string;
  name?: string;
}

export interface AdminOptions extends UserOptions {
  orgName?: string;
  trade?: string;
}

function decodeHeader(value: string): string {
  return value.replace(/=\?UTF-8\?B\?([^?]*)\?=/gi, (_, b64: string) => Buffer.from(b64, 'base64').toString('utf8'));
}

// Every mail the server wrote into its outbox, oldest first.
export function outbox(server: RunningServer): Mail[] {
  const dir = join(server.dataDir, 'outbox');
  if (!existsSync(dir)) return [];
  return readdirSync(dir)
    .filter((name) => name.endsWith('.eml'))
    .sort()
    .map((name) => {
      const raw = readFileSync(join(dir, name), 'utf8');
      const split = raw.indexOf('\r\n\r\n');
      const headers = raw.slice(0, split).split('\r\n');
      const header = (key: string) =>
        decodeHeader(headers.find((h) => h.toLowerCase().startsWith(`${key.toLowerCase()}:`))?.slice(key.length + 1).trim() ?? '');
      return { file: name, to: header('To'), subject: header('Subject'), text: raw.slice(split + 4).replace(/\r\n/g, '\n') };
    });
}

export function latestMailTo(server: RunningServer, email: string): Mail {
  const mails = outbox(server).filter((m) => m.to === email.trim().toLowerCase());
  if (!mails.length) throw new Error(`no mail to ${email} in the outbox`);
  return mails[mails.length - 1];
}

export function codeFrom(mail: Mail): string {
  const match = /Bestätigungscode[^:\n]*: (\d+)/.exec(mail.text);
  if (!match) throw new Error(`no code in mail ${mail.file}`);
  return match[1];
}

export function linkFrom(mail: Mail): string {
  const match = /(https?:\/\/\S+\/auth\/v1\/verify\?\S+)/.exec(mail.text);
  if (!match) throw new Error(`no link in mail ${mail.file}`);
  return match[1];
}

export const uniqueEmail = (prefix = 'nutzer') => `${prefix}-${randomUUID().slice(0, 8)}@example.test`;

// The real flow: sign up with metadata, confirm with the mailed code, sign in.
export async function signUpConfirmed(server: RunningServer, metadata: Record<string, unknown>, opts: UserOptions = {}) {
  const email = opts.email ?? uniqueEmail();
  const password = opts.password ?? STRONG_PASSWORD;
  const client = clientFor(server);
  const signUp = await client.auth.signUp({ email, password, options: { data: metadata } });
  if (signUp.error) throw signUp.error;
  const verified = await client.auth.verifyOtp({ email, token: codeFrom(latestMailTo(server, email)), type: 'signup' });
  if (verified.error) throw verified.error;
  const signIn = await client.auth.signInWithPassword({ email, password });
  if (signIn.error || !signIn.data.session) throw signIn.error ?? new Error('no session');
  return { id: signIn.data.user.id, email: email.toLowerCase(), password, client, session: signIn.data.session };
}

// An admin with a new organisation, signed in.
export async function registerAdmin(server: RunningServer, opts: AdminOptions = {}): Promise<RegisteredUser> {
  const name = opts.name ?? 'Chefin Test';
  const orgName = opts.orgName ?? 'Zimmerei Test';
  const user = await signUpConfirmed(server, { name, pendingRole: 'admin', orgName, trade: opts.trade ?? 'Zimmerei' }, opts);
  const { data, error } = await user.client.rpc('create_org_for_admin', {
    p_org_name: orgName,
    p_user_name: name,
    p_trade: opts.trade ?? 'Zimmerei',
  });
  if (error) throw new Error(`create_org_for_admin: ${error.message}`);
  return { ...user, organizationId: data as string };
}

// A member who joined with the invite code, signed in.
export async function registerMember(server: RunningServer, inviteCode: string, opts: UserOptions = {}): Promise<RegisteredUser> {
  const name = opts.name ?? 'Mitarbeiter Test';
  const user = await signUpConfirmed(server, { name, pendingRole: 'member', inviteCode }, opts);
  const { data, error } = await user.client.rpc('join_org_as_member', { p_invite_code: inviteCode, p_user_name: name });
  if (error) throw new Error(`join_org_as_member: ${error.message}`);
  return { ...user, organizationId: data as string };
}

// The organisation's invite code as its admin reads it.
export async function inviteCodeOf(admin: RegisteredUser): Promise<string> {
  const { data, error } = await admin.client.from('organizations').select('invite_code').eq('id', admin.organizationId).single();
  if (error) throw error;
  return (data as { invite_code: string }).invite_code;
}
