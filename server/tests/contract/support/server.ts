import { execFileSync, spawn, type ChildProcess } from 'node:child_process';
import { randomUUID } from 'node:crypto';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = fileURLToPath(new URL('../../../../', import.meta.url));
export const serverBinary = process.env.BRIXEL_SERVER_BIN ?? join(root, 'build/native/server/brixel-server');

export interface RunningServer {
  url: string;
  databaseUrl: string | null;  // null: SQLite in the data directory
  port: number;
  dataDir: string;
  publishableKey: string;
  jwtSecret: string;
  log: () => string;
  stop: () => Promise<void>;
  restart: () => Promise<void>;
}

async function freePort(): Promise<number> {
  return new Promise((resolve, reject) => {
    const probe = createServer();
    probe.once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const address = probe.address();
      const port = typeof address === 'object' && address ? address.port : 0;
      probe.close(() => resolve(port));
    });
  });
}

async function waitForHealth(url: string, child: ChildProcess, output: () => string): Promise<void> {
  const deadline = Date.now() + 20_000;
  while (Date.now() < deadline) {
    if (child.exitCode !== null) throw new Error(`server exited early:\n${output()}`);
    try {
      const response = await fetch(`${url}/health`);
      if (response.ok) return;
    } catch {
      // not up yet
    }
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error(`server did not become ready:\n${output()}`);
}

// With BRIXEL_TEST_PG set (a postgres:// URL of a throw-away cluster), every server gets its own database.
const postgresBase = process.env.BRIXEL_TEST_PG ?? '';

function createDatabase(): string | null {
  if (!postgresBase) return null;
  const name = `brixel_${randomUUID().replace(/-/g, '').slice(0, 12)}`;
  execFileSync('psql', [postgresBase, '-q', '-c', `CREATE DATABASE ${name}`]);
  const url = new URL(postgresBase);
  url.pathname = `/${name}`;
  return url.toString();
}

function dropDatabase(databaseUrl: string | null): void {
  if (!databaseUrl) return;
  const name = new URL(databaseUrl).pathname.slice(1);
  execFileSync('psql', [postgresBase, '-q', '-c', `DROP DATABASE IF EXISTS ${name} WITH (FORCE)`]);
}

export interface LaunchOptions {
  publicUrl?: boolean;  // false: no --public-url, the server keeps its own in the data directory
  fileLimit?: number;   // open-file limit of the process (ulimit -n)
}

// Starts a real server process on a fresh data directory (and database).
export async function startServer(extraArgs: string[] = [], env: Record<string, string> = {},
  shared?: { dataDir: string; databaseUrl: string | null }, launch: LaunchOptions = {}): Promise<RunningServer> {
  const dataDir = shared?.dataDir ?? mkdtempSync(join(tmpdir(), 'brixel-contract-'));
  const databaseUrl = shared ? shared.databaseUrl : createDatabase();
  const port = await freePort();
  const url = `http://127.0.0.1:${port}`;
  let output = '';
  let child: ChildProcess;

  const args = ['--data-dir', dataDir, '--port', String(port), '--address', '127.0.0.1',
    ...(launch.publicUrl === false ? [] : ['--public-url', url]), ...(databaseUrl ? ['--db', databaseUrl] : []), ...extraArgs];
  const [command, commandArgs]: [string, string[]] = launch.fileLimit
    ? ['bash', ['-c', `ulimit -n ${launch.fileLimit}; exec "$0" "$@"`, serverBinary, ...args]]
    : [serverBinary, args];
  const start = async () => {
    child = spawn(command, commandArgs, {
      env: { ...process.env, ...env },
      stdio: ['ignore', 'pipe', 'pipe'],
    });
    child.stdout?.on('data', (chunk) => (output += chunk));
    child.stderr?.on('data', (chunk) => (output += chunk));
    await waitForHealth(url, child, () => output);
  };
  const stopChild = async () => {
    if (!child || child.exitCode !== null) return;
    const exited = new Promise((resolve) => child.once('exit', resolve));
    child.kill('SIGTERM');
    await exited;
  };
  await start();

  return {
    url,
    databaseUrl,
    port,
    dataDir,
    publishableKey: readFileSync(join(dataDir, 'publishable_key'), 'utf8').trim(),
    jwtSecret: readFileSync(join(dataDir, 'jwt_secret'), 'utf8').trim(),
    log: () => output,
    stop: async () => {
      await stopChild();
      if (shared) return;
      dropDatabase(databaseUrl);
      rmSync(dataDir, { recursive: true, force: true });
    },
    restart: async () => {
      await stopChild();
      await start();
    },
  };
}
