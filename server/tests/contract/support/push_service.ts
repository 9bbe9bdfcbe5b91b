import { createECDH, createDecipheriv, createPublicKey, hkdfSync, randomBytes, randomUUID, verify } from 'node:crypto';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createServer, type Server } from 'node:https';
import type { AddressInfo } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

// A push service on loopback speaking TLS with a throw-away certificate, and browser-side
// devices that decrypt what reaches them (RFC 8291) and check the sender's token (RFC 8292).

export interface Received {
  device: string;
  headers: Record<string, string | string[] | undefined>;
  body: Buffer;
}

export interface Device {
  id: string;
  endpoint: string;
  p256dh: string;
  auth: string;
  decrypt: (body: Buffer) => unknown;
}

export interface PushService {
  origin: string;
  caFile: string;
  received: Received[];
  // Answers for a device's posts, in order; 201 once they are used up.
  answers: Map<string, number[]>;
  device: () => Device;
  // Resolves once `count` posts arrived in all, or rejects after `ms`.
  waitFor: (count: number, ms?: number) => Promise<Received[]>;
  close: () => Promise<void>;
}

export async function startPushService(): Promise<PushService> {
  const dir = mkdtempSync(join(tmpdir(), 'brixel-push-'));
  const keyFile = join(dir, 'key.pem');
  const caFile = join(dir, 'cert.pem');
  execFileSync('openssl', ['req', '-x509', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1', '-nodes',
    '-keyout', keyFile, '-out', caFile, '-days', '1', '-subj', '/CN=127.0.0.1', '-addext', 'subjectAltName=IP:127.0.0.1'],
  { stdio: 'ignore' });
  const received: Received[] = [];
  const answers = new Map<string, number[]>();
  const server: Server = createServer({ key: readFileSync(keyFile), cert: readFileSync(caFile) }, (req, res) => {
    const chunks: Buffer[] = [];
    req.on('data', (c: Buffer) => chunks.push(c));
    req.on('end', () => {
      const device = (req.url ?? '').split('/').pop() ?? '';
      received.push({ device, headers: req.headers, body: Buffer.concat(chunks) });
      res.statusCode = answers.get(device)?.shift() ?? 201;
      res.end();
    });
  });
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  const origin = `https://127.0.0.1:${(server.address() as AddressInfo).port}`;

  const device = (): Device => {
    const ecdh = createECDH('prime256v1');
    const publicKey = ecdh.generateKeys();
    const auth = randomBytes(16);
    const id = randomUUID();
    return {
      id,
      endpoint: `${origin}/push/${id}`,
      p256dh: publicKey.toString('base64url'),
      auth: auth.toString('base64url'),
      decrypt: (body) => JSON.parse(decrypt(body, ecdh, publicKey, auth)),
    };
  };

  const waitFor = async (count: number, ms = 10_000) => {
    const deadline = Date.now() + ms;
    while (received.length < count) {
      if (Date.now() > deadline) throw new Error(`${received.length} of ${count} push messages arrived`);
      await new Promise((r) => setTimeout(r, 25));
    }
    return received.slice(0, count);
  };

  return {
    origin, caFile, received, answers, device, waitFor,
    close: async () => {
      await new Promise((resolve) => server.close(resolve));
      rmSync(dir, { recursive: true, force: true });
    },
  };
}

// What the browser does with a message: RFC 8291 keys, one aes128gcm record (RFC 8188).
function decrypt(body: Buffer, ecdh: ReturnType<typeof createECDH>, ownPublic: Buffer, auth: Buffer): string {
  const salt = body.subarray(0, 16);
  const keyLength = body[20];
  const senderPublic = body.subarray(21, 21 + keyLength);
  const record = body.subarray(21 + keyLength);
  const secret = ecdh.computeSecret(senderPublic);
  const info = Buffer.concat([Buffer.from('WebPush: info\0'), ownPublic, senderPublic]);
  const ikm = Buffer.from(hkdfSync('sha256', secret, auth, info, 32));
  const cek = Buffer.from(hkdfSync('sha256', ikm, salt, Buffer.from('Content-Encoding: aes128gcm\0'), 16));
  const nonce = Buffer.from(hkdfSync('sha256', ikm, salt, Buffer.from('Content-Encoding: nonce\0'), 12));
  const decipher = createDecipheriv('aes-128-gcm', cek, nonce);
  decipher.setAuthTag(record.subarray(record.length - 16));
  const plain = Buffer.concat([decipher.update(record.subarray(0, record.length - 16)), decipher.final()]);
  if (plain[plain.length - 1] !== 2) throw new Error('not the last record');
  return plain.subarray(0, plain.length - 1).toString('utf8');
}

// The claims of a VAPID authorization ("vapid t=<jwt>, k=<key>") whose signature verifies
// with the key it names; throws otherwise.
export function vapidClaims(authorization: string): { key: string; claims: Record<string, unknown> } {
  const match = /^vapid t=([^.]+)\.([^.]+)\.([^,]+), k=(.+)$/.exec(authorization);
  if (!match) throw new Error(`no VAPID authorization: ${authorization}`);
  const [, head, payload, signature, key] = match;
  const point = Buffer.from(key, 'base64url');
  const publicKey = createPublicKey({
    key: { kty: 'EC', crv: 'P-256', x: point.subarray(1, 33).toString('base64url'), y: point.subarray(33).toString('base64url') },
    format: 'jwk',
  });
  const ok = verify('sha256', Buffer.from(`${head}.${payload}`), { key: publicKey, dsaEncoding: 'ieee-p1363' },
    Buffer.from(signature, 'base64url'));
  if (!ok) throw new Error('VAPID signature does not verify');
  if (JSON.parse(Buffer.from(head, 'base64url').toString()).alg !== 'ES256') throw new Error('not ES256');
  return { key, claims: JSON.parse(Buffer.from(payload, 'base64url').toString()) };
}
