'use strict';
// A process and everything it started (the web engine's helper processes are children and
// grandchildren of the program), and their proportional set size from /proc.
const fs = require('node:fs');

// pid, state, parent pid and start time (clock ticks since boot) of one process; null when it is gone.
function readStat(pid) {
  let text;
  try {
    text = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
  } catch {
    return null;
  }
  // The command name is in parentheses and may hold spaces or parentheses itself.
  const fields = text.slice(text.lastIndexOf(')') + 2).split(' ');
  return { pid, state: fields[0], ppid: Number(fields[1]), startTime: fields[19] };
}

function allProcesses() {
  return fs.readdirSync('/proc').filter((name) => /^\d+$/.test(name)).map(Number).map(readStat).filter(Boolean);
}

// The root and its descendants, each with its start time so that a reused pid is not mistaken for it.
function processTree(rootPid) {
  const byParent = new Map();
  for (const p of allProcesses()) {
    if (!byParent.has(p.ppid)) byParent.set(p.ppid, []);
    byParent.get(p.ppid).push(p);
  }
  const root = readStat(rootPid);
  if (!root) return [];
  const tree = [root];
  for (let i = 0; i < tree.length; i++) tree.push(...(byParent.get(tree[i].pid) || []));
  return tree;
}

function commandName(pid) {
  try {
    return fs.readFileSync(`/proc/${pid}/comm`, 'utf8').trim();
  } catch {
    return '?';
  }
}

// Pss of one process in KiB from smaps_rollup, or null when it is gone or unreadable.
function pssKiB(pid) {
  let text;
  try {
    text = fs.readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
  } catch {
    return null;
  }
  const m = /^Pss:\s+(\d+) kB$/m.exec(text);
  return m ? Number(m[1]) : null;
}

// The summed Pss of the tree under rootPid, and each process's share.
function treePss(rootPid) {
  const processes = [];
  for (const p of processTree(rootPid)) {
    const kib = pssKiB(p.pid);
    if (kib !== null) processes.push({ pid: p.pid, name: commandName(p.pid), kib });
  }
  return { kib: processes.reduce((sum, p) => sum + p.kib, 0), processes };
}

function stillRunning(processes) {
  return processes.filter((p) => {
    const now = readStat(p.pid);
    return now && now.state !== 'Z' && now.startTime === p.startTime;
  });
}

module.exports = { processTree, treePss, stillRunning };
