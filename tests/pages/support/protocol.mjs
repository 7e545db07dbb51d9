// Shared by the protocol page's tests: the page with a fake main window, a small socket.io server
// that records what the page sends and sends it whatever a test needs, and a loopback proxy whose
// connections a test can cut.
import net from 'node:net';
import http from 'node:http';
import path from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';
import { openPage } from './browser.mjs';
import { fakeChannel, openChannel } from './bridge.mjs';

const sourceDir = process.env.TARVO_SOURCE_DIR ||
  path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');
// The socket.io server is the back end's own dependency.
export const requireFromBackend = createRequire(path.join(sourceDir, 'backend/package.json'));

export const b64 = (text) => Buffer.from(text, 'utf8').toString('base64');
export const unb64 = (text) => Buffer.from(text, 'base64').toString('utf8');
export const nowSeconds = () => Math.floor(Date.now() / 1000);

// The connect text the main window hands to connectServer.
export function connectText(agent) {
  return b64(JSON.stringify({
    username: agent.username, uid: agent.uid, token: agent.token, nickName: agent.nickName ?? '客服',
    avatarUrl: agent.avatarUrl ?? '', companyId: agent.companyId, clientVersion: agent.clientVersion ?? 127,
    onLineTime: agent.onLineTime ?? nowSeconds(),
  }));
}

// The protocol page as it ships, with a fake main window. `post` answers the page's service.post
// requests: (path, fields, timeoutMs) → { ok, text }.
export async function openProtocolPage({ post } = {}) {
  const expose = post ? { __servicePost: post } : {};
  const browser = await openPage({
    file: 'imProcess.html', expose, loopback: true,
    init: fakeChannel('imProcess.html', { post: post ? '__servicePost' : null }),
  });
  await openChannel(browser.page);
  // A page call as native code makes it: every argument a text.
  browser.call = (name, ...args) =>
    browser.page.evaluate(([n, a]) => window[n](...a), [name, args]);
  return browser;
}

// Entries in arrival order, for a test to await.
export class Feed {
  constructor() {
    this.entries = [];
    this.waiters = [];
  }

  push(entry) {
    this.entries.push(entry);
    this.waiters.splice(0).forEach((wake) => wake());
  }

  // Resolves with every entry up to the first for which pred holds (that one last), and removes
  // them.
  async until(pred, timeout = 10000) {
    const deadline = Date.now() + timeout;
    for (;;) {
      const at = this.entries.findIndex(pred);
      if (at >= 0) return this.entries.splice(0, at + 1);
      const left = deadline - Date.now();
      if (left <= 0) throw new Error('nothing arrived in time');
      await new Promise((resolve) => {
        const timer = setTimeout(resolve, left);
        this.waiters.push(() => { clearTimeout(timer); resolve(); });
      });
    }
  }

  // The first entry for which pred holds; it and those before it are removed.
  async take(pred = () => true, timeout) {
    return (await this.until(pred, timeout)).pop();
  }
}

// A socket.io server on a free loopback port. `received` gets { event, data } of everything the
// connected page sends; `send(event, arg)` emits to the latest connection.
export async function startWireServer() {
  const { Server } = requireFromBackend('socket.io');
  const server = http.createServer();
  const io = new Server(server, { transports: ['websocket'] });
  const received = new Feed();
  const connections = new Feed();
  let latest = null;
  io.on('connection', (socket) => {
    latest = socket;
    socket.onAny((event, data) => received.push({ event, data }));
    connections.push(socket);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    port: server.address().port,
    received,
    connections,
    send: (event, arg) => latest.emit(event, arg),
    close: () => new Promise((resolve) => io.close(() => resolve())),
  };
}

// A TCP relay to 127.0.0.1:targetPort; cut() ends every relayed connection, as a lost network
// does. Between hold() and release() new connections are refused.
export async function startRelay(targetPort) {
  const open = new Set();
  let held = false;
  const server = net.createServer((client) => {
    if (held) {
      client.destroy();
      return;
    }
    const upstream = net.connect(targetPort, '127.0.0.1');
    const pair = [client, upstream];
    open.add(pair);
    const end = () => { open.delete(pair); client.destroy(); upstream.destroy(); };
    client.on('error', end).on('close', end);
    upstream.on('error', end).on('close', end);
    client.pipe(upstream);
    upstream.pipe(client);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    port: server.address().port,
    hold: () => { held = true; },
    release: () => { held = false; },
    cut: () => { for (const [a, b] of open) { a.destroy(); b.destroy(); } open.clear(); },
    close: () => new Promise((resolve) => { for (const [a, b] of open) { a.destroy(); b.destroy(); } server.close(resolve); }),
  };
}
