'use strict';
// Entry of the reference back end: `node src/server.js [--settings FILE] [--test-control]`.
const http = require('node:http');
const { EventEmitter } = require('node:events');
const { loadSettings } = require('./settings');
const { openDatabase, issueMissingPlayerKeys } = require('./db');
const { createAuth } = require('./auth');
const { createFileStore } = require('./http/files');
const { buildRouter } = require('./http');
const { createLogger, configureLogging } = require('./logger');
const { offerDemoPatch } = require('./http/demoPatch');

const log = createLogger('server');

function listen(server, port, host) {
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      server.off('error', reject);
      resolve(server.address().port);
    });
  });
}

// The socket half is optional at start-up so the HTTP half can run (and be tested) on its own.
function loadSocketHalf() {
  let resolved;
  try {
    resolved = require.resolve('./socket');
  } catch {
    return null;
  }
  return require(resolved);
}

async function start(options = {}) {
  const settings = loadSettings({ settingsPath: options.settingsPath, settings: options.settings });
  configureLogging({ level: settings.logLevel });
  if (options.demoPatch) settings.demoPatch = { ...settings.demoPatch, enabled: true };
  offerDemoPatch(settings);
  const db = openDatabase(settings);
  const issuedPlayerKeys = issueMissingPlayerKeys(db);
  const ctx = {
    settings,
    db,
    auth: createAuth(settings),
    bus: new EventEmitter(),
    testControl: Boolean(options.testControl),
    baseUrl: '',
    socketPort: settings.socketPort,
  };
  ctx.bus.setMaxListeners(50);
  ctx.files = createFileStore(ctx);

  const router = buildRouter(ctx);
  const httpServer = http.createServer((req, res) => {
    router.handle(req, res).catch((err) => {
      log.error('request failed', { method: req.method, error: err });
      if (!res.headersSent) res.writeHead(500);
      res.end();
    });
  });
  httpServer.keepAliveTimeout = 5000;
  let httpPort;
  let socketHalf = null;
  try {
    httpPort = await listen(httpServer, settings.httpPort, settings.host);
    ctx.httpPort = httpPort;
    ctx.baseUrl = `http://${settings.host}:${httpPort}/`;
    const socketModule = loadSocketHalf();
    if (socketModule && typeof socketModule.attach === 'function') {
      socketHalf = await socketModule.attach(ctx);
      ctx.socketPort = socketHalf.port;
    }
  } catch (err) {
    // A port already taken must not leave the database or the other listener open.
    if (httpServer.listening) httpServer.close();
    db.close();
    throw err;
  }

  let closed = false;
  async function close() {
    if (closed) return;
    closed = true;
    if (socketHalf) await socketHalf.close();
    await new Promise((resolve) => {
      httpServer.close(() => resolve());
      httpServer.closeAllConnections();
    });
    db.close();
  }

  log.info('started', { httpPort, socketPort: ctx.socketPort, testControl: ctx.testControl });
  return { httpPort, socketPort: ctx.socketPort, ctx, close, issuedPlayerKeys };
}

function parseArgs(argv) {
  const out = { testControl: false };
  for (let i = 0; i < argv.length; i++) {
    if (argv[i] === '--settings') out.settingsPath = argv[++i];
    else if (argv[i] === '--test-control') out.testControl = true;
    else if (argv[i] === '--demo-patch') out.demoPatch = true;
  }
  return out;
}

if (require.main === module) {
  start(parseArgs(process.argv.slice(2))).then((srv) => {
    // Shown this once only: the store keeps nothing but the keys' digests.
    for (const { uid, key } of srv.issuedPlayerKeys) console.log(`tarvo-backend issued player key ${uid} ${key}`);
    console.log(`tarvo-backend listening http=${srv.httpPort} socket=${srv.socketPort}`);
    const stop = () => srv.close().then(() => process.exit(0));
    process.on('SIGINT', stop);
    process.on('SIGTERM', stop);
  }).catch((err) => {
    log.error('could not start', { error: err });
    process.exit(1);
  });
}

module.exports = { start };
