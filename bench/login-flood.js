#!/usr/bin/env node
'use strict';
// A chat line's round trip through the reference back end while fifty clients send wrong logins,
// against the same back end without them.
//
// A scripted player sends a line; a scripted agent (a bare socket.io client signed in as boss, serving
// the player) answers each line at once; the time runs from the player's send to the answer's arrival
// at the player, so it crosses the back end's event loop twice. The back end runs in its own process.
// Each configuration gets a back end of its own and is measured quiet first, then under the flood:
//   default limits   the shipped login limits: the flood is soon held back, unhashed
//   every attempt    login limits out of reach: every wrong login costs a password hash
//
//   node bench/login-flood.js [--lines 500] [--interval 20] [--clients 50] [--only default|hashed]

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { performance } = require('node:perf_hooks');
const { fork } = require('node:child_process');
const { TOP, startBackend, stop, stopAll, track, option } = require('./startup/launch');

const BACKEND = path.join(TOP, 'backend');
const { io } = require(require.resolve('socket.io-client', { paths: [BACKEND] }));
const { ScriptedPlayer } = require(path.join(BACKEND, 'support', 'scriptedPlayer'));
const { buildLoginBody } = require(path.join(BACKEND, 'src', 'http', 'loginBody'));
const { LIMIT_DEFAULTS } = require(path.join(BACKEND, 'src', 'settings'));

const OPTIONS = {
  lines: option('lines', 500),
  intervalMs: option('interval', 20),
  clients: option('clients', 50),
  only: option('only', ''),
};
// Bounds of the flood, whatever the machine: each client stops after this many attempts or when the
// lines are done, and a phase never runs longer than this.
const MAX_ATTEMPTS_PER_CLIENT = 20000;
const PHASE_LIMIT_MS = 120000;
const GOAL_P99_ABOVE_QUIET_MS = 20;
const UNREACHABLE = 1e9;

const CONFIGURATIONS = [
  { name: 'default', title: 'default limits', loginLimits: LIMIT_DEFAULTS.loginLimits },
  { name: 'hashed', title: 'every attempt', loginLimits: { maxAttemptsPerAccount: UNREACHABLE, maxAttemptsPerAddress: UNREACHABLE } },
];

const sleep = (ms) => new Promise((r) => { setTimeout(r, ms); });
const unb64 = (s) => Buffer.from(s, 'base64').toString('utf8');

function percentile(sorted, p) {
  if (sorted.length === 0) return NaN;
  return sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];
}

async function until(test, timeoutMs, what) {
  const deadline = Date.now() + timeoutMs;
  while (!test()) {
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await sleep(20);
  }
}

function postLogin(backend, body) {
  return fetch(`http://127.0.0.1:${backend.httpPort}/api/checkLogin`, {
    method: 'POST', headers: { 'Content-Type': 'application/x-www-form-urlencoded' }, body,
  }).then((res) => res.json());
}

// A scripted agent that takes every player offered and answers each line "R<id>x" with "E<id>x".
async function echoAgent(backend) {
  const login = await postLogin(backend, buildLoginBody('boss', 'boss123', backend.signKey));
  if (login.result !== true) throw new Error('login of boss refused');
  const uid = unb64(login.data.uid);
  const token = unb64(login.data.token);
  const socket = io(`http://127.0.0.1:${backend.socketPort}`, { transports: ['websocket'], forceNew: true, reconnection: false });
  const state = { socket, served: false };
  let key = 0;
  socket.on('connect', () => socket.emit('SServiceOnLine', {
    uid, token, username: 'boss', nickName: '', companyId: '1001', avatarUrl: '', clientVersion: 1,
  }));
  socket.on('CGetAuthResult', (ok) => {
    if (ok) socket.emit('SServiceChangeStatus', { serviceUid: uid, serviceStatus: '1', message: '' });
  });
  socket.on('CServiceNeedGetUser', (n) => { for (let i = 0; i < n; i++) socket.emit('SServiceGetUser', { playerUid: '' }); });
  socket.on('CServiceGetUser', (text) => {
    state.served = true;
    socket.emit('SServiceGetUserConfirm', { playerUid: JSON.parse(text).uid });
  });
  socket.on('CServiceGetPlayerMessage', (text) => {
    const line = JSON.parse(text);
    const m = /^R([a-z]\d+)x$/.exec(line.message);
    if (!m) return;
    key += 1;
    socket.emit('SServiceMessage', {
      messageType: '1', sendTime: Math.floor(Date.now() / 1000), toUid: line.uid, message: `E${m[1]}x`,
      md5Key: String(key).padStart(32, '0'), showType: '1',
    });
  });
  return state;
}

// Sends the lines at a steady pace; resolves to the round trips in milliseconds, sorted.
async function roundTrips(player, tag) {
  const sentAt = new Map();
  const times = [];
  const answered = (m) => {
    const match = /^E([a-z]\d+)x$/.exec(m && m.message);
    const t0 = match && sentAt.get(match[1]);
    if (t0 === undefined || t0 === null) return;
    times.push(performance.now() - t0);
    sentAt.set(match[1], null); // an answer counts once
  };
  player.socket.on('PAgentMessage', answered);
  const start = performance.now();
  for (let n = 0; n < OPTIONS.lines; n++) {
    const wait = start + n * OPTIONS.intervalMs - performance.now();
    if (wait > 1) await sleep(wait);
    const id = `${tag}${n}`;
    sentAt.set(id, performance.now());
    player.socket.emit('PMessage', { text: `R${id}x` });
  }
  await until(() => times.length >= OPTIONS.lines, 10000, 'the last answers').catch(() => {});
  player.socket.off('PAgentMessage', answered);
  return times.sort((a, b) => a - b);
}

// Fifty clients, each sending wrong logins one after another until told to stop; half try a real
// account's password, half names that do not exist. They run in a process of their own, so their
// work does not delay the measuring process; it prints its attempts per second when stopped.
async function floodProcess(httpPort, signKey) {
  let stopped = false;
  const counts = { attempts: 0, errors: 0 };
  const backend = { httpPort, signKey };
  const started = performance.now();
  process.on('message', () => { stopped = true; });
  const clients = [];
  for (let c = 0; c < OPTIONS.clients; c++) {
    clients.push((async () => {
      for (let i = 0; i < MAX_ATTEMPTS_PER_CLIENT && !stopped && performance.now() - started < PHASE_LIMIT_MS; i++) {
        const username = c % 2 === 0 ? 'alice' : `nobody${c}`;
        try {
          await postLogin(backend, buildLoginBody(username, `guess${i}`, signKey));
          counts.attempts += 1;
        } catch {
          counts.errors += 1;
        }
      }
    })());
  }
  process.send({ started: true });
  await Promise.all(clients);
  process.send({ ...counts, seconds: (performance.now() - started) / 1000 });
  process.disconnect();
}

function flood(backend) {
  const child = fork(__filename, ['--flood-child', String(backend.httpPort), backend.signKey, '--clients', String(OPTIONS.clients)],
    { stdio: ['ignore', 'inherit', 'inherit', 'ipc'] });
  track(child);
  // Attackers send from machines of their own; here their requests are made beside the back end, so
  // making them yields the processor to the back end and to the measured clients.
  os.setPriority(child.pid, 19);
  const messages = [];
  const waiting = [];
  child.on('message', (m) => { messages.push(m); for (const w of waiting.splice(0)) w(); });
  const next = () => (messages.length ? Promise.resolve(messages.shift()) : new Promise((r) => waiting.push(r)).then(next));
  return {
    started: next(),
    async stop() {
      child.send('stop');
      return next();
    },
  };
}

async function measure(root, configuration) {
  const backend = await startBackend(root, path.join(root, `backend-${configuration.name}.log`),
    { loginLimits: configuration.loginLimits });
  const agent = await echoAgent(backend);
  const player = await ScriptedPlayer.join(`http://127.0.0.1:${backend.socketPort}`,
    { productCode: 'dragon', channelCode: 'bench', playerId: `flood-${configuration.name}` });
  try {
    player.socket.emit('PMessage', { text: 'hello' });
    await until(() => agent.served, 30000, 'the agent to take the player');
    await roundTrips(player, 'w'); // warm-up: first compilations and allocations
    const quiet = await roundTrips(player, 'q');
    const attackers = flood(backend);
    await attackers.started;
    await sleep(1000); // the flood under way before the lines start
    const busy = await roundTrips(player, 'f');
    const counts = await attackers.stop();
    return { quiet, busy, loginsPerSecond: counts.attempts / counts.seconds, errors: counts.errors };
  } finally {
    player.close();
    agent.socket.close();
    await stop(backend.child);
  }
}

function row(name, values) {
  const f = (v) => `${v.toFixed(2)} ms`.padStart(10);
  return `${name.padEnd(30)} ${String(values.length).padStart(5)}/${OPTIONS.lines}  p50 ${f(percentile(values, 50))}`
    + `  p99 ${f(percentile(values, 99))}  max ${f(values[values.length - 1] ?? NaN)}`;
}

async function main() {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'tarvo-login-flood-'));
  let failed = false;
  try {
    console.log(`${OPTIONS.lines} lines every ${OPTIONS.intervalMs} ms; flood: ${OPTIONS.clients} clients sending wrong logins; `
      + `${os.cpus().length} cores, load average ${os.loadavg().map((l) => l.toFixed(1)).join(' ')}`);
    for (const configuration of CONFIGURATIONS) {
      if (OPTIONS.only && OPTIONS.only !== configuration.name) continue;
      const r = await measure(root, configuration);
      const above = percentile(r.busy, 99) - percentile(r.quiet, 99);
      console.log('');
      console.log(row(`${configuration.title}: quiet`, r.quiet));
      console.log(row(`${configuration.title}: flood`, r.busy));
      console.log(`  wrong logins answered: ${r.loginsPerSecond.toFixed(0)}/s${r.errors ? `, ${r.errors} failed requests` : ''}`);
      console.log(`  p99 above quiet: ${above >= 0 ? '+' : ''}${above.toFixed(2)} ms (goal within ${GOAL_P99_ABOVE_QUIET_MS} ms: `
        + `${above <= GOAL_P99_ABOVE_QUIET_MS ? 'met' : 'missed'})`);
    }
  } catch (e) {
    failed = true;
    throw e;
  } finally {
    await stopAll();
    if (failed) console.log(`run folder kept in ${root}`);
    else fs.rmSync(root, { recursive: true, force: true });
  }
}

if (process.argv[2] === '--flood-child') {
  floodProcess(Number(process.argv[3]), process.argv[4]).catch((e) => {
    console.error(`login-flood (flood): ${e.stack}`);
    process.exit(1);
  });
} else {
  main().catch((e) => {
    console.error(`login-flood: ${e.stack}`);
    process.exit(1);
  });
}

