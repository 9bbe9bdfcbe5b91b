/// <reference types="vitest/config" />
import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';
import { fileURLToPath } from 'node:url';
const appDir = fileURLToPath(new URL('.', import.meta.url));
export default defineConfig({
    root: appDir,
    plugins: [react()],
    build: {
        outDir: fileURLToPath(new URL('../build/app', import.meta.url)),
        emptyOutDir: true,
        target: 'es2022',
        chunkSizeWarningLimit: 700,
    },
    server: { port: 5173 },
    test: {
        root: appDir,
        include: ['src/**/*.test.ts', 'src/**/*.test.tsx'],
        environment: 'node',
    },
});
