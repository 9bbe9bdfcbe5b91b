import { get } from 'node:http';
import { connect, type Socket } from 'node:net';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import WebSocket from 'ws';
import { startServer, type RunningServer } from './support/server';
import { seedOrganization, seedUser } from './support/seed';

// Generous: only says the server acted at all, never how fast.
const BOUND_MS = 20_000;

function within<T>(promise: Promise<T>, what: string): Promise<T> {
  let timer: NodeJS.Timeout;
  const late = new Promise<never>((_, reject) => {
    timer = setTimeout(() => reject(new Error(`${what}: nothing within ${BOUND_MS} ms`)), BOUND_MS);
  });
  return Promise.race([promise, late]).finally(() => clearTimeout(timer));
}

function open(server: RunningServer): Promise<Socket> {
  return new Promise((resolve, reject) => {
    const socket = connect(server.port, '127.0.0.1');
    socket.once('connect', () => resolve(socket));
    socket.once('error', reject);
  });
}

// /health over a new connection (fetch would reuse a kept-alive one).
function health(server: RunningServer): Promise<number | undefined> {
  return new Promise((resolve, reject) => {
    get({ host: '127.0.0.1', port: server.port, path: '/health', agent: false }, (response) => {
      response.resume();
      resolve(response.statusCode);
    }).on('error', reject);
  });
}

// Everything the server sent until it closed the connection.
function untilClosed(socket: Socket): Promise<string> {
  let received = '';
  socket.on('data', (chunk) => (received += chunk));
  socket.on('error', () => {});
  return new Promise((resolve) => socket.once('close', () => resolve(received)));
}

// Opens `count` connections that never send anything; `closed()` tells how many the server ended.
async function idle(server: RunningServer, count: number) {
  let closed = 0;
  const sockets = await Promise.all(Array.from({ length: count }, async () => {
    const socket = await open(server);
    void untilClosed(socket).then(() => closed++);
    return socket;
  }));
  return { closed: () => closed, release: () => sockets.forEach((socket) => socket.destroy()) };
}

function until(condition: () => boolean, what: string): Promise<void> {
  return within(new Promise<void>((resolve) => {
    const check = setInterval(() => {
      if (!condition()) return;
      clearInterval(check);
      resolve();
    }, 50);
  }), what);
}

describe('a server limited to 256 open files', () => {
  const servers: RunningServer[] = [];
  const start = async (args: string[]) => {
    const server = await startServer(args, {}, undefined, { fileLimit: 256 });
    servers.push(server);
    return server;
  };
  afterAll(async () => {
    for (const server of servers) await server.stop();
  });

  it('keeps answering while 400 idle connections are open, closing those beyond its cap', async () => {
    const server = await start([]);
    const connections = await idle(server, 400);
    try {
      expect(await within(health(server), '/health')).toBe(200);
      const cap = Number(/Verbindungen höchstens: (\d+)/.exec(server.log())?.[1]);
      expect(cap).toBeGreaterThan(0);
      expect(cap).toBeLessThan(256);
      await until(() => connections.closed() >= 400 - cap, 'closing idle connections beyond the cap');
      expect(await within(health(server), '/health again')).toBe(200);
    } finally {
      connections.release();
    }
  });

  it('pauses accepting when it runs out of descriptors and answers again once idle ones are closed', async () => {
    const server = await start(['--max-connections', '1000', '--request-timeout', '1']);
    const connections = await idle(server, 400);
    try {
      expect(await within(health(server), '/health')).toBe(200);
      expect(server.log()).toContain('Annahme pausiert: Too many open files');
    } finally {
      connections.release();
    }
  });
});

describe('timeouts', () => {
  let server: RunningServer;
  let token: string;
  beforeAll(async () => {
    server = await startServer(['--request-timeout', '1', '--idle-timeout', '1']);
    token = seedUser(server, seedOrganization(server, 'Spenglerei Zeit'), 'member').token;
  });
  afterAll(async () => server?.stop());

  const drip = (socket: Socket, byte: string) => {
    const timer = setInterval(() => socket.writable && socket.write(byte), 100);
    socket.once('close', () => clearInterval(timer));
  };

  it.each([
    { name: 'a new connection that sends nothing', start: (_: Socket) => {}, answered: false },
    { name: 'a request header dripping in byte by byte', answered: false, start: (socket: Socket) => {
      socket.write('GET /health HTTP/1.1\r\nHost: brixel\r\nX-Langsam: ');
      drip(socket, 'a');
    } },
    { name: 'a request body dripping in byte by byte', answered: false, start: (socket: Socket) => {
      socket.write('POST /auth/v1/token HTTP/1.1\r\nHost: brixel\r\nContent-Length: 1000\r\n\r\n');
      drip(socket, '{');
    } },
    { name: 'a kept-alive connection after its answer', answered: true, start: (socket: Socket) => {
      socket.write('GET /health HTTP/1.1\r\nHost: brixel\r\n\r\n');
    } },
  ])('close $name', async ({ start, answered }) => {
    const socket = await open(server);
    const received = untilClosed(socket);
    start(socket);
    const text = await within(received, 'close');
    expect(text.startsWith('HTTP/1.1 200 OK')).toBe(answered);
  });

  const socketUrl = () => `ws://127.0.0.1:${server.port}/realtime/v1/websocket?apikey=${server.publishableKey}&vsn=1.0.0`;
  const message = (event: string, topic: string, payload: object, ref: string) =>
    JSON.stringify({ topic, event, payload, ref, join_ref: ref });

  it('closes a WebSocket that only sends heartbeats and never joins a channel', async () => {
    const ws = new WebSocket(socketUrl());
    const closed = new Promise<void>((resolve) => ws.once('close', () => resolve()));
    ws.once('open', () => {
      let ref = 0;
      const beat = setInterval(() => ws.send(message('heartbeat', 'phoenix', {}, String(++ref))), 200);
      ws.once('close', () => clearInterval(beat));
    });
    await within(closed, 'WebSocket close');
  });

  it('keeps a WebSocket that joined a channel', async () => {
    const ws = new WebSocket(socketUrl());
    const replies: string[] = [];
    ws.on('message', (data) => replies.push(String(data)));
    let closed = false;
    ws.once('close', () => (closed = true));
    await new Promise((resolve) => ws.once('open', resolve));
    ws.send(message('phx_join', 'realtime:zeit', { config: { postgres_changes: [] }, access_token: token }, '1'));
    await new Promise((resolve) => setTimeout(resolve, 3000));
    expect(closed).toBe(false);
    expect(replies.some((reply) => reply.includes('"ref":"1"') && reply.includes('"status":"ok"'))).toBe(true);
    ws.close();
  });
});
