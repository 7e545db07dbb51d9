'use strict';
// The real-time service: one node:http server on the socket port carrying the agents' socket.io
// connections (default namespace), the players' ("/player") and the player simulator page.

const http = require('node:http');
const { Server } = require('socket.io');
const { Realtime } = require('./realtime');
const { SocketLog } = require('./socketLog');
const { readPayload } = require('./wire');
const { servePlayerPage } = require('./playerPage');
const { sendJson } = require('../httpReply');
const connection = require('./agentConnection');
const playerSide = require('./playerSide');
const { ANNOUNCE, JOIN, AGENT_EVENTS, PLAYER_EVENTS } = require('./events');
const { onJobOrderUrge } = require('./jobOrderUrge');
const { guarded } = require('./guarded');
const { createLogger } = require('../logger');

const log = createLogger('socket');

// How often waiting players are offered again to agents whose places have freed up.
const TICK_MS = 5000;

// No argument counts as an empty object (SRestartLastUnEndPlayer); an argument that is not an
// object or JSON text of one drops the event.
function payloadOf(args) {
  const arg = args.find((a) => typeof a !== 'function');
  return arg === undefined ? {} : readPayload(arg);
}

function ackOf(args) {
  const last = args[args.length - 1];
  return typeof last === 'function' ? last : undefined;
}

function wireAgentSocket(rt, socket, socketLog) {
  if (socketLog) socketLog.watch(socket);
  const on = (event, fn) => socket.on(event, guarded(log, `agent event ${event}`, fn,
    () => ({ agentUid: socket.data.agentUid || socket.data.claimedUid || '' })));
  on(ANNOUNCE, (...args) => {
    const p = payloadOf(args);
    if (p) connection.announce(rt, socket, p);
    else connection.refuseUnannounced(rt, socket);
  });
  for (const [event, handler] of Object.entries(AGENT_EVENTS)) {
    on(event, (...args) => {
      const agent = rt.presence.agentOfSocket(socket);
      const p = payloadOf(args);
      if (agent && p) handler(rt, socket, p, agent);
    });
  }
  on('disconnect', () => connection.signOut(rt, socket));
}

function wirePlayerSocket(rt, socket) {
  const on = (event, fn) => socket.on(event, guarded(log, `player event ${event}`, fn,
    () => ({ playerUid: socket.data.playerUid || '' })));
  on(JOIN, (...args) => {
    const p = payloadOf(args);
    if (!p) return playerSide.refuse(socket, 'bad join');
    try {
      playerSide.join(rt, socket, p);
    } catch (err) {
      playerSide.refuse(socket, 'join failed');
      throw err;
    }
    return undefined;
  });
  for (const [event, handler] of Object.entries(PLAYER_EVENTS)) {
    on(event, (...args) => {
      const me = rt.presence.playerOfSocket(socket);
      const p = payloadOf(args);
      const ack = ackOf(args);
      if (me && p) handler(rt, socket, p, me, ack);
      else if (ack) ack({ result: false });
    });
  }
  on('disconnect', () => playerSide.disconnected(rt, socket));
}

function attach(ctx) {
  const socketLog = ctx.testControl ? new SocketLog() : null;
  const rt = new Realtime(ctx);
  rt.directory.clearConnected();

  const server = http.createServer((req, res) => {
    if (servePlayerPage(req, res, rt.directory)) return;
    const url = new URL(req.url, 'http://localhost');
    if (socketLog && req.method === 'GET' && url.pathname === '/test/socket-log') {
      sendJson(res, 200, { uid: url.searchParams.get('uid') || '', entries: socketLog.entries(url.searchParams.get('uid') || '') });
      return;
    }
    if (url.pathname.startsWith('/socket.io/')) return; // answered by socket.io
    res.writeHead(404, { 'Content-Type': 'text/plain' });
    res.end('not found');
  });

  const maxUpload = (ctx.settings && ctx.settings.maxUploadBytes) || 5242880;
  const io = new Server(server, {
    cors: { origin: true, credentials: false },
    transports: ['websocket', 'polling'],
    maxHttpBufferSize: Math.ceil(maxUpload * 1.4) + 65536,
  });
  io.on('connection', (socket) => wireAgentSocket(rt, socket, socketLog));
  io.of('/player').on('connection', (socket) => wirePlayerSocket(rt, socket));

  const tick = setInterval(guarded(log, 'distribution round', () => rt.distribution.distributeAll()), TICK_MS);
  tick.unref();

  const listeners = {
    reset: guarded(log, 'reset', () => {
      rt.reset();
      if (socketLog) socketLog.clear();
    }),
    agentLogin: guarded(log, 'sign-out of a replaced login', (e) => e && connection.onAgentLogin(rt, String(e.uid))),
    jobOrderUrge: guarded(log, 'job order urge', (e) => onJobOrderUrge(rt, e)),
  };
  if (ctx.bus) for (const [name, fn] of Object.entries(listeners)) ctx.bus.on(name, fn);

  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(ctx.settings.socketPort || 0, ctx.settings.host || '127.0.0.1', () => {
      server.off('error', reject);
      resolve({
        port: server.address().port,
        realtime: rt,
        close() {
          clearInterval(tick);
          if (ctx.bus) for (const [name, fn] of Object.entries(listeners)) ctx.bus.off(name, fn);
          return new Promise((done) => {
            io.close(() => done());
          });
        },
      });
    });
  });
}

module.exports = { attach };
