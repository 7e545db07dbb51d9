#!/usr/bin/env node
'use strict';
// Latency of a player's line to the workstation's chat page, beside the floor measured in the same
// run: the same back end delivering the same event to a bare socket.io client.
//
// Floor: a scripted agent (a bare socket.io client, signed in as boss) serves a scripted player; the
// time runs from the player's send to the agent's receipt of CServiceGetPlayerMessage.
// Workstation: build/bin/TarvoDesk_Service signed in as alice serves another player; the time runs
// from the player's send to the line's text being in the chat page's document (a MutationObserver
// installed over the page's remote-debugging port notes the time). Both clocks are the machine's
// wall clock at sub-millisecond resolution (performance.timeOrigin + performance.now()).
//
// With --trace the workstation's path is split where the line changes hands: the protocol page
// handing it to the program (its call of pushMessage on the page channel), the chat page's
// pushMessage being entered, and the line in the document.
//
//   node bench/chat-latency.js [--lines 1000] [--interval 30] [--timeout 90] [--only floor] [--trace]
//        [--build DIR] [--keep]

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { performance } = require('node:perf_hooks');
const {
  TOP, sharedEnvironment, startXvfb, startBackend, stop, stopAll, option,
} = require('./startup/launch');
const { sleep, until, pageSession } = require('./startup/devtools');
const { MAIN_WINDOW_TITLE, startWorkstation } = require('./startup/workstation');
const { loginToken } = require('./startup/agentApi');

const BACKEND = path.join(TOP, 'backend');
const { io } = require(require.resolve('socket.io-client', { paths: [BACKEND] }));
const { ScriptedPlayer } = require(path.join(BACKEND, 'support', 'scriptedPlayer'));

const OPTIONS = {
  lines: option('lines', 1000),
  intervalMs: option('interval', 30),
  timeoutS: option('timeout', 90),
  build: path.resolve(option('build', path.join(TOP, 'build'))),
  only: option('only', ''),
  keep: process.argv.includes('--keep'),
  trace: process.argv.includes('--trace'),
};
const GOALS = { p50AboveFloorMs: 5, p99AboveFloorMs: 20 };

const wallNow = () => performance.timeOrigin + performance.now();

function percentile(sorted, p) {
  if (sorted.length === 0) return NaN;
  return sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];
}

// Sends the lines at a steady pace and returns the send times by number.
async function sendLines(player, tag) {
  const sentAt = new Map();
  const start = performance.now();
  for (let n = 0; n < OPTIONS.lines; n++) {
    const wait = start + n * OPTIONS.intervalMs - performance.now();
    if (wait > 1) await sleep(wait);
    sentAt.set(n, wallNow());
    player.socket.emit('PMessage', { text: `${tag}${n}x` });
  }
  return sentAt;
}

function latencies(sentAt, seenAt) {
  const values = [];
  for (const [n, t0] of sentAt) if (seenAt[n] !== undefined) values.push(seenAt[n] - t0);
  return values.sort((a, b) => a - b);
}

async function measureFloor(backend) {
  const url = `http://127.0.0.1:${backend.socketPort}`;
  const boss = await loginToken(backend, 'boss', 'boss123');
  const socket = io(url, { transports: ['websocket'], forceNew: true, reconnection: false });
  const seenAt = {};
  let served = false;
  socket.on('connect', () => socket.emit('SServiceOnLine', {
    uid: boss.uid, token: boss.token, username: 'boss', nickName: '', companyId: '1001', avatarUrl: '', clientVersion: 1,
  }));
  socket.on('CGetAuthResult', (ok) => {
    if (ok) socket.emit('SServiceChangeStatus', { serviceUid: boss.uid, serviceStatus: '1', message: '' });
  });
  socket.on('CServiceNeedGetUser', (n) => { for (let i = 0; i < n; i++) socket.emit('SServiceGetUser', { playerUid: '' }); });
  socket.on('CServiceGetUser', (text) => {
    served = true;
    socket.emit('SServiceGetUserConfirm', { playerUid: JSON.parse(text).uid });
  });
  socket.on('CServiceGetPlayerMessage', (text) => {
    const m = /^F(\d+)x$/.exec(JSON.parse(text).message);
    if (m && seenAt[m[1]] === undefined) seenAt[m[1]] = wallNow();
  });
  const player = await ScriptedPlayer.join(url, { productCode: 'dragon', channelCode: 'bench', playerId: 'floor1' });
  try {
    await until(() => served, 30000, 'the floor agent to take the player');
    const sentAt = await sendLines(player, 'F');
    await until(() => Object.keys(seenAt).length >= OPTIONS.lines, 10000, 'the floor lines').catch(() => {});
    return latencies(sentAt, seenAt);
  } finally {
    await player.end().catch(() => {});
    player.close();
    socket.close();
  }
}

// ---- the workstation ------------------------------------------------------------------------

const OBSERVER = `(function () {
  if (window.benchSeen) return true;
  window.benchSeen = {};
  new MutationObserver(function (changes) {
    var t = performance.timeOrigin + performance.now();
    changes.forEach(function (c) {
      c.addedNodes.forEach(function (node) {
        var text = node.textContent || '', re = /W(\\d+)x/g, m;
        while ((m = re.exec(text))) if (!(m[1] in benchSeen)) benchSeen[m[1]] = t;
      });
    });
  }).observe(document.documentElement, { childList: true, subtree: true });
  return true;
})()`;

// The probes of --trace: each notes, by line number, when the line passed it. The protocol page
// hands a line over by calling pushMessage on its channel object with the line's Base64 JSON; the
// program calls the chat page's global pushMessage with the same text.
const LINE_NUMBER = `function benchLine(b64) {
    try { var m = /W(\\d+)x/.exec(decodeURIComponent(escape(atob(b64)))); return m ? m[1] : null; } catch (e) { return null; }
  }`;
const PROTOCOL_PROBE = `(function () {
  if (window.benchHanded) return true;
  var target = window.mainWindowObject;
  if (!target || typeof target.pushMessage !== 'function') return false;
  ${LINE_NUMBER}
  window.benchHanded = {};
  var original = target.pushMessage;
  target.pushMessage = function (b64) {
    var n = benchLine(b64), t = performance.timeOrigin + performance.now();
    var result = original.apply(this, arguments);
    if (n !== null && !(n in benchHanded)) benchHanded[n] = t;
    return result;
  };
  return true;
})()`;
const CHAT_PROBE = `(function () {
  if (window.benchEntered) return true;
  if (typeof window.pushMessage !== 'function') return false;
  ${LINE_NUMBER}
  window.benchEntered = {};
  var original = window.pushMessage;
  window.pushMessage = function (b64) {
    var n = benchLine(b64);
    if (n !== null && !(n in benchEntered)) benchEntered[n] = performance.timeOrigin + performance.now();
    return original.apply(this, arguments);
  };
  return true;
})()`;

// Differences between two probes' times, line by line, sorted.
function between(from, to) {
  const values = [];
  for (const [n, t] of Object.entries(to)) if (from[n] !== undefined) values.push(t - from[n]);
  return values.sort((a, b) => a - b);
}

async function readProbe(page, name) {
  const text = await page.evaluate(`typeof ${name} === 'object' ? JSON.stringify(${name}) : '{}'`);
  return JSON.parse(text);
}

async function measureWorkstation(root, backend, env) {
  // Signed in automatically (the remembered account's setting) and online as soon as accepted.
  const ws = await startWorkstation({
    build: OPTIONS.build, root, backend, env, titles: [MAIN_WINDOW_TITLE],
    systemConf: { autoAfk: '0', autoSelect: '0', autoRelyUsed: '0', closeSet: '1', restartLastPlayer: '1',
      useGetMessageHotKeyVal: 'Ctrl + Alt + B' },
  });
  let page = null;
  let player = null;
  try {
    page = await pageSession(ws.debugPort, 'sayBox.html', OPTIONS.timeoutS * 1000);
    await until(() => page.evaluate(OBSERVER), OPTIONS.timeoutS * 1000, 'the chat page');
    const url = `http://127.0.0.1:${backend.socketPort}`;
    player = await ScriptedPlayer.join(url, { productCode: 'dragon', channelCode: 'bench', playerId: 'ws1' });
    // The first line waits for the agent to be online and to take the player.
    player.socket.emit('PMessage', { text: 'W-1x' });
    await until(() => page.evaluate("typeof benchSeen['-1'] === 'undefined' ? false : true")
      .then(async (seen) => seen || (await page.evaluate(`!!document.body && document.body.textContent.indexOf('W-1x') >= 0`))),
    OPTIONS.timeoutS * 1000, 'the workstation to take the player').catch(() => {});
    await until(() => page.evaluate(`!!document.body && document.body.textContent.indexOf('W-1x') >= 0`), OPTIONS.timeoutS * 1000,
      'the first line in the chat page');
    // The page seen first may still have been loading: the observer goes into the page that shows the line.
    await page.evaluate(OBSERVER);
    let protocol = null;
    if (OPTIONS.trace) {
      protocol = await pageSession(ws.debugPort, 'imProcess.html', OPTIONS.timeoutS * 1000);
      if (!(await protocol.evaluate(PROTOCOL_PROBE))) throw new Error('the protocol page has no pushMessage to trace');
      if (!(await page.evaluate(CHAT_PROBE))) throw new Error('the chat page has no pushMessage to trace');
    }
    const sentAt = await sendLines(player, 'W');
    await until(async () => (await page.evaluate('Object.keys(benchSeen).length')) >= OPTIONS.lines, 15000,
      'the workstation lines').catch(() => {});
    const seenText = await page.evaluate("typeof benchSeen === 'object' ? JSON.stringify(benchSeen) : ''");
    if (!seenText) throw new Error('the chat page lost its observer (was it loaded again?)');
    const seenAt = JSON.parse(seenText);
    let trace = null;
    if (protocol) {
      const handed = await readProbe(protocol, 'benchHanded');
      const entered = await readProbe(page, 'benchEntered');
      protocol.close();
      const sent = Object.fromEntries(sentAt);
      trace = [
        ['send to the protocol page handing it over', between(sent, handed)],
        ['handed over to the chat page entering pushMessage', between(handed, entered)],
        ['pushMessage entered to the line in the document', between(entered, seenAt)],
      ];
    }
    return { values: latencies(sentAt, seenAt), log: ws.logFile, trace };
  } finally {
    if (player) player.close();
    if (page) page.close();
    await ws.program.stop();
  }
}

function describe(name, values) {
  const f = (v) => `${v.toFixed(2)} ms`;
  console.log(`${name.padEnd(12)} ${String(values.length).padStart(5)}/${OPTIONS.lines} lines  p50 ${f(percentile(values, 50))}`
    + `  p99 ${f(percentile(values, 99))}  max ${f(values[values.length - 1] ?? NaN)}`);
}

async function main() {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'tarvo-chat-latency-'));
  const xvfb = await startXvfb();
  const env = { ...sharedEnvironment(), DISPLAY: xvfb.display };
  delete env.WAYLAND_DISPLAY;
  let failed = false;
  try {
    const backend = await startBackend(root, path.join(root, 'backend.log'));
    const floor = await measureFloor(backend);
    if (OPTIONS.only === 'floor') {
      await stop(backend.child);
      describe('floor', floor);
      return;
    }
    const ws = await measureWorkstation(root, backend, env);
    await stop(backend.child);
    console.log('');
    describe('floor', floor);
    describe('workstation', ws.values);
    const dp50 = percentile(ws.values, 50) - percentile(floor, 50);
    const dp99 = percentile(ws.values, 99) - percentile(floor, 99);
    console.log(`above the floor: p50 +${dp50.toFixed(2)} ms (goal within ${GOALS.p50AboveFloorMs} ms: `
      + `${dp50 <= GOALS.p50AboveFloorMs ? 'met' : 'missed'}), p99 +${dp99.toFixed(2)} ms (goal within `
      + `${GOALS.p99AboveFloorMs} ms: ${dp99 <= GOALS.p99AboveFloorMs ? 'met' : 'missed'})`);
    if (ws.trace) {
      console.log('\nthe workstation\'s path, line by line:');
      for (const [name, values] of ws.trace) describe(`  ${name}`.padEnd(54), values);
    }
    if (ws.values.length < OPTIONS.lines) console.log(`lines missing from the chat page: ${OPTIONS.lines - ws.values.length}`);
  } catch (e) {
    failed = true;
    throw e;
  } finally {
    await stopAll();
    if (OPTIONS.keep || failed) console.log(`run folder kept in ${root}`);
    else fs.rmSync(root, { recursive: true, force: true });
  }
}

main().catch((e) => {
  console.error(`chat-latency: ${e.stack}`);
  process.exit(1);
});
