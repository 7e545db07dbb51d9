#!/usr/bin/env node
'use strict';
// CPU the workstation uses while nothing happens: signed in, online, one player taken and selected,
// its lines with faces (animated pictures) in view. Read from /proc for the whole process tree (the
// program, the web engine's renderers, GPU and utility processes), per process and per thread, over
// a time with the main window shown, then minimised, then hidden to the tray by its close button.
//
//   node bench/idle-cpu.js [--seconds 60] [--settle 10] [--lines 30] [--timeout 90] [--build DIR] [--keep]

const fs = require('node:fs');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const {
  TOP, sharedEnvironment, startXvfb, startWindowManager, startBackend, stop, option, runFolder, machineLoad,
} = require('./startup/launch');
const { pageSession, sleep, until } = require('./startup/devtools');
const { MAIN_WINDOW_TITLE, startWorkstation } = require('./startup/workstation');
const { joinAndBeTaken, select, sendLines } = require('./startup/conversation');
const { signInForToday } = require('./startup/agentApi');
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


function xdotool(display, args) {
  return execFileSync('xdotool', args, { env: { ...process.env, DISPLAY: display }, encoding: 'utf8' }).trim();
}

// The main window's X id. A message box of the program may be up with the same title, so of the
// windows so named the largest is taken.
function mainWindowId(display) {
  const ids = xdotool(display, ['search', '--onlyvisible', '--name', `^${MAIN_WINDOW_TITLE}$`]).split('\n').filter(Boolean);
  if (!ids.length) throw new Error('the main window is not on the screen');
  const area = (id) => {
    const geometry = xdotool(display, ['getwindowgeometry', '--shell', id]);
    return Number(/WIDTH=(\d+)/.exec(geometry)[1]) * Number(/HEIGHT=(\d+)/.exec(geometry)[1]);
  };
  return ids.map((id) => ({ id, area: area(id) })).sort((a, b) => b.area - a.area)[0].id;
}

function windowState(display, id) {
  const out = execFileSync('xprop', ['-id', id, 'WM_STATE'], { env: { ...process.env, DISPLAY: display }, encoding: 'utf8' });
  if (/Iconic/.test(out)) return 'minimised';
  if (/Normal/.test(out)) return 'shown';
  return /Withdrawn|not found|no such/i.test(out) ? 'hidden' : out.trim();
}

// The title bar's close button, as the agent clicks it: with the closing choice "to the tray" the
// window hides. The button is the title bar's last, 24 px square, 4 px from the card's right edge and
// centred in the 32 px title; the card may start 8 px in (its shadow). This point is inside the
// button either way.
function clickCloseButton(display, id) {
  const geometry = xdotool(display, ['getwindowgeometry', '--shell', id]);
  const width = Number(/WIDTH=(\d+)/.exec(geometry)[1]);
  xdotool(display, ['mousemove', '--window', id, String(width - 20), '20', 'click', '1']);
}

async function measurePhase(label, pid, display, id, pages) {
  await sleep(OPTIONS.settleS * 1000);
  const state = windowState(display, id);
  const use = await measureCpu(pid, OPTIONS.seconds);
  console.log(`\n${describeCpu(`main window ${state} (${label})`, use, { goalPercent: GOAL_PERCENT, pages })}`);
  return state;
}

async function main() {
  if (!(OPTIONS.seconds > 0) || !(OPTIONS.settleS >= 0) || !(OPTIONS.lines >= 1))
    throw new Error('--seconds and --lines must be above 0, --settle at least 0');
  const run = runFolder('tarvo-idle-cpu-', OPTIONS.keep);
  const root = run.root;

  const pages = [];
  let player = null;
  try {
    const xvfb = await startXvfb();
    const env = { ...sharedEnvironment(), DISPLAY: xvfb.display };
    delete env.WAYLAND_DISPLAY;
    const backend = await startBackend(root, path.join(root, 'backend.log'));
    // Signed in for the shift earlier today: the attendance question, which comes a minute after
    // the login and waits for an answer, is not part of sitting idle.
    await signInForToday(backend, 'alice', 'alice123');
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
    const { pid } = ws.program;
    await measurePhase('as left', pid, xvfb.display, id, pagesByPid);

    xdotool(xvfb.display, ['windowminimize', '--sync', id]);
    const minimised = await measurePhase('xdotool windowminimize', pid, xvfb.display, id, pagesByPid);
    if (minimised !== 'minimised') console.log(`the window did not minimise: ${minimised}`);

    // Back from the task bar first: the close button is clicked on the shown window.
    execFileSync('xdotool', ['windowactivate', id], { env: { ...process.env, DISPLAY: xvfb.display }, stdio: 'ignore' });
    await until(() => windowState(xvfb.display, id) === 'shown', 10000, 'the window to come back from minimised');
    await sleep(1000);
    clickCloseButton(xvfb.display, id);
    const tray = await measurePhase("the close button, closing to the tray", pid, xvfb.display, id, pagesByPid);
    if (tray !== 'hidden') console.log(`the window did not hide: ${tray}`);
    console.log(`\nload at the end: ${machineLoad()}`);
    await ws.program.stop();
  } catch (e) {
    run.failed = true;
    throw e;
  } finally {
    for (const page of pages) page.close();
    if (player) player.close();
    await run.end();
  }
}

main().catch((e) => {
  console.error(`idle-cpu: ${e.stack || e.message}`);
  process.exitCode = 1;
});
