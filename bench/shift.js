#!/usr/bin/env node
'use strict';
// A shift compressed in time: scripted players come one after another, the workstation's agent
// (alice, online, taking players automatically) picks each in the player list, the player writes
// lines with faces and phone numbers and sends a picture, and the agent ends the conversation with
// the list's close button. The memory of the workstation's process tree (the sum of each process's
// proportional set size) is read before the first conversation and after each 1,000 lines; the idle
// CPU is read at the end. With --collect-garbage every page's script heap is collected (over the
// debugging port) before each reading: what is still held then is kept, not merely not yet collected.
//
//   node bench/shift.js [--lines 3000] [--per-player 250] [--interval 20] [--settle 10] [--step 1000]
//        [--idle-seconds 60] [--timeout 90] [--build DIR] [--keep] [--collect-garbage]

const fs = require('node:fs');
const path = require('node:path');
const {
  TOP, sharedEnvironment, startXvfb, startBackend, option, runFolder, machineLoad,
} = require('./startup/launch');
const { pageSession, sleep } = require('./startup/devtools');
const { MAIN_WINDOW_TITLE, startWorkstation } = require('./startup/workstation');
const { joinAndBeTaken, select, sendLines, endByAgent } = require('./startup/conversation');
const { measureCpu, describeCpu } = require('./startup/cpuUse');
const { treePss } = require('./startup/processTree');
const { pageProcesses } = require('./startup/pageProcesses');

const OPTIONS = {
  lines: option('lines', 3000),
  perPlayer: option('per-player', 250),
  intervalMs: option('interval', 20),
  settleS: option('settle', 10),
  idleS: option('idle-seconds', 60),
  step: option('step', 1000),
  timeoutS: option('timeout', 90),
  build: path.resolve(option('build', path.join(TOP, 'build'))),
  keep: process.argv.includes('--keep'),
  collectGarbage: process.argv.includes('--collect-garbage'),
};
const GOALS = { mibPer1000: 5, flatPercent: 10, idlePercent: 0.5 };

// Online as soon as signed in, no automatic choice of a player; alice must file a job order before
// ending a session, and this agent has it filed by itself on ending (the settings page's choice).
const SYSTEM_CONF = {
  autoAfk: '0', autoSelect: '0', autoRelyUsed: '0', closeSet: '1', restartLastPlayer: '1', autoSubmitOrder: '1',
  useGetMessageHotKeyVal: 'Ctrl + Alt + B',
};

const mib = (kib) => `${(kib / 1024).toFixed(1)} MiB`;

// pages: pid → the pages that renderer shows, so that the growth can be put on a page.
function reading(pid, lines, conversations, pages, open) {
  const pss = treePss(pid);
  if (!pss.processes.length) throw new Error('the workstation ended');
  const largest = [...pss.processes].sort((a, b) => b.kib - a.kib).slice(0, 3)
    .map((p) => `${pages.has(p.pid) ? pages.get(p.pid).join('+') : p.name} ${mib(p.kib)}`).join(', ');
  return { lines, conversations: `${conversations}${open ? ' +1 open' : ''}`, kib: pss.kib, processes: pss.processes.length, largest };
}

function printReading(r, previous) {
  const growth = previous ? `${r.kib >= previous.kib ? '+' : ''}${mib(r.kib - previous.kib)}` : '';
  console.log(`${String(r.lines).padStart(6)}  ${String(r.conversations).padStart(13)}  ${mib(r.kib).padStart(11)}  `
    + `${growth.padStart(11)}  ${String(r.processes).padStart(9)}  ${r.largest}`);
}

function summary(readings) {
  const start = readings[0];
  const marks = readings.slice(1);
  if (!marks.length) return;
  const last = marks[marks.length - 1];
  // The goal is per 1,000 lines whatever the step between readings.
  const perStep = (a, b) => ((b.kib - a.kib) / 1024) / ((b.lines - a.lines) / 1000);
  const steps = marks.map((r, i) => perStep(i === 0 ? start : marks[i - 1], r));
  const worst = Math.max(...steps);
  console.log(`\ngrowth per 1,000 lines: ${steps.map((v) => `${v >= 0 ? '+' : ''}${v.toFixed(1)}`).join(', ')} MiB; `
    + `largest ${worst.toFixed(1)} MiB (goal at most ${GOALS.mibPer1000} MiB: ${worst <= GOALS.mibPer1000 ? 'met' : 'missed'})`);
  const low = Math.min(...marks.map((r) => r.kib));
  const high = Math.max(...marks.map((r) => r.kib));
  const spread = (100 * (high - low)) / low;
  console.log(`over the shift (after ${marks[0].lines} to ${last.lines} lines): ${mib(low)} to ${mib(high)}, `
    + `spread ${spread.toFixed(1)} % (goal flat within ${GOALS.flatPercent} %: ${spread <= GOALS.flatPercent ? 'met' : 'missed'}); `
    + `${mib(start.kib)} before the first conversation`);
}

async function main() {
  if (!(OPTIONS.lines >= 1) || !(OPTIONS.perPlayer >= 1) || !(OPTIONS.step >= 1) || !(OPTIONS.intervalMs >= 0)
    || !(OPTIONS.settleS >= 0) || !(OPTIONS.idleS >= 0))
    throw new Error('--lines, --per-player and --step must be at least 1; --interval, --settle and --idle-seconds at least 0');
  const run = runFolder('tarvo-shift-', OPTIONS.keep);
  const root = run.root;

  const pages = [];
  const players = [];
  const readings = [];
  try {
    const xvfb = await startXvfb();
    const env = { ...sharedEnvironment(), DISPLAY: xvfb.display };
    delete env.WAYLAND_DISPLAY;
    const backend = await startBackend(root, path.join(root, 'backend.log'));
    const ws = await startWorkstation({ build: OPTIONS.build, root, backend, env, systemConf: SYSTEM_CONF });
    const timeoutMs = OPTIONS.timeoutS * 1000;
    await ws.program.shown(MAIN_WINDOW_TITLE, timeoutMs);
    const userList = await pageSession(ws.debugPort, 'userList.html', timeoutMs);
    const chat = await pageSession(ws.debugPort, 'sayBox.html', timeoutMs);
    pages.push(userList, chat);
    console.log(`shift: ${OPTIONS.lines} player lines, ${OPTIONS.perPlayer} per conversation, one every `
      + `${OPTIONS.intervalMs} ms, a picture in each; memory read ${OPTIONS.settleS} s after each ${OPTIONS.step} lines`
      + `${OPTIONS.collectGarbage ? ', the pages\' script heaps collected first' : ''}; `
      + `X ${xvfb.display}; ${machineLoad()}\n`);
    console.log(`${'lines'.padStart(6)}  ${'conversations'.padStart(13)}  ${'tree PSS'.padStart(11)}  `
      + `${'growth'.padStart(11)}  ${'processes'.padStart(9)}  largest processes`);

    const pagesByPid = await pageProcesses(ws.program.pid, ws.debugPort);
    const collected = [];
    if (OPTIONS.collectGarbage) {
      for (const page of ['imProcess.html', 'actionCenter.html']) {
        collected.push(await pageSession(ws.debugPort, page, timeoutMs));
      }
      pages.push(...collected);
      collected.push(userList, chat);
    }
    const collectGarbage = async () => {
      for (const page of collected) await page.command('HeapProfiler.collectGarbage');
    };
    await collectGarbage();
    await sleep(OPTIONS.settleS * 1000);
    readings.push(reading(ws.program.pid, 0, 0, pagesByPid, false));
    printReading(readings[0]);
    let lines = 0;
    let conversations = 0;
    let nextMark = OPTIONS.step;
    const read = async (open) => {
      await collectGarbage();
      await sleep(OPTIONS.settleS * 1000);
      readings.push(reading(ws.program.pid, lines, conversations, pagesByPid, open));
      printReading(readings[readings.length - 1], readings[readings.length - 2]);
      while (nextMark <= lines) nextMark += OPTIONS.step;
    };
    while (lines < OPTIONS.lines) {
      const count = Math.min(OPTIONS.perPlayer, OPTIONS.lines - lines);
      const mark = `S${conversations + 1}`;
      const player = await joinAndBeTaken({ backend, userList, playerId: `shift${conversations + 1}`, timeoutMs });
      players.push(player);
      await select(userList, chat, player, timeoutMs);
      // A long conversation is read in its course at each mark; one that ends on a mark, once ended.
      for (let sent = 0; sent < count;) {
        const chunk = Math.min(count - sent, nextMark - lines);
        await sendLines({
          player, chat, mark, from: sent, count: chunk, intervalMs: OPTIONS.intervalMs, timeoutMs, picture: sent === 0,
        });
        sent += chunk;
        lines += chunk;
        if (lines >= nextMark && sent < count) await read(true);
      }
      await endByAgent({ userList, player, timeoutMs });
      player.close();
      conversations += 1;
      if (lines >= nextMark || lines >= OPTIONS.lines) await read(false);
    }
    summary(readings);
    if (OPTIONS.idleS > 0) {
      const idle = await measureCpu(ws.program.pid, OPTIONS.idleS);
      const text = describeCpu('idle CPU at the end, main window shown', idle,
        { goalPercent: GOALS.idlePercent, pages: pagesByPid });
      console.log(`\n${text}`);
    }
    console.log(`\nload at the end: ${machineLoad()}`);
    await ws.program.stop();
  } catch (e) {
    run.failed = true;
    if (readings.length) summary(readings);
    throw e;
  } finally {
    for (const page of pages) page.close();
    for (const player of players) player.close();
    await run.end();
  }
}

main().catch((e) => {
  console.error(`shift: ${e.stack || e.message}`);
  process.exitCode = 1;
});
