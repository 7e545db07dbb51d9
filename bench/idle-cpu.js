#!/usr/bin/env node
'use strict';
// CPU the workstation uses while nothing happens: signed in, online, one player taken and selected,
// its lines with faces (animated pictures) in view. Read from /proc for the whole process tree (the
// program, the web engine's renderers, GPU and utility processes), per process and per thread, over
// a time with the main window shown and again with it minimised.
//
//   node bench/idle-cpu.js [--seconds 60] [--settle 10] [--lines 30] [--timeout 90] [--build DIR] [--keep]

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const {
  TOP, sharedEnvironment, startXvfb, startWindowManager, startBackend, stop, stopAll, option,
} = require('./startup/launch');
const { pageSession, sleep } = require('./startup/devtools');
const { MAIN_WINDOW_TITLE, startWorkstation } = require('./startup/workstation');
const { joinAndBeTaken, select, sendLines } = require('./startup/conversation');
const { measureCpu, describeCpu } = require('./startup/cpuUse');
const { processTree } = require('./startup/processTree');
const { pageProcesses } = require('./startup/pageProcesses');

const OPTIONS = {
  seconds: option('seconds', 60),
  settleS: option('settle', 10),
  lines: option('lines', 30),
  timeoutS: option('timeout', 90),
  build: path.resolve(option('build', path.join(TOP, 'build'))),
  keep: process.argv.includes('--keep'),
};
const GOAL_PERCENT = 0.5;

// The agent's settings: online as soon as signed in, no automatic choice of a player.
const SYSTEM_CONF = {
  autoAfk: '0', autoSelect: '0', autoRelyUsed: '0', closeSet: '1', restartLastPlayer: '1',
  useGetMessageHotKeyVal: 'Ctrl + Alt + B',
};

function machineLoad() {
  return `${os.cpus().length} cores, load average ${os.loadavg().map((v) => v.toFixed(1)).join(' ')}`;
}

function xdotool(display, args) {
  return execFileSync('xdotool', args, { env: { ...process.env, DISPLAY: display }, encoding: 'utf8' }).trim();
}

// The main window's X id; the watcher's title search finds the top-level window the agent sees.
function mainWindowId(display) {
  const ids = xdotool(display, ['search', '--onlyvisible', '--name', `^${MAIN_WINDOW_TITLE}$`]).split('\n').filter(Boolean);
  if (!ids.length) throw new Error('the main window is not on the screen');
  return ids[0];
}

function windowState(display, id) {
  const out = execFileSync('xprop', ['-id', id, 'WM_STATE'], { env: { ...process.env, DISPLAY: display }, encoding: 'utf8' });
  return /Iconic/.test(out) ? 'minimised' : /Normal/.test(out) ? 'shown' : out.trim();
}

async function main() {
  if (!(OPTIONS.seconds > 0) || !(OPTIONS.settleS >= 0) || !(OPTIONS.lines >= 1))
    throw new Error('--seconds and --lines must be above 0, --settle at least 0');
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'tarvo-idle-cpu-'));
  let failed = false;
  const ended = async () => {
    await stopAll();
    if (OPTIONS.keep || failed) console.log(`run folder kept in ${root}`);
    else fs.rmSync(root, { recursive: true, force: true });
  };
  for (const [signal, code] of [['SIGINT', 130], ['SIGTERM', 143]])
    process.once(signal, () => { ended().finally(() => process.exit(code)); });

  const pages = [];
  let player = null;
  try {
    const xvfb = await startXvfb();
    const env = { ...sharedEnvironment(), DISPLAY: xvfb.display };
    delete env.WAYLAND_DISPLAY;
    const backend = await startBackend(root, path.join(root, 'backend.log'));
    const ws = await startWorkstation({ build: OPTIONS.build, root, backend, env, systemConf: SYSTEM_CONF });
    const timeoutMs = OPTIONS.timeoutS * 1000;
    await ws.program.shown(MAIN_WINDOW_TITLE, timeoutMs);
    // Only now: the watcher sees a window's map on the root window, which a manager's frames would hide.
    await startWindowManager(xvfb.display, path.join(root, 'openbox.log'));
    const userList = await pageSession(ws.debugPort, 'userList.html', timeoutMs);
    const chat = await pageSession(ws.debugPort, 'sayBox.html', timeoutMs);
    pages.push(userList, chat);
    player = await joinAndBeTaken({ backend, userList, playerId: 'idle1', timeoutMs });
    await select(userList, chat, player, timeoutMs);
    await sendLines({ player, chat, mark: 'IDLE', count: OPTIONS.lines, intervalMs: 50, timeoutMs });
    // Our connections to the pages stay open but quiet: nothing is evaluated while measuring.
    console.log(`idle CPU: alice online, player ${player.uid} selected, ${OPTIONS.lines} lines with faces in view; `
      + `X ${xvfb.display}; ${processTree(ws.program.pid).length} processes; ${machineLoad()}`);

    const pagesByPid = await pageProcesses(ws.program.pid, ws.debugPort);
    const id = mainWindowId(xvfb.display);
    await sleep(OPTIONS.settleS * 1000);
    const shown = await measureCpu(ws.program.pid, OPTIONS.seconds);
    const describe = (state, use) => describeCpu(`main window ${state}`, use, { goalPercent: GOAL_PERCENT, pages: pagesByPid });
    console.log(`\n${describe(windowState(xvfb.display, id), shown)}`);

    xdotool(xvfb.display, ['windowminimize', '--sync', id]);
    await sleep(OPTIONS.settleS * 1000);
    const state = windowState(xvfb.display, id);
    const hidden = await measureCpu(ws.program.pid, OPTIONS.seconds);
    console.log(`\n${describe(state, hidden)}`);
    console.log(`\nload at the end: ${machineLoad()}`);
    await ws.program.stop();
  } catch (e) {
    failed = true;
    throw e;
  } finally {
    for (const page of pages) page.close();
    if (player) player.close();
    await ended();
  }
}

main().catch((e) => {
  console.error(`idle-cpu: ${e.stack || e.message}`);
  process.exitCode = 1;
});
