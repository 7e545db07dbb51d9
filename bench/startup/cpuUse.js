'use strict';
// CPU time of a process tree from /proc, per process and per thread, between two readings.
// utime + stime in clock ticks; a process's own figure also holds the threads that ended meanwhile.
const fs = require('node:fs');
const { execFileSync } = require('node:child_process');
const { processTree } = require('./processTree');

const TICKS_PER_SECOND = Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }).trim()) || 100;

// comm and utime + stime of a /proc stat file; null when gone.
function readTimes(file) {
  let text;
  try {
    text = fs.readFileSync(file, 'utf8');
  } catch {
    return null;
  }
  const close = text.lastIndexOf(')');
  const fields = text.slice(close + 2).split(' ');
  return { comm: text.slice(text.indexOf('(') + 1, close), ticks: Number(fields[11]) + Number(fields[12]) };
}

// What a process is: the web engine's helpers say so in their --type argument.
function role(pid, comm) {
  let args = [];
  try {
    args = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').split('\0');
  } catch { /* gone */ }
  const type = args.find((a) => a.startsWith('--type='));
  if (!type) return comm;
  const kind = type.slice('--type='.length);
  const sub = args.find((a) => a.startsWith('--utility-sub-type='));
  return `${comm} ${kind}${sub ? ` (${sub.slice(sub.lastIndexOf('.') + 1)})` : ''}`;
}

// One reading of every process under rootPid and of each of their threads.
function readCpu(rootPid) {
  const processes = new Map();
  const threads = new Map();
  const roles = new Map();
  for (const p of processTree(rootPid)) {
    const own = readTimes(`/proc/${p.pid}/stat`);
    if (!own) continue;
    const key = `${p.pid}:${p.startTime}`;
    let name = role(p.pid, own.comm);
    // A zygote's children are forked with its command line: they are the renderers (and any
    // helper the zygote starts), not zygotes.
    if (/ zygote$/.test(roles.get(p.ppid) || '') && / zygote$/.test(name)) name = name.replace(/zygote$/, 'renderer');
    else roles.set(p.pid, name);
    processes.set(key, { pid: p.pid, name, ticks: own.ticks });
    let tids = [];
    try {
      tids = fs.readdirSync(`/proc/${p.pid}/task`);
    } catch { /* gone */ }
    for (const tid of tids) {
      const t = readTimes(`/proc/${p.pid}/task/${tid}/stat`);
      if (t) threads.set(`${key}/${tid}`, { pid: p.pid, tid: Number(tid), name: t.comm, ticks: t.ticks });
    }
  }
  return { at: process.hrtime.bigint(), processes, threads };
}

// Percent of one core used between two readings: the tree, each process and each thread, largest
// first. A process or thread that appeared in between counts from zero.
function cpuBetween(before, after) {
  const seconds = Number(after.at - before.at) / 1e9;
  const percent = (ticks) => (100 * ticks) / TICKS_PER_SECOND / seconds;
  const delta = (then, now) => [...now].map(([key, item]) => ({
    ...item, percent: percent(item.ticks - (then.get(key)?.ticks ?? 0)),
  })).sort((a, b) => b.percent - a.percent);
  const processes = delta(before.processes, after.processes);
  return {
    seconds, processes, threads: delta(before.threads, after.threads),
    percent: processes.reduce((sum, p) => sum + p.percent, 0),
  };
}

// Reads the tree, waits seconds, reads it again.
async function measureCpu(rootPid, seconds) {
  const before = readCpu(rootPid);
  await new Promise((r) => setTimeout(r, seconds * 1000));
  return cpuBetween(before, readCpu(rootPid));
}

// The lines a bench prints for one measurement; goalPercent is printed beside the tree's figure.
// pages: pid → names of the pages that renderer shows (pageProcesses).
function describeCpu(label, use, { goalPercent, topThreads = 8, pages = new Map() } = {}) {
  const f = (v) => `${v.toFixed(2)} %`.padStart(8);
  const named = (p) => `${p.pid} ${p.name}${pages.has(p.pid) ? ` [${pages.get(p.pid).join(', ')}]` : ''}`;
  const out = [];
  const verdict = goalPercent === undefined ? ''
    : `   goal < ${goalPercent} % of a core: ${use.percent < goalPercent ? 'met' : 'missed'}`;
  out.push(`${label}: ${use.percent.toFixed(2)} % of one core over ${use.seconds.toFixed(1)} s${verdict}`);
  const quiet = use.processes.filter((p) => p.percent === 0);
  for (const p of use.processes) if (p.percent > 0) out.push(`  ${f(p.percent)}  process ${named(p)}`);
  if (quiet.length) out.push(`  ${f(0)}  ${quiet.length} more process(es): ${quiet.map(named).join(', ')}`);
  const byName = new Map();
  for (const t of use.threads) {
    // Numbered pools (llvmpipe-0, llvmpipe-1, ...) read better as one figure beside the single threads.
    const pool = t.name.replace(/[-_:]?\d+$/, '');
    if (pool !== t.name) byName.set(pool, (byName.get(pool) || 0) + t.percent);
  }
  for (const [pool, percent] of [...byName].sort((a, b) => b[1] - a[1]).slice(0, 3))
    if (percent > 0) out.push(`  ${f(percent)}  all ${pool}-N threads`);
  for (const t of use.threads.slice(0, topThreads))
    out.push(`  ${f(t.percent)}  thread ${t.tid} ${t.name} (process ${t.pid})`);
  return out.join('\n');
}

module.exports = { readCpu, cpuBetween, measureCpu, describeCpu, TICKS_PER_SECOND };
