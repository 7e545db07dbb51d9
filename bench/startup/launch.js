'use strict';
// The processes one measurement needs: its own X server, the reference back end on free loopback
// ports with a fresh store, and a program started under the window watcher.
const { spawn, execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const readline = require('node:readline');

const TOP = path.resolve(__dirname, '..', '..');
const BACKEND = path.join(TOP, 'backend');

// The environment ./run and ./test give the programs (the web engine's sandbox and GPU choices).
function sharedEnvironment() {
  const text = execFileSync('bash', ['-c', '. scripts/env.sh && env -0'], { cwd: TOP, encoding: 'utf8' });
  const env = {};
  for (const entry of text.split('\0')) {
    const at = entry.indexOf('=');
    if (at > 0) env[entry.slice(0, at)] = entry.slice(at + 1);
  }
  return env;
}

// Every process started here that may still run, so that an interrupted bench leaves none behind.
const started = new Set();

function track(child) {
  started.add(child);
  child.once('exit', () => started.delete(child));
  return child;
}

function exited(child) {
  return child.exitCode !== null || child.signalCode !== null;
}

function waitForExit(child) {
  return exited(child) ? Promise.resolve() : new Promise((resolve) => child.once('exit', resolve));
}

// Asks politely, then for good.
async function stop(child, graceMs = 8000) {
  if (exited(child)) return;
  child.kill('SIGTERM');
  const timer = setTimeout(() => child.kill('SIGKILL'), graceMs);
  await waitForExit(child);
  clearTimeout(timer);
}

async function stopAll() {
  // The X server last: the programs still talk to it while they end.
  const all = [...started];
  const servers = all.filter((c) => c.spawnfile === 'Xvfb');
  await Promise.all(all.filter((c) => !servers.includes(c)).map((c) => stop(c)));
  await Promise.all(servers.map((c) => stop(c)));
}

// The machine's size and load, printed beside figures that a busy machine distorts.
function machineLoad() {
  return `${os.cpus().length} cores, load average ${os.loadavg().map((v) => v.toFixed(1)).join(' ')}`;
}

// A fresh folder for one bench run, with the clean-up every bench does: everything started is
// stopped, and the folder goes unless keep asks for it or the run failed (a failed run's logs are
// kept for reading), also on Ctrl-C. The bench sets `failed` and awaits `end()` when it is done.
function runFolder(prefix, keep) {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), prefix));
  const run = { root, failed: false };
  run.end = async () => {
    await stopAll();
    if (keep || run.failed) console.log(`run folder kept in ${root}`);
    else fs.rmSync(root, { recursive: true, force: true });
  };
  for (const [signal, code] of [['SIGINT', 130], ['SIGTERM', 143]])
    process.once(signal, () => { run.end().finally(() => process.exit(code)); });
  return run;
}

// An Xvfb on a display it picks free itself; resolves to { display, child }.
function startXvfb(screen = '1600x1000x24') {
  const child = track(spawn('Xvfb', ['-displayfd', '3', '-screen', '0', screen, '-nolisten', 'tcp', '-noreset'],
    { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] }));
  let errors = '';
  child.stderr.on('data', (d) => { errors += d; });
  return new Promise((resolve, reject) => {
    let out = '';
    child.stdio[3].on('data', (d) => {
      out += d;
      if (out.includes('\n')) resolve({ display: `:${out.trim()}`, child });
    });
    child.once('error', reject);
    child.once('exit', (code) => reject(new Error(`Xvfb ended with ${code}: ${errors.trim()}`)));
  });
}

// A window manager on that X server, as every desktop has one: without it a request to minimise a
// window (the title bar's button, xdotool windowminimize) goes nowhere. Resolves once it runs.
async function startWindowManager(display, logFile) {
  const env = { ...process.env, DISPLAY: display };
  const log = fs.openSync(logFile, 'a');
  const child = track(spawn('openbox', ['--sm-disable'], { env, stdio: ['ignore', log, log] }));
  fs.closeSync(log);
  for (let i = 0; i < 100; i++) {
    if (exited(child)) throw new Error(`openbox ended with ${child.exitCode} (see ${logFile})`);
    try {
      const out = execFileSync('xprop', ['-root', '_NET_SUPPORTING_WM_CHECK'], { env, encoding: 'utf8' });
      if (/window id/.test(out)) return child;
    } catch { /* not yet */ }
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error('openbox did not take the screen within 10 s');
}

// The reference back end with the test settings, a store of its own in dir and free ports.
// Resolves to { child, httpPort, socketPort, signKey }.
// overrides: settings to change beside the test settings.
function startBackend(dir, logFile, overrides = {}) {
  const base = JSON.parse(fs.readFileSync(path.join(BACKEND, 'settings', 'test.json'), 'utf8'));
  const settingsFile = path.join(dir, 'backend.json');
  fs.writeFileSync(settingsFile, JSON.stringify({
    ...base, ...overrides, httpPort: 0, socketPort: 0,
    dbPath: path.join(dir, 'store.db'), uploadDir: path.join(dir, 'uploads'), patchDir: path.join(dir, 'patches'),
  }));
  const log = fs.openSync(logFile, 'a');
  const child = track(spawn(process.execPath, [path.join(BACKEND, 'src', 'server.js'), '--settings', settingsFile],
    { stdio: ['ignore', 'pipe', log] }));
  fs.closeSync(log);
  return new Promise((resolve, reject) => {
    let out = '';
    child.stdout.on('data', (d) => {
      out += d;
      const m = /listening http=(\d+) socket=(\d+)/.exec(out);
      if (m) resolve({ child, httpPort: Number(m[1]), socketPort: Number(m[2]), signKey: base.signKey });
    });
    child.once('exit', (code) => reject(new Error(`the back end ended with ${code} (see ${logFile})`)));
  });
}

// The deployment settings of the development back end, pointed at this back end's ports.
function writeDeploymentSettings(file, backend) {
  const dev = fs.readFileSync(path.join(BACKEND, 'settings', 'TarvoDesk.dev.ini'), 'utf8');
  const http = `http://127.0.0.1:${backend.httpPort}/`;
  const text = dev
    .replace(/^baseUrl=.*$/m, `baseUrl=${http}`)
    .replace(/^portalUrl=.*$/m, `portalUrl=${http}portal/`)
    .replace(/^socketPort=.*$/m, `socketPort=${backend.socketPort}`)
    .replace(/^signKey=.*$/m, `signKey=${backend.signKey}`)
    .replace(/^url=http:\/\/127\.0\.0\.1:\d+\//m, `url=${http}`);
  fs.writeFileSync(file, text);
}

// Starts command under the window watcher. The result's shown(title) resolves to the milliseconds
// from the start to that window's map; ended resolves to the exit code when the program ends.
function startWatched({ watcher, titles, command, args = [], cwd, env, logFile }) {
  const log = fs.openSync(logFile, 'a');
  const watchArgs = [];
  for (const title of titles) watchArgs.push('--title', title);
  const child = track(spawn(watcher, [...watchArgs, '--', command, ...args], { cwd, env, stdio: ['ignore', 'pipe', log] }));
  fs.closeSync(log);
  const seen = new Map();
  const waiting = new Map();
  let pid = null;
  let exitCode = null;
  const ended = new Promise((resolve) => {
    child.once('exit', (code, signal) => {
      if (exitCode === null) exitCode = code ?? signal;
      for (const [, list] of waiting) for (const w of list) w.reject(new Error(`the program ended (${exitCode})`));
      waiting.clear();
      resolve(exitCode);
    });
  });
  readline.createInterface({ input: child.stdout }).on('line', (line) => {
    let m;
    if ((m = /^pid (\d+)$/.exec(line))) pid = Number(m[1]);
    else if ((m = /^exited (-?\d+)$/.exec(line))) exitCode = Number(m[1]);
    else if ((m = /^shown ([\d.]+) (.*)$/.exec(line))) {
      seen.set(m[2], Number(m[1]));
      for (const w of waiting.get(m[2]) || []) w.resolve(Number(m[1]));
      waiting.delete(m[2]);
    }
  });
  return {
    get pid() { return pid; },
    seen,
    ended,
    shown(title, timeoutMs) {
      if (seen.has(title)) return Promise.resolve(seen.get(title));
      if (exited(child)) return Promise.reject(new Error(`the program ended (${exitCode})`));
      return new Promise((resolve, reject) => {
        const timer = setTimeout(() => reject(new Error(`no window "${title}" within ${timeoutMs / 1000} s`)), timeoutMs);
        const entry = {
          resolve: (ms) => { clearTimeout(timer); resolve(ms); },
          reject: (e) => { clearTimeout(timer); reject(e); },
        };
        if (!waiting.has(title)) waiting.set(title, []);
        waiting.get(title).push(entry);
      });
    },
    // The watcher ends the program and then itself.
    stop: () => stop(child),
  };
}

// A command-line option "--name value" of a bench; numbers when the fallback is a number.
function option(name, fallback) {
  const i = process.argv.indexOf(`--${name}`);
  if (i < 0) return fallback;
  return typeof fallback === 'number' ? Number(process.argv[i + 1]) : process.argv[i + 1];
}

module.exports = {
  TOP, sharedEnvironment, startXvfb, startWindowManager, startBackend, writeDeploymentSettings, startWatched, stop, stopAll, track,
  option, runFolder, machineLoad,
};
