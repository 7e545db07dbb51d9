#!/usr/bin/env node
'use strict';
// Delivery rate and latency of player lines through the reference back end's real-time service:
// N scripted players and M agent connections on loopback, the back end in its own process.
// Latency runs from a player's send to the serving agent's receipt of CServiceGetPlayerMessage.
//
//   node bench/backend-delivery.js [--players 1000] [--agents 50] [--rate 200] [--seconds 20]

const { spawn } = require('node:child_process');
const crypto = require('node:crypto');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { performance } = require('node:perf_hooks');

const BACKEND = path.resolve(__dirname, '..', 'backend');
const { io } = require(require.resolve('socket.io-client', { paths: [BACKEND] }));
const { loadSettings } = require(path.join(BACKEND, 'src', 'settings'));
const { openDatabase } = require(path.join(BACKEND, 'src', 'db'));
const { ScriptedPlayer } = require(path.join(BACKEND, 'support', 'scriptedPlayer'));

function option(name, fallback) {
  const i = process.argv.indexOf(`--${name}`);
  return i > 0 ? Number(process.argv[i + 1]) : fallback;
}

const PLAYERS = option('players', 1000);
const AGENTS = option('agents', 50);
const RATE = option('rate', 200);
const SECONDS = option('seconds', 20);
const PRODUCTS = ['dragon', 'stars'];

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const sha256Hex = (s) => crypto.createHash('sha256').update(s).digest('hex');

// A store with the seed plus M online agents whose login tokens we know.
function prepareStore(dir) {
  const settingsFile = path.join(dir, 'settings.json');
  const base = JSON.parse(fs.readFileSync(path.join(BACKEND, 'settings', 'test.json'), 'utf8'));
  fs.writeFileSync(settingsFile, JSON.stringify({
    ...base, httpPort: 0, socketPort: 0,
    dbPath: path.join(dir, 'store.db'), uploadDir: path.join(dir, 'uploads'), patchDir: path.join(dir, 'patches'),
    // Every scripted player is a new player from this one address.
    playerLimits: { newPlayersPerAddressPerMinute: PLAYERS, unknownWaitingPerProduct: PLAYERS },
  }));
  const db = openDatabase(loadSettings({ settingsPath: settingsFile }));
  const perAgent = Math.ceil(PLAYERS / AGENTS);
  const agents = [];
  // The tokens count as used now, as after a login.
  const insert = db.prepare(`INSERT INTO agents (uid, companyId, username, nickName, tokenHash, autoGetPlayerNum,
    productList, rights, tokenUsedAt) VALUES (?, '1001', ?, ?, ?, ?, '1,2', '["tools@clickGetPlayer"]', strftime('%s', 'now'))`);
  db.transaction(() => {
    for (let i = 0; i < AGENTS; i++) {
      const uid = String(50000 + i);
      const token = crypto.randomBytes(16).toString('hex');
      insert.run(uid, `bench${i}`, `压测${i}`, sha256Hex(token), String(perAgent));
      agents.push({ uid, token });
    }
    db.prepare("UPDATE companies SET maxSeats = 100000 WHERE id = '1001'").run();
  })();
  db.close();
  return { settingsFile, agents };
}

function startBackend(settingsFile) {
  const child = spawn(process.execPath, [path.join(BACKEND, 'src', 'server.js'), '--settings', settingsFile],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    let out = '';
    child.stdout.on('data', (d) => {
      out += d;
      const m = /listening http=(\d+) socket=(\d+)/.exec(out);
      if (m) resolve({ child, socketPort: Number(m[2]) });
    });
    child.once('exit', (code) => reject(new Error(`back end exited with ${code}`)));
  });
}

function connectAgent(url, { uid, token }, onLine) {
  const socket = io(url, { transports: ['websocket'], forceNew: true, reconnection: false });
  const state = { socket, sessions: 0 };
  socket.on('connect', () => socket.emit('SServiceOnLine', { uid, token, username: '', nickName: '', companyId: '1001', avatarUrl: '', clientVersion: 1 }));
  socket.on('CGetAuthResult', (ok) => {
    if (ok) socket.emit('SServiceChangeStatus', { serviceUid: uid, serviceStatus: '1', message: '' });
  });
  socket.on('CServiceNeedGetUser', (n) => { for (let i = 0; i < n; i++) socket.emit('SServiceGetUser', { playerUid: '' }); });
  socket.on('CServiceGetUser', (text) => {
    state.sessions += 1;
    socket.emit('SServiceGetUserConfirm', { playerUid: JSON.parse(text).uid });
  });
  socket.on('CServiceGetPlayerMessage', (text) => onLine(JSON.parse(text), performance.now()));
  return state;
}

function percentile(sorted, p) {
  if (sorted.length === 0) return NaN;
  return sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];
}

async function main() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tarvo-bench-'));
  const { settingsFile, agents } = prepareStore(dir);
  const { child, socketPort } = await startBackend(settingsFile);
  const url = `http://127.0.0.1:${socketPort}`;
  const sentAt = new Map();
  const latencies = [];
  const onLine = (line, now) => {
    const m = /^bench (\d+)$/.exec(line.message);
    const t0 = m && sentAt.get(Number(m[1]));
    if (t0 === undefined) return;
    sentAt.delete(Number(m[1]));
    latencies.push(now - t0);
  };
  const agentStates = agents.map((a) => connectAgent(url, a, onLine));
  const players = [];
  try {
    const t0 = performance.now();
    for (let i = 0; i < PLAYERS; i += 50) {
      const batch = [];
      for (let j = i; j < Math.min(PLAYERS, i + 50); j++) {
        batch.push(ScriptedPlayer.join(url, { productCode: PRODUCTS[j % 2], channelCode: 'bench', playerId: String(j), roleName: `P${j}` }, { timeoutMs: 20000 }));
      }
      players.push(...(await Promise.all(batch)));
    }
    const joinedMs = performance.now() - t0;
    while (agentStates.reduce((n, a) => n + a.sessions, 0) < PLAYERS) {
      if (performance.now() - t0 > 120000) throw new Error('players were not all handed to agents within 120 s');
      await sleep(100);
    }
    const servedMs = performance.now() - t0;
    console.log(`players ${PLAYERS}, agents ${AGENTS}: joined in ${(joinedMs / 1000).toFixed(1)} s, all served after ${(servedMs / 1000).toFixed(1)} s`);

    const total = RATE * SECONDS;
    const start = performance.now();
    let acked = 0;
    for (let n = 0; n < total; n++) {
      const due = start + (n * 1000) / RATE;
      const wait = due - performance.now();
      if (wait > 1) await sleep(wait);
      const player = players[n % players.length];
      sentAt.set(n, performance.now());
      player.socket.emit('PMessage', { text: `bench ${n}` }, () => { acked += 1; });
    }
    const sendMs = performance.now() - start;
    const deadline = performance.now() + 5000;
    while (latencies.length < total && performance.now() < deadline) await sleep(50);

    latencies.sort((a, b) => a - b);
    const fmt = (v) => `${v.toFixed(2)} ms`;
    console.log(`sent ${total} lines in ${(sendMs / 1000).toFixed(2)} s (${(total / (sendMs / 1000)).toFixed(1)} lines/s offered, target ${RATE}/s)`);
    console.log(`delivered to agents ${latencies.length}/${total} (${((100 * latencies.length) / total).toFixed(2)} %), acknowledged to players ${acked}`);
    console.log(`latency p50 ${fmt(percentile(latencies, 50))}, p99 ${fmt(percentile(latencies, 99))}, max ${fmt(latencies[latencies.length - 1] || NaN)}`);
  } finally {
    for (const p of players) p.close();
    for (const a of agentStates) a.socket.close();
    child.kill('SIGTERM');
    await new Promise((r) => child.once('exit', r));
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

main().catch((err) => {
  console.error(`backend-delivery: ${err.message}`);
  process.exit(1);
});
