import { defineConfig } from '@playwright/test';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = fileURLToPath(new URL('../..', import.meta.url));
// One data directory and port per run (so runs side by side do not meet); workers inherit both
// through the environment and read the outbox there.
process.env.BRIXEL_E2E_DATA_DIR ??= mkdtempSync(join(tmpdir(), 'brixel-e2e-'));
process.env.BRIXEL_E2E_PORT ??= String(10000 + Math.floor(Math.random() * 20000));
const port = Number(process.env.BRIXEL_E2E_PORT);
const dataDir = process.env.BRIXEL_E2E_DATA_DIR;
const server = process.env.BRIXEL_SERVER_BIN ?? 'build/native/server/brixel-server';

export default defineConfig({
  testDir: '.',
  // Every test signs up its own business and reads mails by its own address, so two run at once.
  // They share the machine's cores, so the limits for a test and for a condition leave room.
  workers: 2,
  timeout: 120_000,
  expect: { timeout: 10_000 },
  reporter: [['list']],
  use: {
    baseURL: `http://127.0.0.1:${port}`,
    locale: 'de-DE',
    timezoneId: 'Europe/Berlin',
    launchOptions: {
      executablePath: process.env.CHROMIUM_PATH ?? '/usr/bin/chromium',
      args: [
        '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
        '--disable-background-networking', '--disable-component-update', '--disable-sync',
      ],
    },
  },
  webServer: {
    command: `"${server}" --data-dir "${dataDir}" --port ${port} --public-url http://127.0.0.1:${port} --app-dir build/app`,
    cwd: root,
    url: `http://127.0.0.1:${port}/health`,
    reuseExistingServer: false,
    timeout: 30_000,
  },
});
