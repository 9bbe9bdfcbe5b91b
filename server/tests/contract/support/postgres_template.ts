import { execFileSync } from 'node:child_process';
import { randomUUID } from 'node:crypto';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { TestProject } from 'vitest/node';
import { postgresBase, postgresUrl, startServer } from './server';

declare module 'vitest' {
  export interface ProvidedContext {
    postgresTemplate: string;
  }
}

// On PostgreSQL, one server migrates a database once; every test server then starts on a
// copy of it (CREATE DATABASE … TEMPLATE) instead of migrating an empty one again.
export default async function setup(project: TestProject): Promise<(() => void) | undefined> {
  if (!postgresBase) return undefined;
  const template = `brixel_template_${randomUUID().replace(/-/g, '').slice(0, 12)}`;
  execFileSync('psql', [postgresBase, '-q', '-c', `CREATE DATABASE ${template}`]);
  const dataDir = mkdtempSync(join(tmpdir(), 'brixel-template-'));
  try {
    const server = await startServer([], {}, { dataDir, databaseUrl: postgresUrl(template) });
    await server.stop();
  } finally {
    rmSync(dataDir, { recursive: true, force: true });
  }
  project.provide('postgresTemplate', template);
  return () => {
    execFileSync('psql', [postgresBase, '-q', '-c', `DROP DATABASE IF EXISTS ${template} WITH (FORCE)`]);
  };
}
