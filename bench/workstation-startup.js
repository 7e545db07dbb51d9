#!/usr/bin/env node
'use strict';
// Start-up time and memory of the workstation against the floor of the web engine itself, measured
// in the same runs under an X server of the bench's own.
//
// Start-up: from starting build/bin/TarvoDesk_Service (a fresh data folder as its current directory,
// holding a remembered account with automatic login; the reference back end already listening on
// loopback with a fresh store) to the map of the main window, which is shown only once its pages
// are ready. CPU: what the whole tree has spent by that map (on a small machine start-up is bound by
// it as much as by waits). Memory: the proportional set size summed over the program and its web engine helper
// processes, a settle time after that map. The floor is bench_webengine_floor: four empty views in
// one window, shown once all four have loaded, with the engine prepared the same way.
//
//   node bench/workstation-startup.js [--runs 5] [--settle 60] [--warmup 1] [--timeout 60]
//        [--title TITLE] [--login-title TITLE] [--account alice] [--password alice123]
//        [--only floor|workstation] [--build DIR] [--per-process] [--keep]

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {
  TOP, sharedEnvironment, startXvfb, startBackend, writeDeploymentSettings, startWatched, stop, runFolder,
} = require('./startup/launch');
const { processTree, treePss, stillRunning } = require('./startup/processTree');
const { readCpu, TICKS_PER_SECOND } = require('./startup/cpuUse');
const { MAIN_WINDOW_TITLE, rememberAccount } = require('./startup/workstation');

const LOGIN_WINDOW_TITLE = 'Tarvo云客服 - 请登录';
const FLOOR_TITLE = 'TarvoDesk web engine floor';
const GOALS = { startupRatio: 1.3, startupMs: 2000, memoryRatio: 1.2 };

function option(name, fallback) {
  const i = process.argv.indexOf(`--${name}`);
  if (i < 0) return fallback;
  const value = process.argv[i + 1];
  if (value === undefined) throw new Error(`--${name} needs a value`);
  return typeof fallback === 'number' ? Number(value) : value;
}

const OPTIONS = {
  runs: option('runs', 5),
  settleS: option('settle', 60),
  warmup: option('warmup', 1),
  timeoutS: option('timeout', 60),
  title: option('title', MAIN_WINDOW_TITLE),
  loginTitle: option('login-title', LOGIN_WINDOW_TITLE),
  account: option('account', 'alice'),
  password: option('password', 'alice123'),
  only: option('only', ''),
  build: path.resolve(option('build', path.join(TOP, 'build'))),
  keep: process.argv.includes('--keep'),
  perProcess: process.argv.includes('--per-process'),
};

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const median = (values) => {
  const s = [...values].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const ms = (v) => (v === undefined ? '-' : `${Math.round(v)} ms`);
const mib = (kib) => (kib === undefined ? '-' : `${(kib / 1024).toFixed(1)} MiB`);
const ratio = (a, b) => (a === undefined || b === undefined ? '-' : `${(a / b).toFixed(2)}x`);

// One start of a program: the time to its window's map and, unless settleS is 0, its memory then.
async function measure({ name, command, titles, cwd, env, settleS }) {
  const logFile = path.join(cwd, `${name}.log`);
  const program = startWatched({
    watcher: path.join(OPTIONS.build, 'bench', 'bench_window_watch'), titles, command, cwd, env, logFile,
  });
  let tree = [];
  try {
    const startupMs = await program.shown(titles[0], OPTIONS.timeoutS * 1000);
    // CPU the whole tree has spent by the map: on two cores the start is as much a question of
    // work done as of waiting.
    const spent = readCpu(program.pid);
    const cpuMs = [...spent.processes.values()].reduce((sum, p) => sum + p.ticks, 0) * 1000 / TICKS_PER_SECOND;
    const result = { startupMs, loginMs: program.seen.get(OPTIONS.loginTitle), cpuMs };
    if (OPTIONS.perProcess) {
      const byProcess = [...spent.processes.values()].map((p) => `${p.name} ${Math.round(p.ticks * 1000 / TICKS_PER_SECOND)}`);
      console.log(`  ${name} CPU by the map (ms): ${byProcess.join(', ')}`);
    }
    if (settleS > 0) {
      await sleep(settleS * 1000);
      const pss = treePss(program.pid);
      if (!pss.processes.length) throw new Error(`the program ended within the ${settleS} s settle time`);
      result.pssKiB = pss.kib;
      result.processes = pss.processes.length;
    }
    tree = processTree(program.pid);
    return result;
  } catch (e) {
    throw new Error(`${name}: ${e.message} (log: ${logFile})`);
  } finally {
    if (!tree.length && program.pid) tree = processTree(program.pid);
    await program.stop();
    await endLeftovers(name, tree);
  }
}

// The web engine's helpers end with the program; any that do not are ended here and reported.
async function endLeftovers(name, tree) {
  for (let i = 0; i < 50 && stillRunning(tree).length; i++) await sleep(100);
  const left = stillRunning(tree);
  for (const p of left) {
    try { process.kill(p.pid, 'SIGKILL'); } catch { /* gone meanwhile */ }
  }
  if (left.length) console.error(`${name}: ${left.length} process(es) outlived the program and were killed`);
}

function freshFolder(root, name) {
  const dir = fs.mkdtempSync(path.join(root, `${name}-`));
  fs.mkdirSync(path.join(dir, 'config'));
  fs.mkdirSync(path.join(dir, 'runtime'), { mode: 0o700 });
  return dir;
}

// Each start gets folders of its own for its configuration (the key of the remembered password)
// and run-time files, so no start inherits anything from an earlier one.
function ownFolders(env, dir) {
  return { ...env, XDG_CONFIG_HOME: path.join(dir, 'config'), XDG_RUNTIME_DIR: path.join(dir, 'runtime') };
}

async function runFloor(root, env, settleS) {
  const cwd = freshFolder(root, 'floor');
  return measure({
    name: 'floor', command: path.join(OPTIONS.build, 'bench', 'bench_webengine_floor'), titles: [FLOOR_TITLE], cwd,
    env: ownFolders(env, cwd), settleS,
  });
}

async function runWorkstation(root, env, settleS) {
  const cwd = freshFolder(root, 'workstation');
  const backend = await startBackend(cwd, path.join(cwd, 'backend.log'));
  try {
    const runEnv = { ...ownFolders(env, cwd), TARVODESK_SETTINGS: path.join(cwd, 'TarvoDesk.ini') };
    writeDeploymentSettings(runEnv.TARVODESK_SETTINGS, backend);
    fs.mkdirSync(path.join(cwd, 'plugins'));
    fs.copyFileSync(path.join(TOP, 'resources', 'icon.ico'), path.join(cwd, 'icon.ico'));
    rememberAccount({
      build: OPTIONS.build, dataDir: path.join(cwd, 'Data'), account: OPTIONS.account, password: OPTIONS.password,
      env: runEnv,
    });
    return await measure({
      name: 'workstation', command: path.join(OPTIONS.build, 'bin', 'TarvoDesk_Service'),
      titles: [OPTIONS.title, OPTIONS.loginTitle], cwd, env: runEnv, settleS,
    });
  } finally {
    await stop(backend.child);
  }
}

function report(runs) {
  const col = (text, width) => String(text).padEnd(width);
  const line = (cells) => console.log(cells.map((c, i) => col(c, i === 0 ? 8 : 14)).join('').trimEnd());
  console.log('');
  line(['run', 'floor start', 'ws start', 'ratio', 'ws login', 'floor CPU', 'ws CPU', 'floor PSS', 'ws PSS', 'ratio',
    'processes']);
  runs.forEach((r, i) => line([
    i + 1, ms(r.floor?.startupMs), ms(r.ws?.startupMs), ratio(r.ws?.startupMs, r.floor?.startupMs), ms(r.ws?.loginMs),
    ms(r.floor?.cpuMs), ms(r.ws?.cpuMs),
    mib(r.floor?.pssKiB), mib(r.ws?.pssKiB), ratio(r.ws?.pssKiB, r.floor?.pssKiB),
    `${r.floor?.processes ?? '-'} / ${r.ws?.processes ?? '-'}`,
  ]));
  const med = (who, key) => {
    const values = runs.map((r) => r[who]?.[key]).filter((v) => v !== undefined);
    return values.length ? median(values) : undefined;
  };
  const m = {
    floorStart: med('floor', 'startupMs'), wsStart: med('ws', 'startupMs'), wsLogin: med('ws', 'loginMs'),
    floorCpu: med('floor', 'cpuMs'), wsCpu: med('ws', 'cpuMs'),
    floorPss: med('floor', 'pssKiB'), wsPss: med('ws', 'pssKiB'),
  };
  line(['median', ms(m.floorStart), ms(m.wsStart), ratio(m.wsStart, m.floorStart), ms(m.wsLogin), ms(m.floorCpu),
    ms(m.wsCpu),
    mib(m.floorPss), mib(m.wsPss), ratio(m.wsPss, m.floorPss)]);
  console.log('');
  if (m.floorStart === undefined || m.wsStart === undefined) return;
  // The goals are the main window's; another window (the login's hand-over stand-in) only checks the harness.
  const verdict = (ok) => (OPTIONS.title !== MAIN_WINDOW_TITLE ? `${ok ? 'met' : 'missed'} (not the main window)`
    : ok ? 'met' : 'missed');
  const startRatio = m.wsStart / m.floorStart;
  console.log(`start-up: ${ms(m.wsStart)} = ${startRatio.toFixed(2)}x the floor's ${ms(m.floorStart)}; `
    + `goal within ${GOALS.startupRatio}x and under ${GOALS.startupMs} ms: `
    + verdict(startRatio <= GOALS.startupRatio && m.wsStart < GOALS.startupMs));
  if (m.floorPss !== undefined && m.wsPss !== undefined) {
    const memRatio = m.wsPss / m.floorPss;
    console.log(`memory:   ${mib(m.wsPss)} = ${memRatio.toFixed(2)}x the floor's ${mib(m.floorPss)}; `
      + `goal within ${GOALS.memoryRatio}x: ${verdict(memRatio <= GOALS.memoryRatio)}`);
  }
}

async function main() {
  if (!(OPTIONS.runs >= 1) || !(OPTIONS.settleS >= 0) || !(OPTIONS.warmup >= 0) || !(OPTIONS.timeoutS > 0))
    throw new Error('--runs must be at least 1, --settle and --warmup at least 0, --timeout above 0');
  if (OPTIONS.only && !['floor', 'workstation'].includes(OPTIONS.only))
    throw new Error('--only takes floor or workstation');
  const doFloor = OPTIONS.only !== 'workstation';
  const doWorkstation = OPTIONS.only !== 'floor';
  const run = runFolder('tarvo-startup-', OPTIONS.keep);
  const root = run.root;
  const xvfb = await startXvfb();
  const env = { ...sharedEnvironment(), DISPLAY: xvfb.display };
  delete env.WAYLAND_DISPLAY;

  console.log(`workstation start-up and memory: ${OPTIONS.runs} runs after ${OPTIONS.warmup} warm-up, `
    + `settle ${OPTIONS.settleS} s, window "${OPTIONS.title}", account ${OPTIONS.account}, X ${xvfb.display}`);
  const runs = [];
  try {
    for (let i = 0; i < OPTIONS.warmup; i++) {
      // Warm-ups fill the file cache; they are timed, shown, and left out of the figures.
      const floor = doFloor ? await runFloor(root, env, 0) : undefined;
      const ws = doWorkstation ? await runWorkstation(root, env, 0) : undefined;
      console.log(`warm-up ${i + 1}: floor ${ms(floor?.startupMs)}, workstation ${ms(ws?.startupMs)}`);
    }
    for (let i = 0; i < OPTIONS.runs; i++) {
      const run = {};
      if (doFloor) run.floor = await runFloor(root, env, OPTIONS.settleS);
      if (doWorkstation) run.ws = await runWorkstation(root, env, OPTIONS.settleS);
      runs.push(run);
      console.log(`run ${i + 1}: floor ${ms(run.floor?.startupMs)} ${mib(run.floor?.pssKiB)}, `
        + `workstation ${ms(run.ws?.startupMs)} ${mib(run.ws?.pssKiB)}`);
    }
  } catch (e) {
    run.failed = true;
    throw e;
  } finally {
    if (runs.length) report(runs);
    await run.end();
  }
}

main().catch((e) => {
  console.error(`workstation-startup: ${e.message}`);
  process.exitCode = 1;
});
