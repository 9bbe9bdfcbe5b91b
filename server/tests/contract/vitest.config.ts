import { defineConfig } from 'vitest/config';
import { fileURLToPath } from 'node:url';

export default defineConfig({
  test: {
    root: fileURLToPath(new URL('.', import.meta.url)),
    include: ['**/*.test.ts'],
    environment: 'node',
    // The SQLite and PostgreSQL runs share the cores side by side; password hashing is slow on purpose.
    testTimeout: 60_000,
    hookTimeout: 60_000,
    // Each file starts its own server on its own data directory.
    fileParallelism: true,
    maxWorkers: 2,
  },
});
