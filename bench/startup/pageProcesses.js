'use strict';
// Which renderer process shows which page. The engine does not say, so each page in turn is kept busy
// for a moment and the renderer whose CPU time rose the most is the one that runs it.
const { getJson, pageSession } = require('./devtools');
const { readCpu } = require('./cpuUse');

const BUSY_MS = 300;

// Resolves to a Map from pid to the file names of the pages it runs ("sayBox.html").
async function pageProcesses(rootPid, debugPort) {
  const targets = (await getJson(debugPort, '/json/list')).filter((t) => t.type === 'page');
  const found = new Map();
  for (const target of targets) {
    const name = new URL(target.url).pathname.split('/').pop() || target.url;
    const page = await pageSession(debugPort, target.url, 5000);
    try {
      const before = readCpu(rootPid);
      await page.evaluate(`(function () { var end = performance.now() + ${BUSY_MS}; while (performance.now() < end); })()`);
      const after = readCpu(rootPid);
      let best = null;
      for (const [key, p] of after.processes) {
        const rose = p.ticks - (before.processes.get(key)?.ticks ?? 0);
        if (/renderer/.test(p.name) && (!best || rose > best.rose)) best = { pid: p.pid, rose };
      }
      if (best && best.rose > 0) found.set(best.pid, [...(found.get(best.pid) || []), name]);
    } finally {
      page.close();
    }
  }
  return found;
}

module.exports = { pageProcesses };
