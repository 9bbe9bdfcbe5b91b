import { randomUUID } from 'node:crypto';
import { statSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { clientFor } from './support/clients';
import { startPushService, vapidClaims, type Device, type PushService } from './support/push_service';
import { startServer, type RunningServer } from './support/server';
import { seedBusiness, sql, type Business, type SeededUser } from './support/seed';

// send_push through the real client: the server picks recipients and texts, the delivery
// worker encrypts and posts to a push service on loopback, the devices decrypt.
let service: PushService;
let server: RunningServer;
let b: Business;
let foreign: Business;
const devices = new Map<string, Device>();  // person id -> device
const project = randomUUID();
const foreignProject = randomUUID();
let request = '';  // the member's open absence request
let decided = '';  // one the admin turned down
let foreignAbsence = '';

async function subscribe(user: SeededUser, device: Device) {
  return user.client.rpc('register_push_subscription', { p_endpoint: device.endpoint, p_p256dh: device.p256dh, p_auth: device.auth });
}

// Resolves with the posts after the first `before`, once `count` more arrived.
async function delivered(before: number, count: number) {
  return (await service.waitFor(before + count)).slice(before);
}

beforeAll(async () => {
  service = await startPushService();
  server = await startServer([], { BRIXEL_PUSH_ALLOW_LOOPBACK: '1', BRIXEL_PUSH_CA_FILE: service.caFile });
  b = seedBusiness(server);
  foreign = seedBusiness(server, undefined, 'Fremde Zimmerei');
  for (const [id, org, creator, name] of [[project, b.org, b.admin.id, 'Halle Nord'], [foreignProject, foreign.org, foreign.admin.id, 'Fremd']])
    sql(server, `INSERT INTO projects (id, organization_id, created_by, name, created_at) VALUES ('${id}', '${org}', '${creator}', '${name}', '2026-01-01T00:00:00+00:00');`);
  const absence = async (user: SeededUser, type: string, from: string, to: string) => {
    const { data, error } = await user.client.from('absences')
      .insert({ organization_id: user.organizationId, user_id: user.id, type, from_date: from, to_date: to })
      .select('id').single();
    expect(error).toBeNull();
    return data!.id as string;
  };
  request = await absence(b.member, 'Urlaub', '2026-08-03', '2026-08-14');
  decided = await absence(b.member, 'Krank', '2026-08-05', '2026-08-05');
  foreignAbsence = await absence(foreign.member, 'Urlaub', '2026-08-03', '2026-08-03');
  expect((await b.admin.client.from('absences').update({ approval_status: 'abgelehnt' }).eq('id', decided)).error).toBeNull();
  for (const user of [b.admin, b.polier, b.member]) {
    const device = service.device();
    devices.set(user.id, device);
    expect((await subscribe(user, device)).error).toBeNull();
  }
});

afterAll(async () => {
  await server?.stop();
  await service?.close();
});

describe('send_push', () => {
  const cases = [
    {
      name: 'a reminder reaches the chosen colleagues, trimmed, under the sender name',
      from: () => b.admin, kind: 'reminder',
      args: () => ({ p_user_ids: [b.member.id, b.polier.id, b.owner.id, b.member.id], p_text: '  Bitte Stunden nachtragen ' }),
      result: { sent: 2, noToken: 1 },
      to: () => ({
        [b.member.id]: { title: 'Erinnerung von Person admin', body: 'Bitte Stunden nachtragen' },
        [b.polier.id]: { title: 'Erinnerung von Person admin', body: 'Bitte Stunden nachtragen' },
      }),
    },
    {
      name: 'an absence request goes to the admins and poliers but not the sender, its text from the row',
      from: () => b.member, kind: 'absence_request', args: () => ({ p_absence_id: request }),
      result: { sent: 2, noToken: 1 },
      to: () => ({
        [b.admin.id]: { title: 'Neuer Abwesenheitsantrag', body: 'Person member: Urlaub 03.08.2026–14.08.2026' },
        [b.polier.id]: { title: 'Neuer Abwesenheitsantrag', body: 'Person member: Urlaub 03.08.2026–14.08.2026' },
      }),
    },
    {
      name: 'a complaint goes to the admins',
      from: () => b.polier, kind: 'beanstandung',
      args: () => ({ p_supplier: 'Holz Meier', p_articles: ['Latten', 'Balken', 'Bretter', 'Schalung'] }),
      result: { sent: 1, noToken: 1 },
      to: () => ({ [b.admin.id]: { title: 'Beanstandung bei Wareneingang', body: 'Holz Meier: Latten, Balken, Bretter (+1)' } }),
    },
    {
      name: 'hours entered for someone else',
      from: () => b.polier, kind: 'stunden',
      args: () => ({ p_user_id: b.member.id, p_action: 'created', p_date: '2026-03-09', p_site: 'Halle' }),
      result: { sent: 1, noToken: 0 },
      to: () => ({ [b.member.id]: { title: 'Stunden eingetragen', body: 'Person polier hat deine Stunden (Halle, 09.03.2026) eingetragen' } }),
    },
    {
      name: 'a crew stamp',
      from: () => b.admin, kind: 'kolonne', args: () => ({ p_user_ids: [b.member.id, b.polier.id], p_site: 'Halle', p_hours: 7.5 }),
      result: { sent: 2, noToken: 0 },
      to: () => ({
        [b.member.id]: { title: 'Stunden gestempelt', body: 'Person admin hat 7,5h für dich auf Halle gestempelt' },
        [b.polier.id]: { title: 'Stunden gestempelt', body: 'Person admin hat 7,5h für dich auf Halle gestempelt' },
      }),
    },
    {
      name: 'a goods receipt goes to the project\'s creator, named from the project',
      from: () => b.member, kind: 'wareneingang',
      args: () => ({ p_project_id: project, p_supplier: 'Holz Meier', p_positions: 3 }),
      result: { sent: 1, noToken: 0 },
      to: () => ({ [b.admin.id]: { title: 'Wareneingang', body: 'Person member hat 3 Positionen von Holz Meier für "Halle Nord" eingebucht' } }),
    },
    {
      name: 'an absence decision goes to the requester',
      from: () => b.admin, kind: 'absence_decision', args: () => ({ p_absence_id: decided }),
      result: { sent: 1, noToken: 0 },
      to: () => ({ [b.member.id]: { title: 'Antrag abgelehnt', body: 'Person admin hat deinen Antrag (Krank am 05.08.2026) abgelehnt.' } }),
    },
  ];

  test.each(cases.map((c) => [c.name, c] as const))('%s', async (_name, c) => {
    const before = service.received.length;
    const { data, error } = await c.from().client.rpc('send_push', { p_kind: c.kind, ...c.args() });
    expect(error).toBeNull();
    expect(data).toEqual(c.result);
    const posts = await delivered(before, c.result.sent);
    const byPerson = Object.fromEntries(posts.map((post) => {
      const [person, device] = [...devices].find(([, d]) => d.id === post.device)!;
      return [person, device.decrypt(post.body)];
    }));
    expect(byPerson).toEqual(c.to());
  });

  test('each post carries a VAPID token of the advertised key for the push service', async () => {
    const config = await (await fetch(`${server.url}/app-config.json`)).json();
    expect(statSync(join(server.dataDir, 'vapid_private_key')).mode & 0o777).toBe(0o600);
    const post = service.received[0];
    expect(post.headers['content-encoding']).toBe('aes128gcm');
    expect(Number(post.headers.ttl)).toBeGreaterThan(0);
    const { key, claims } = vapidClaims(String(post.headers.authorization));
    expect(key).toBe(config.vapidPublicKey);
    expect(claims.aud).toBe(service.origin);
    expect(claims.sub).toBe(server.url);
    expect(Number(claims.exp)).toBeGreaterThan(Date.now() / 1000);
  });
});

describe('refusals', () => {
  test('bad addresses, keys, kinds, recipients and texts are refused and nothing goes out', async () => {
    const device = service.device();
    const cases: Array<[string, () => PromiseLike<{ error: { message: string } | null }>, string]> = [
      ['plain http', () => b.member.client.rpc('register_push_subscription', { ...keys(device), p_endpoint: device.endpoint.replace('https', 'http') }), 'Die Push-Adresse muss mit https:// beginnen.'],
      ['private network', () => b.member.client.rpc('register_push_subscription', { ...keys(device), p_endpoint: 'https://10.1.2.3/push/x' }), 'Die Push-Adresse zeigt auf kein öffentliches Netz.'],
      ['link-local', () => b.member.client.rpc('register_push_subscription', { ...keys(device), p_endpoint: 'https://169.254.169.254/latest' }), 'Die Push-Adresse zeigt auf kein öffentliches Netz.'],
      ['link-local v6', () => b.member.client.rpc('register_push_subscription', { ...keys(device), p_endpoint: 'https://[fe80::1]/push' }), 'Die Push-Adresse zeigt auf kein öffentliches Netz.'],
      ['keys that are no point', () => b.member.client.rpc('register_push_subscription', { ...keys(device), p_p256dh: 'AAAA' }), 'Die Schlüssel des Push-Abonnements sind ungültig.'],
      ['a subscription written past the procedure', () => b.member.client.from('push_subscriptions').insert({ user_id: b.member.id, organization_id: b.org, endpoint: device.endpoint, p256dh: device.p256dh, auth: device.auth }), 'new row violates row-level security policy for table "push_subscriptions"'],
      ['an unknown kind', () => b.admin.client.rpc('send_push', { p_kind: 'werbung', p_user_ids: [b.member.id] }), 'Unbekannte Nachrichtenart: werbung'],
      ['a kind the caller may not send', () => b.member.client.rpc('send_push', { p_kind: 'reminder', p_user_ids: [b.polier.id], p_text: 'Hallo' }), 'Du darfst diese Nachricht nicht senden.'],
      ['a recipient of another business', () => b.admin.client.rpc('send_push', { p_kind: 'reminder', p_user_ids: [b.member.id, foreign.member.id], p_text: 'Hallo' }), 'Dieser Mitarbeiter gehört nicht zu deinem Betrieb.'],
      ['a goods receipt for another business\'s project', () => b.member.client.rpc('send_push', { p_kind: 'wareneingang', p_project_id: foreignProject, p_supplier: 'x', p_positions: 1 }), 'Dieses Projekt gehört nicht zu deinem Betrieb.'],
      ['a decision on another business\'s absence', () => b.admin.client.rpc('send_push', { p_kind: 'absence_decision', p_absence_id: foreignAbsence }), 'Diese Abwesenheit gehört nicht zu deinem Betrieb.'],
      ['a decision on an open request', () => b.admin.client.rpc('send_push', { p_kind: 'absence_decision', p_absence_id: request }), 'Du darfst diese Nachricht nicht senden.'],
      ['a request in a colleague\'s name', () => b.polier.client.rpc('send_push', { p_kind: 'absence_request', p_absence_id: request }), 'Du darfst diese Nachricht nicht senden.'],
      ['a request already decided', () => b.member.client.rpc('send_push', { p_kind: 'absence_request', p_absence_id: decided }), 'Du darfst diese Nachricht nicht senden.'],
      ['a reminder too long for one message', () => b.admin.client.rpc('send_push', { p_kind: 'reminder', p_user_ids: [b.member.id], p_text: 'ä'.repeat(501) }), 'Die Erinnerung ist zu lang für eine Push-Nachricht: höchstens 500 Zeichen.'],
      ['a message too long for one push', () => b.member.client.rpc('send_push', { p_kind: 'beanstandung', p_supplier: 'x'.repeat(4000), p_articles: [] }), 'Die Nachricht ist zu lang für eine Push-Nachricht.'],
    ];
    const before = service.received.length;
    const subscriptions = sql(server, 'SELECT COUNT(*) FROM push_subscriptions;');
    for (const [name, call, message] of cases) {
      const { error } = await call();
      expect(error?.message, name).toBe(message);
    }
    expect(sql(server, 'SELECT COUNT(*) FROM push_subscriptions;')).toBe(subscriptions);
    // Messages leave in the order they were written: once a later one arrived, nothing came before it.
    const marker = await b.admin.client.rpc('send_push', { p_kind: 'reminder', p_user_ids: [b.member.id], p_text: 'Zuletzt' });
    expect(marker.data).toEqual({ sent: 1, noToken: 0 });
    const posts = await delivered(before, 1);
    expect(devices.get(b.member.id)!.decrypt(posts[0].body)).toMatchObject({ body: 'Zuletzt' });
  });
});

const keys = (d: Device) => ({ p_endpoint: d.endpoint, p_p256dh: d.p256dh, p_auth: d.auth });

describe('subscriptions', () => {
  test('each person reads and removes only their own; a device moves with its sign-in', async () => {
    for (const user of [b.member, b.admin]) {
      const { data } = await user.client.from('push_subscriptions').select('user_id, endpoint');
      expect(data).toEqual([{ user_id: user.id, endpoint: devices.get(user.id)!.endpoint }]);
    }
    const removal = await b.member.client.from('push_subscriptions').delete().eq('user_id', b.admin.id).select();
    expect(removal.data).toEqual([]);
    expect(sql(server, `SELECT COUNT(*) FROM push_subscriptions WHERE user_id = '${b.admin.id}';`)).toBe('1');
    // The polier signs in on the member's device: one row, now the polier's.
    const shared = devices.get(b.member.id)!;
    expect((await subscribe(b.polier, shared)).error).toBeNull();
    expect(sql(server, `SELECT user_id FROM push_subscriptions WHERE endpoint = '${shared.endpoint}';`)).toBe(b.polier.id);
    expect((await subscribe(b.member, shared)).error).toBeNull();
  });

  test('a subscription the push service no longer knows is removed', async () => {
    const device = service.device();
    expect((await subscribe(b.operator, device)).error).toBeNull();
    service.answers.set(device.id, [410]);
    const before = service.received.length;
    const { data } = await b.admin.client.rpc('send_push', { p_kind: 'reminder', p_user_ids: [b.operator.id], p_text: 'Hallo' });
    expect(data).toEqual({ sent: 1, noToken: 0 });
    await delivered(before, 1);
    const deadline = Date.now() + 5000;
    while (sql(server, `SELECT COUNT(*) FROM push_subscriptions WHERE user_id = '${b.operator.id}';`) !== '0') {
      if (Date.now() > deadline) throw new Error('subscription still there');
      await new Promise((r) => setTimeout(r, 25));
    }
  });
});

// Two processes on one PostgreSQL database: each message is posted by one of them, once.
describe.runIf(Boolean(process.env.BRIXEL_TEST_PG))('several server processes', () => {
  test('every message goes out once', async () => {
    const second = await startServer([], { BRIXEL_PUSH_ALLOW_LOOPBACK: '1', BRIXEL_PUSH_CA_FILE: service.caFile },
      { dataDir: server.dataDir, databaseUrl: server.databaseUrl });
    try {
      const viaSecond = clientFor(second, b.admin.token);
      const before = service.received.length;
      const texts = ['eins', 'zwei', 'drei', 'vier', 'fünf', 'sechs'];
      await Promise.all(texts.map((text, i) => (i % 2 ? viaSecond : b.admin.client)
        .rpc('send_push', { p_kind: 'reminder', p_user_ids: [b.member.id], p_text: text })));
      await delivered(before, texts.length);
      const marker = await b.admin.client.rpc('send_push', { p_kind: 'reminder', p_user_ids: [b.member.id], p_text: 'Ende' });
      expect(marker.error).toBeNull();
      const posts = await delivered(before, texts.length + 1);
      const bodies = posts.map((p) => (devices.get(b.member.id)!.decrypt(p.body) as { body: string }).body);
      expect(bodies.slice(0, texts.length).sort()).toEqual([...texts].sort());
      expect(bodies[texts.length]).toBe('Ende');
    } finally {
      await second.stop();
    }
  });
});
