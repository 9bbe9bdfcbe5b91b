import { request } from 'node:http';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { createClient, type SupabaseClient } from '@supabase/supabase-js';
import WebSocket from 'ws';
import { startServer, type LaunchOptions, type RunningServer } from './support/server';
import { seedOrganization, seedUser } from './support/seed';
import { STRONG_PASSWORD, latestMailTo, linkFrom, uniqueEmail } from './support/users';

const FORGED = 'angreifer.example';

// fetch over node:http, which (unlike the built-in fetch) sends the Host header it is given.
function fetchWithHost(host: string): typeof fetch {
  return ((input: string | URL | Request, init: RequestInit = {}) => {
    const url = new URL(input instanceof Request ? input.url : input);
    const headers: Record<string, string> = {};
    new Headers(init.headers).forEach((value, key) => { headers[key] = value; });
    headers.host = host;
    return new Promise<Response>((resolve, reject) => {
      const outgoing = request(url, { method: init.method ?? 'GET', headers }, (incoming) => {
        const chunks: Buffer[] = [];
        incoming.on('data', (chunk: Buffer) => chunks.push(chunk));
        incoming.on('end', () => {
          const status = incoming.statusCode ?? 500;
          const answer = new Headers();
          for (const [key, value] of Object.entries(incoming.headers))
            if (value !== undefined) answer.set(key, Array.isArray(value) ? value.join(', ') : value);
          resolve(new Response(status === 204 || status === 304 ? null : Buffer.concat(chunks), { status, headers: answer }));
        });
      });
      outgoing.on('error', reject);
      if (init.body != null) outgoing.write(String(init.body));
      outgoing.end();
    });
  }) as typeof fetch;
}

const forgedFetch = fetchWithHost(FORGED);

// The JS client as the app configures it (PKCE), every request carrying the forged Host.
function forgedClient(server: RunningServer, accessToken?: string): SupabaseClient {
  const store = new Map<string, string>();
  return createClient(server.url, server.publishableKey, {
    auth: {
      flowType: 'pkce', persistSession: true, autoRefreshToken: false, detectSessionInUrl: false,
      storage: {
        getItem: (k: string) => store.get(k) ?? null,
        setItem: (k: string, v: string) => void store.set(k, v),
        removeItem: (k: string) => void store.delete(k),
      },
    },
    realtime: { transport: WebSocket as never },
    global: { fetch: forgedFetch, ...(accessToken ? { headers: { Authorization: `Bearer ${accessToken}` } } : {}) },
  });
}

// The same address on the test server's own socket address, so it is reachable from here.
const onServer = (server: RunningServer, address: string) => {
  const url = new URL(address);
  return `${server.url}${url.pathname}${url.search}`;
};

const redirectOf = (link: string) => new URL(link).searchParams.get('redirect_to');

describe.each<{ name: string; launch: LaunchOptions; publicUrl: (server: RunningServer) => string }>([
  { name: 'given by --public-url', launch: {}, publicUrl: (server) => server.url },
  { name: 'fixed in the data directory at first start', launch: { publicUrl: false },
    publicUrl: (server) => `http://localhost:${server.port}` },
])('links and redirects name the public address $name, whatever Host says', ({ launch, publicUrl }) => {
  let server: RunningServer;
  let site: string;
  beforeAll(async () => {
    server = await startServer([], {}, undefined, launch);
    site = publicUrl(server);
  });
  afterAll(async () => server?.stop());

  it('is printed at start', () => {
    expect(server.log()).toContain(`Öffentliche Adresse (Links in E-Mails): ${site}`);
  });

  it('builds confirmation and recovery mails on it and sends the codes nowhere else', async () => {
    const email = uniqueEmail('host');
    const client = forgedClient(server);
    const signUp = await client.auth.signUp({
      email, password: STRONG_PASSWORD, options: { emailRedirectTo: `http://${FORGED}/login` },
    });
    expect(signUp.error).toBeNull();
    const confirmation = linkFrom(latestMailTo(server, email));
    expect(confirmation.startsWith(`${site}/auth/v1/verify?token=`)).toBe(true);
    expect(redirectOf(confirmation)).toBe(`${site}/`);

    // Following the genuine link with a forged Host and a foreign target still lands on the public address.
    const foreign = confirmation.replace(/redirect_to=[^&]*/, `redirect_to=${encodeURIComponent(`http://${FORGED}/login`)}`);
    const landed = await forgedFetch(onServer(server, foreign), { redirect: 'manual' });
    expect(landed.status).toBe(303);
    const location = new URL(landed.headers.get('location')!);
    expect(location.origin).toBe(new URL(site).origin);
    expect(location.searchParams.get('code')).toBeTruthy();

    const recovery = await client.auth.resetPasswordForEmail(email, { redirectTo: `http://${FORGED}/reset-password` });
    expect(recovery.error).toBeNull();
    const reset = linkFrom(latestMailTo(server, email));
    expect(reset).not.toBe(confirmation);
    expect(reset.startsWith(`${site}/auth/v1/verify?token=`)).toBe(true);
    expect(redirectOf(reset)).toBe(`${site}/`);
  });

  it.each([
    { wanted: `http://${FORGED}/reset-password`, allowed: false },
    { wanted: `http://${FORGED}`, allowed: false },
    { wanted: 'PUBLIC/reset-password', allowed: true },
    { wanted: 'PUBLIC', allowed: true },
    { wanted: `PUBLIC@${FORGED}/x`, allowed: false },
  ])('lets redirect_to $wanted through: $allowed', async ({ wanted, allowed }) => {
    const target = wanted.replace('PUBLIC', site);
    const response = await forgedFetch(
      `${server.url}/auth/v1/verify?type=recovery&token=unbekannt&redirect_to=${encodeURIComponent(target)}`,
      { redirect: 'manual' });
    expect(response.status).toBe(303);
    const location = response.headers.get('location')!;
    expect(location.slice(0, location.indexOf('#'))).toBe(allowed ? target : `${site}/`);
  });

  it('answers a link meant for the desktop program with its own page, not a redirect', async () => {
    const response = await forgedFetch(
      `${server.url}/auth/v1/verify?type=recovery&token=unbekannt&redirect_to=${encodeURIComponent('brixel://reset-password')}`,
      { redirect: 'manual' });
    // The token is unknown, so the page reports an invalid link.
    expect(response.status).toBe(400);
    expect(response.headers.get('content-type')).toContain('text/html');
    expect(response.headers.get('location')).toBeNull();
  });

  it('signs storage addresses on it', async () => {
    const organization = seedOrganization(server, 'Zimmerei Host');
    const admin = seedUser(server, organization, 'admin');
    const client = forgedClient(server, admin.token);
    for (const action of ['put', 'get']) {
      const { data, error } = await client.functions.invoke('storage-sign', {
        body: { action, bucket: 'project-photos', path: `${organization}/projekt/foto.jpg` },
      });
      expect(error).toBeNull();
      expect(data.url.startsWith(`${site}/files/v1/project-photos/${organization}/projekt/foto.jpg?`)).toBe(true);
    }
  });
});

describe('the address kept in the data directory', () => {
  let server: RunningServer;
  beforeAll(async () => {
    server = await startServer([], {}, undefined, { publicUrl: false });
  });
  afterAll(async () => server?.stop());

  it('is written once and then taken as configured', async () => {
    const file = join(server.dataDir, 'public_url');
    expect(readFileSync(file, 'utf8').trim()).toBe(`http://localhost:${server.port}`);
    writeFileSync(file, 'https://brixel.example.test/\n');
    await server.restart();
    expect(server.log()).toContain('Öffentliche Adresse (Links in E-Mails): https://brixel.example.test\n');
    const email = uniqueEmail('datei');
    expect((await forgedClient(server).auth.signUp({ email, password: STRONG_PASSWORD })).error).toBeNull();
    expect(linkFrom(latestMailTo(server, email)).startsWith('https://brixel.example.test/auth/v1/verify?token=')).toBe(true);
  });

  it('refuses to start on an address that is not one', async () => {
    writeFileSync(join(server.dataDir, 'public_url'), 'javascript:alert(1)\n');
    await expect(server.restart()).rejects.toThrow(/Ungültige öffentliche Adresse/);
  });
});
