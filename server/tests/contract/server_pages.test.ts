import { mkdirSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { createClient } from '@supabase/supabase-js';
import WebSocket from 'ws';
import { clientFor } from './support/clients';
import { startServer, type RunningServer } from './support/server';
import { STRONG_PASSWORD, codeFrom, latestMailTo, linkFrom, signUpConfirmed, uniqueEmail } from './support/users';

let server: RunningServer;
beforeAll(async () => {
  server = await startServer();
});
afterAll(async () => {
  await server?.stop();
});

// A client as the desktop program has it: PKCE, with its own storage for the verifier.
function programClient() {
  const store = new Map<string, string>();
  return createClient(server.url, server.publishableKey, {
    auth: {
      flowType: 'pkce',
      storage: { getItem: (k) => store.get(k) ?? null, setItem: (k, v) => void store.set(k, v), removeItem: (k) => void store.delete(k) },
      persistSession: true,
      autoRefreshToken: false,
      detectSessionInUrl: false,
    },
    realtime: { transport: WebSocket as never },
  });
}

async function open(link: string) {
  const response = await fetch(link, { redirect: 'manual' });
  return { response, text: await response.text() };
}

function expectPage(r: Awaited<ReturnType<typeof open>>, status: number, title: string) {
  expect(r.response.status).toBe(status);
  expect(r.response.headers.get('location')).toBeNull();
  expect(r.response.headers.get('content-type')).toBe('text/html; charset=utf-8');
  // The address carries the link's token: it never leaves as a referrer.
  expect(r.response.headers.get('referrer-policy')).toBe('no-referrer');
  expect(r.text).toContain(`<h1>${title}</h1>`);
}

describe('mail links into the desktop program end on a page of the server', () => {
  it('a sign-up link confirms the address and says to return to the program; it works once', async () => {
    const email = uniqueEmail('programm');
    const client = programClient();
    expect((await client.auth.signUp({ email, password: STRONG_PASSWORD, options: { emailRedirectTo: 'brixel://app/' } })).error).toBeNull();
    const link = linkFrom(latestMailTo(server, email));

    const first = await open(link);
    expectPage(first, 200, 'E-Mail-Adresse bestätigt');
    expect(first.text).toContain('Du kannst jetzt zum Brixel-Programm zurückkehren und dich dort anmelden.');
    expect((await client.auth.signInWithPassword({ email, password: STRONG_PASSWORD })).error).toBeNull();

    expectPage(await open(link), 400, 'Link ungültig oder abgelaufen');
  });

  it.each([
    ['with PKCE', true],
    ['without PKCE', false],
  ])('a recovery link %s points to the code, which stays valid', async (_name, pkce) => {
    const user = await signUpConfirmed(server, { name: 'Programm Nutzer' });
    const client = pkce ? programClient() : clientFor(server);
    expect((await client.auth.resetPasswordForEmail(user.email, { redirectTo: 'brixel://reset-password' })).error).toBeNull();
    const mail = latestMailTo(server, user.email);

    expectPage(await open(linkFrom(mail)), 200, 'Code in Brixel eingeben');
    const verified = await clientFor(server).auth.verifyOtp({ email: user.email, token: codeFrom(mail), type: 'recovery' });
    expect(verified.error).toBeNull();
  });

  it('an unknown link answers the invalid page for the program, the error redirect for the web app', async () => {
    const link = (redirect: string) =>
      `${server.url}/auth/v1/verify?token=unbekannt&type=signup&redirect_to=${encodeURIComponent(redirect)}`;
    expectPage(await open(link('brixel://app/')), 400, 'Link ungültig oder abgelaufen');
    const web = await open(link(`${server.url}/`));
    expect(web.response.status).toBe(303);
    expect(web.response.headers.get('location')).toContain('error_code=otp_expired');
  });
});

// A raw request, so the path reaches the server exactly as written (no URL normalisation).
function rawGet(path: string): Promise<{ status: number; body: string }> {
  return new Promise((resolve, reject) => {
    const req = request({ host: '127.0.0.1', port: server.port, path, method: 'GET' }, (res) => {
      let body = '';
      res.setEncoding('utf8');
      res.on('data', (chunk) => (body += chunk));
      res.on('end', () => resolve({ status: res.statusCode ?? 0, body }));
    });
    req.on('error', reject);
    req.end();
  });
}

describe("the operator's legal pages", () => {
  it('come from the data directory when present, and only plain file names are read from there', async () => {
    const folder = join(server.dataDir, 'rechtliches');
    mkdirSync(join(folder, 'unter'), { recursive: true });
    writeFileSync(join(folder, 'agb.html'), '<h1>AGB des Betreibers</h1>');
    writeFileSync(join(folder, '.versteckt'), 'versteckt');
    writeFileSync(join(folder, 'unter', 'agb.html'), 'unterordner');

    const own = await rawGet('/rechtliches/agb.html');
    expect(own.status).toBe(200);
    expect(own.body).toBe('<h1>AGB des Betreibers</h1>');

    for (const path of [
      '/rechtliches/../jwt_secret',
      '/rechtliches/..%2fjwt_secret',
      '/rechtliches/%2e%2e%2fjwt_secret',
      '/rechtliches/.versteckt',
      '/rechtliches/unter/agb.html',
      '/rechtliches/',
    ]) {
      const { body } = await rawGet(path);
      expect(body, path).not.toContain(server.jwtSecret);
      expect(body, path).not.toContain('versteckt');
      expect(body, path).not.toContain('unterordner');
    }
  });
});
