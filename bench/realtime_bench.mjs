// Change feed under load on loopback: SOCKETS subscribed sockets (each its own member of one
// organisation, so every socket is its own policy group), then a burst of WRITES inserts.
// Prints delivery latency p50/p99 (write request sent → event received on a socket).
// Usage: node bench/realtime_bench.mjs [server binary]
//   env BRIXEL_BENCH_SOCKETS (200), BRIXEL_BENCH_WRITES (100), BRIXEL_BENCH_CONCURRENCY (4)
import { spawn, execFileSync } from 'node:child_process';
import { createHmac, randomUUID } from 'node:crypto';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';

const root = fileURLToPath(new URL('..', import.meta.url));
const WebSocket = createRequire(join(root, 'package.json'))('ws');
const binary = process.argv[2] ?? process.env.BRIXEL_SERVER_BIN ?? join(root, 'build/native/server/brixel-server');
const SOCKETS = Number(process.env.BRIXEL_BENCH_SOCKETS ?? 200);
const WRITES = Number(process.env.BRIXEL_BENCH_WRITES ?? 100);
const CONCURRENCY = Number(process.env.BRIXEL_BENCH_CONCURRENCY ?? 4);

const port = await new Promise((resolve) => {
  const probe = createServer().listen(0, '127.0.0.1', () => {
    const p = probe.address().port;
    probe.close(() => resolve(p));
  });
});
const dataDir = mkdtempSync(join(tmpdir(), 'brixel-rt-bench-'));
const url = `http://127.0.0.1:${port}`;
const server = spawn(binary, ['--data-dir', dataDir, '--port', String(port), '--address', '127.0.0.1', '--public-url', url],
  { stdio: ['ignore', 'ignore', 'pipe'] });
let serverLog = '';
server.stderr.on('data', (c) => { serverLog += c; });
const done = (code) => { server.kill('SIGTERM'); rmSync(dataDir, { recursive: true, force: true }); process.exit(code); };

for (let i = 0; ; i++) {
  try { if ((await fetch(`${url}/health`)).ok) break; } catch { /* starting */ }
  if (i > 400) { console.error(serverLog); done(1); }
  await new Promise((r) => setTimeout(r, 50));
}
const key = readFileSync(join(dataDir, 'publishable_key'), 'utf8').trim();
const secret = readFileSync(join(dataDir, 'jwt_secret'), 'utf8').trim();
const token = (sub) => {
  const b64 = (o) => Buffer.from(JSON.stringify(o)).toString('base64url');
  const now = Math.floor(Date.now() / 1000);
  const body = `${b64({ alg: 'HS256', typ: 'JWT' })}.${b64({ sub, role: 'authenticated', aal: 'aal1', iat: now, exp: now + 3600 })}`;
  return `${body}.${createHmac('sha256', secret).update(body).digest('base64url')}`;
};

// Fixture rows straight into the database file.
const org = randomUUID();
const admin = randomUUID();
const members = Array.from({ length: SOCKETS }, () => randomUUID());
const stamp = "'2026-01-01T00:00:00+00:00'";
let sql = `PRAGMA busy_timeout=5000; BEGIN;
INSERT INTO organizations (id, name, invite_code, created_at) VALUES ('${org}', 'Bench', 'BENCH1', ${stamp});\n`;
for (const [id, role] of [[admin, 'admin'], ...members.map((m) => [m, 'member'])]) {
  sql += `INSERT INTO auth_users (id, email, created_at, updated_at, raw_user_meta_data) VALUES ('${id}', '${id}@bench.test', ${stamp}, ${stamp}, '{}');
INSERT INTO profiles (id, organization_id, name, role, is_superadmin, created_at) VALUES ('${id}', '${org}', 'P', '${role}', 0, ${stamp});\n`;
}
execFileSync('sqlite3', [join(dataDir, 'brixel.db')], { input: `${sql}COMMIT;` });

const latencies = [];
const sentAt = new Map();
const sockets = await Promise.all(members.map((member, i) => new Promise((resolve, reject) => {
  const ws = new WebSocket(`${url.replace('http', 'ws')}/realtime/v1/websocket?apikey=${key}&vsn=2.0.0`);
  ws.on('error', reject);
  ws.on('open', () => ws.send(JSON.stringify(['1', '1', `realtime:bench-${i}`, 'phx_join', {
    config: { postgres_changes: [{ event: '*', schema: 'public', table: 'time_entries', filter: `organization_id=eq.${org}` }] },
    access_token: token(member) }])));
  ws.on('message', (data) => {
    const [, ref, , event, payload] = JSON.parse(String(data));
    if (event === 'phx_reply' && ref === '1') {
      if (payload.status === 'ok') resolve(ws); else reject(new Error(JSON.stringify(payload)));
    } else if (event === 'postgres_changes') {
      const started = sentAt.get(payload.data.record.note);
      if (started !== undefined) latencies.push(performance.now() - started);
    }
  });
})));

const adminToken = token(admin);
const started = performance.now();
let next = 0;
await Promise.all(Array.from({ length: CONCURRENCY }, async () => {
  while (next < WRITES) {
    const note = `w${next++}`;
    sentAt.set(note, performance.now());
    const response = await fetch(`${url}/rest/v1/time_entries`, {
      method: 'POST',
      headers: { apikey: key, Authorization: `Bearer ${adminToken}`, 'Content-Type': 'application/json', Prefer: 'return=minimal' },
      body: JSON.stringify({ organization_id: org, user_id: admin, date: '2026-03-02', from_time: '07:00', to_time: '15:00', note }),
    });
    if (!response.ok) { console.error(await response.text()); done(1); }
  }
}));
const expected = SOCKETS * WRITES;
const deadline = performance.now() + 30_000;
while (latencies.length < expected && performance.now() < deadline) await new Promise((r) => setTimeout(r, 20));
const elapsed = performance.now() - started;
for (const ws of sockets) ws.terminate();

latencies.sort((a, b) => a - b);
const pick = (q) => latencies[Math.min(latencies.length - 1, Math.floor(q * latencies.length))] ?? NaN;
const result = {
  sockets: SOCKETS, writes: WRITES, delivered: latencies.length, expected,
  p50_ms: Number(pick(0.5).toFixed(1)), p99_ms: Number(pick(0.99).toFixed(1)), max_ms: Number(pick(1).toFixed(1)),
  events_per_s: Math.round(latencies.length / (elapsed / 1000)),
};
console.log(`[bench] Änderungsfeed: ${SOCKETS} Sockets, ${WRITES} Schreibvorgänge → ${result.delivered}/${expected} Ereignisse, ` +
  `Latenz p50 ${result.p50_ms} ms, p99 ${result.p99_ms} ms (${result.events_per_s} Ereignisse/s)`);
console.log(JSON.stringify(result));
done(result.delivered === expected ? 0 : 1);
