import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { createHmac } from 'node:crypto';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { clientFor } from './support/clients';
import { startServer, type RunningServer } from './support/server';
import { seedOrganization, seedUser, type SeededUser } from './support/seed';

let server: RunningServer;
let admin: SeededUser;
let member: SeededUser;
let foreignAdmin: SeededUser;

beforeAll(async () => {
  server = await startServer();
  const own = seedOrganization(server, 'Malerei Speicher');
  admin = seedUser(server, own, 'admin');
  member = seedUser(server, own, 'member');
  foreignAdmin = seedUser(server, seedOrganization(server, 'Fremd'), 'admin');
});

afterAll(async () => server?.stop());

type Body = Record<string, unknown>;

// The function's answer as the app's storage client reads it: data, or the error text.
async function sign(user: SeededUser | null, body: Body): Promise<{ data: any; error: string | null; status: number }> {
  const client = user ? user.client : clientFor(server);
  const { data, error } = await client.functions.invoke('storage-sign', { body });
  if (!error) return { data, error: null, status: 200 };
  const response = (error as { context?: Response }).context;
  const text = response ? (await response.json()).error : String(error);
  return { data: null, error: text, status: response?.status ?? 0 };
}

async function usage(): Promise<number> {
  const { data } = await admin.client.from('organizations').select('storage_used_bytes').single();
  return data!.storage_used_bytes as number;
}

describe('signed addresses round trip', () => {
  test('put → get → list → delete, with the byte counter following', async () => {
    const org = admin.organizationId;
    const path = `${org}/projekt-1/foto 1.jpg`;
    const bytes = Buffer.from(Array.from({ length: 5000 }, (_, i) => i % 251));
    const put = await sign(member, { action: 'put', bucket: 'project-photos', path });
    expect(put.error).toBeNull();
    const upload = await fetch(put.data.url, { method: 'PUT', body: bytes, headers: { 'Content-Type': 'image/jpeg' } });
    expect(upload.status).toBe(200);
    expect(await usage()).toBe(5000);

    const get = await sign(member, { action: 'get', bucket: 'project-photos', path, expiresIn: 300 });
    const download = await fetch(get.data.url);
    expect(download.status).toBe(200);
    expect(download.headers.get('content-type')).toBe('image/jpeg');
    expect(download.headers.get('x-content-type-options')).toBe('nosniff');
    expect(Buffer.from(await download.arrayBuffer()).equals(bytes)).toBe(true);

    // Replacing an object counts only the difference.
    const again = await sign(member, { action: 'put', bucket: 'project-photos', path });
    await fetch(again.data.url, { method: 'PUT', body: bytes.subarray(0, 3000), headers: { 'Content-Type': 'image/jpeg' } });
    expect(await usage()).toBe(3000);

    for (const prefix of [`${org}/projekt-1/`, org]) {
      const list = await sign(member, { action: 'list', bucket: 'project-photos', prefix });
      expect(list.data).toEqual({ keys: [path] });
    }
    expect((await sign(member, { action: 'list', bucket: 'project-photos', prefix: `${org}/leer/` })).data).toEqual({ keys: [] });

    expect((await sign(member, { action: 'delete', bucket: 'project-photos', path })).data).toEqual({ deleted: 1 });
    expect((await fetch(get.data.url)).status).toBe(404);
    expect(await usage()).toBe(0);
  });

  test('deletePrefix removes a project folder and reports the count', async () => {
    const prefix = `${admin.organizationId}/projekt-2/`;
    for (const name of ['a.jpg', 'b.jpg', 'unter/c.jpg']) {
      const { data } = await sign(member, { action: 'put', bucket: 'project-photos', path: prefix + name });
      expect((await fetch(data.url, { method: 'PUT', body: 'jpeg', headers: { 'Content-Type': 'image/jpeg' } })).status).toBe(200);
    }
    expect((await sign(member, { action: 'deletePrefix', bucket: 'project-photos', prefix })).status).toBe(403);
    expect((await sign(admin, { action: 'deletePrefix', bucket: 'project-photos', prefix })).data).toEqual({ deleted: 3 });
    expect((await sign(admin, { action: 'list', bucket: 'project-photos', prefix })).data).toEqual({ keys: [] });
    expect(await usage()).toBe(0);
  });

  test('personal photos live under the user id', async () => {
    const path = `${member.id}/personal/p1.jpg`;
    const { data } = await sign(member, { action: 'put', bucket: 'private-photos', path });
    expect((await fetch(data.url, { method: 'PUT', body: 'jpeg', headers: { 'Content-Type': 'image/jpeg' } })).status).toBe(200);
    expect((await sign(member, { action: 'list', bucket: 'private-photos', prefix: member.id })).data).toEqual({ keys: [path] });
    expect((await sign(admin, { action: 'get', bucket: 'private-photos', path })).status).toBe(403);
  });
});

describe('storage-sign refuses', () => {
  const org = () => admin.organizationId;
  test.each<[string, () => SeededUser | null, () => Body, number, string]>([
    ['an unknown action', () => member, () => ({ action: 'move', bucket: 'project-photos', path: `${org()}/a.jpg` }), 400, 'Unbekannte Aktion'],
    ['an unknown bucket', () => member, () => ({ action: 'get', bucket: 'geheim', path: `${org()}/a.jpg` }), 400, 'Unbekannter Bucket'],
    ['a missing path', () => member, () => ({ action: 'put', bucket: 'project-photos' }), 400, 'Pfad fehlt'],
    ['a missing prefix', () => member, () => ({ action: 'list', bucket: 'project-photos' }), 400, 'Präfix fehlt'],
    ['another organisation’s prefix', () => foreignAdmin, () => ({ action: 'get', bucket: 'project-photos', path: `${org()}/a.jpg` }), 403, 'Kein Zugriff'],
    ['another organisation’s listing', () => foreignAdmin, () => ({ action: 'list', bucket: 'org-documents', prefix: org() }), 403, 'Kein Zugriff'],
    ['a path climbing out', () => member, () => ({ action: 'put', bucket: 'project-photos', path: `${org()}/../x.jpg` }), 400, 'Ungültiger Pfad'],
    ['an absolute path', () => member, () => ({ action: 'put', bucket: 'project-photos', path: `/${org()}/x.jpg` }), 400, 'Ungültiger Pfad'],
    ['a control character', () => member, () => ({ action: 'put', bucket: 'project-photos', path: `${org()}/x\n.jpg` }), 400, 'Ungültiger Pfad'],
    ['an overlong path', () => member, () => ({ action: 'put', bucket: 'project-photos', path: `${org()}/${'x'.repeat(600)}` }), 400, 'Ungültiger Pfad'],
    ['a logo upload by a member', () => member, () => ({ action: 'put', bucket: 'org-logos', path: `${org()}/logo.png` }), 403, 'Keine Berechtigung'],
    ['the console bucket for a business user', () => admin, () => ({ action: 'get', bucket: 'cockpit-documents', path: 'x/a.pdf' }), 403, 'Keine Berechtigung'],
    ['a share-link read', () => member, () => ({ action: 'get', bucket: 'project-photos', path: `${org()}/a.jpg`, shareToken: 'abc' }), 403, 'Freigabe'],
    ['a bad lifetime', () => member, () => ({ action: 'get', bucket: 'project-photos', path: `${org()}/a.jpg`, expiresIn: -5 }), 400, 'Gültigkeitsdauer'],
    ...[0, 1.5, 7 * 24 * 3600 + 1, 1e300, '3600', true].map((expiresIn) => [`a lifetime of ${JSON.stringify(expiresIn)}`,
      () => member, () => ({ action: 'get', bucket: 'project-photos', path: `${org()}/a.jpg`, expiresIn }), 400, 'Gültigkeitsdauer'] as [string, () => SeededUser, () => Body, number, string]),
    ['a lifetime on an upload', () => member, () => ({ action: 'put', bucket: 'project-photos', path: `${org()}/a.jpg`, expiresIn: 0 }), 400, 'Gültigkeitsdauer'],
    ['a caller without session', () => null, () => ({ action: 'get', bucket: 'project-photos', path: `${org()}/a.jpg` }), 401, 'Nicht angemeldet'],
  ])('%s', async (_name, user, body, status, message) => {
    const result = await sign(user(), body());
    expect(result.status).toBe(status);
    expect(result.error).toContain(message);
  });
});

test('a download address lives up to seven days', async () => {
  const week = 7 * 24 * 3600;
  const { data, status } = await sign(member, { action: 'get', bucket: 'project-photos', path: `${admin.organizationId}/a.jpg`, expiresIn: week });
  expect(status).toBe(200);
  const expires = Number(new URL(data.url).searchParams.get('expires'));
  expect(expires - Math.floor(Date.now() / 1000)).toBeGreaterThan(week - 60);
});

describe('signed addresses refuse', () => {
  const secret = () => readFileSync(join(server.dataDir, 'storage_secret'), 'utf8').trim();
  const signature = (method: string, bucket: string, key: string, expires: number) =>
    createHmac('sha256', secret()).update(`brixel-storage\n${method}\n${bucket}\n${key}\n${expires}`).digest('base64url');

  test.each<[string, (url: URL) => void, string, string, number, string]>([
    ['a tampered signature', (u) => u.searchParams.set('signature', 'A'.repeat(43)), 'image/jpeg', 'jpeg', 403, 'Signatur ungültig'],
    ['another key', (u) => { u.pathname = u.pathname.replace('bild.jpg', 'anderes.jpg'); }, 'image/jpeg', 'jpeg', 403, 'Signatur ungültig'],
    ['a later expiry', (u) => u.searchParams.set('expires', String(Number(u.searchParams.get('expires')) + 3600)), 'image/jpeg', 'jpeg', 403, 'Signatur ungültig'],
    ['an expired address', (u) => {
      const key = `${admin.organizationId}/bild.jpg`;
      const past = Math.floor(Date.now() / 1000) - 10;
      u.searchParams.set('expires', String(past));
      u.searchParams.set('signature', signature('PUT', 'project-photos', key, past));
    }, 'image/jpeg', 'jpeg', 403, 'abgelaufen'],
    ['active content', () => {}, 'text/html', '<script>alert(1)</script>', 415, 'Dateityp'],
    ['SVG as a photo', () => {}, 'image/svg+xml', '<svg/>', 415, 'Dateityp'],
  ])('%s', async (_name, change, type, body, status, message) => {
    const { data } = await sign(member, { action: 'put', bucket: 'project-photos', path: `${admin.organizationId}/bild.jpg` });
    const url = new URL(data.url);
    change(url);
    const response = await fetch(url, { method: 'PUT', body, headers: { 'Content-Type': type } });
    expect(response.status).toBe(status);
    expect((await response.json()).error).toContain(message);
    const list = await sign(member, { action: 'list', bucket: 'project-photos', prefix: admin.organizationId });
    expect(list.data.keys).toEqual([]);
  });

  test('a download address does not upload, an oversized logo is refused, nothing is written', async () => {
    const path = `${admin.organizationId}/logo.png`;
    const get = await sign(admin, { action: 'get', bucket: 'org-logos', path });
    expect((await fetch(get.data.url, { method: 'PUT', body: 'png', headers: { 'Content-Type': 'image/png' } })).status).toBe(403);
    const put = await sign(admin, { action: 'put', bucket: 'org-logos', path });
    const big = await fetch(put.data.url, { method: 'PUT', body: Buffer.alloc(3 * 1024 * 1024), headers: { 'Content-Type': 'image/png' } });
    expect(big.status).toBe(413);
    expect((await fetch(get.data.url)).status).toBe(404);
    expect(await usage()).toBe(0);
  });

  test('adjust_org_storage is accepted but leaves the server’s count alone', async () => {
    const { error } = await admin.client.rpc('adjust_org_storage', { p_org_id: admin.organizationId, p_delta_bytes: 999999 });
    expect(error).toBeNull();
    expect(await usage()).toBe(0);
    const foreign = await foreignAdmin.client.rpc('adjust_org_storage', { p_org_id: admin.organizationId, p_delta_bytes: 1 });
    expect(foreign.error?.code).toBe('42501');
  });
});

describe('storage quota per organisation', () => {
  let small: RunningServer;
  let owner: SeededUser;
  let colleague: SeededUser;
  let other: SeededUser;
  const megabyte = 1024 * 1024;

  beforeAll(async () => {
    small = await startServer(['--storage-quota-mb', '1']);
    const org = seedOrganization(small, 'Kleiner Speicher');
    owner = seedUser(small, org, 'admin');
    colleague = seedUser(small, org, 'member');
    other = seedUser(small, seedOrganization(small, 'Nachbar'), 'admin');
  });

  afterAll(async () => small?.stop());

  const used = async (user: SeededUser) =>
    (await user.client.from('organizations').select('storage_used_bytes').single()).data!.storage_used_bytes as number;
  async function upload(user: SeededUser, name: string, bytes: number) {
    const { data } = await user.client.functions.invoke('storage-sign',
      { body: { action: 'put', bucket: 'org-documents', path: `${user.organizationId}/${name}` } });
    const response = await fetch(data.url, { method: 'PUT', body: Buffer.alloc(bytes, 7), headers: { 'Content-Type': 'application/pdf' } });
    return { status: response.status, body: await response.json() };
  }
  const keys = async (user: SeededUser) => (await user.client.functions.invoke('storage-sign',
    { body: { action: 'list', bucket: 'org-documents', prefix: user.organizationId } })).data.keys;

  test('an upload beyond the quota is refused and stores nothing', async () => {
    expect((await upload(owner, 'a.pdf', 600_000)).status).toBe(200);
    const refused = await upload(colleague, 'b.pdf', 600_000);
    expect(refused.status).toBe(413);
    expect(refused.body.error).toBe('Speicherplatz des Betriebs ist voll (1 MB). Bitte nicht mehr benötigte Dateien löschen.');
    expect(await keys(owner)).toEqual([`${owner.organizationId}/a.pdf`]);
    expect(await used(owner)).toBe(600_000);

    // Replacing counts only the difference; another business has its own quota.
    expect((await upload(owner, 'a.pdf', megabyte)).status).toBe(200);
    expect((await upload(owner, 'c.pdf', 1)).status).toBe(413);
    expect((await upload(other, 'a.pdf', 900_000)).status).toBe(200);
    expect(await used(owner)).toBe(megabyte);

    await owner.client.functions.invoke('storage-sign', { body: { action: 'delete', bucket: 'org-documents', path: `${owner.organizationId}/a.pdf` } });
    expect((await upload(colleague, 'b.pdf', 600_000)).status).toBe(200);
    expect(await used(owner)).toBe(600_000);
  });

  test('uploads at the same time cannot pass the quota together', async () => {
    const answers = await Promise.all([0, 1, 2, 3].map((i) => upload(other, `parallel-${i}.pdf`, 60_000)));
    const stored = answers.filter((answer) => answer.status === 200).length;
    expect(answers.every((answer) => answer.status === 200 || answer.status === 413)).toBe(true);
    expect(stored).toBe(2);
    expect(await used(other)).toBe(900_000 + stored * 60_000);
  });
});
