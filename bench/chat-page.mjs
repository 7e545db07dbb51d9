#!/usr/bin/env node
// The chat page under a long working day: P panes of L lines each (player lines with faces and
// recognised numbers, own lines, notices), then A more lines appended to the selected pane one by
// one. Prints the time of one append (the page function, cleaning, text processing and the layout
// of the scroll to the end) at p50/p99/max, and the page's memory growth per 1,000 lines.
//
//   node bench/chat-page.mjs [--panes 50] [--lines 500] [--append 1000]
//
// Runs the page as it ships in Debian's headless Chromium with a stand-in for the main window
// (tests/pages/support), so no workstation build is needed.
import { openPage } from '../tests/pages/support/browser.mjs';
import { fakeChannel, openChannel } from '../tests/pages/support/bridge.mjs';

function option(name, fallback) {
  const i = process.argv.indexOf(`--${name}`);
  return i > 0 ? Number(process.argv[i + 1]) : fallback;
}

const PANES = option('panes', 50);
const LINES = option('lines', 500);
const APPEND = option('append', 1000);
const SLOTS = ['createPlayerConfim', 'playOnline', 'playOffline', 'getUserImage', 'openPlayerDetail'];

// Runs inside the page: adds `count` lines to the pane of `uid`, of every common kind in turn, and
// returns the milliseconds each append took.
function addLines([uid, count, first]) {
  const b64 = (text) => base64_encode(text);
  const now = Math.floor(Date.now() / 1000);
  const took = [];
  for (let i = first; i < first + count; i++) {
    const start = performance.now();
    switch (i % 4) {
      case 0:
        pushMessage(b64(JSON.stringify({ uid, showType: 1, productCode: 'dragon', sendTime: now - 600 + (i % 600),
          message: `第${i}条：我的月卡还没到账[s:${i % 104}]，电话13812345678，邮箱 p${i}@example.com` })));
        break;
      case 1:
        sendMessage(b64(JSON.stringify({ type: '1', sendTime: now, uid: '10002', toUid: uid, md5Key: `k${uid}_${i}`,
          groupId: '', message: b64(`您好，已经为您查询，第${i}条回复\n请稍等`), showType: '1' })));
        break;
      case 2:
        pushMessage(b64(JSON.stringify({ uid, showType: 1, productCode: 'dragon', sendTime: now,
          message: `<p>好的，<b>谢谢</b>，订单号98720151234567890123456783 第${i}条</p>` })));
        break;
      default:
        pushMessage(b64(JSON.stringify({ uid, showType: 2, message: `您好，系统提示第${i}条` })));
    }
    took.push(performance.now() - start);
  }
  return took;
}

// The page's heap after a full collection: the script heap and the engine's own objects (DOM nodes
// live in the embedder part of the heap).
async function heapBytes(cdp) {
  await cdp.send('HeapProfiler.collectGarbage');
  await cdp.send('HeapProfiler.collectGarbage');
  const usage = await cdp.send('Runtime.getHeapUsage');
  return usage.usedSize + (usage.embedderHeapUsedSize || 0) + (usage.backingStorageSize || 0);
}

function percentile(sorted, p) {
  return sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];
}

const MiB = 1024 * 1024;
const browser = await openPage({ file: 'sayBox.html', init: fakeChannel(SLOTS) });
try {
  const { page } = browser;
  await openChannel(page);
  const cdp = await page.context().newCDPSession(page);
  await page.evaluate(() => { setUserData('10002', 'token', ''); resize('900', '700'); });
  const uids = Array.from({ length: PANES }, (_, i) => `dragon___ios___${100000 + i}`);
  const empty = await heapBytes(cdp);
  const fillStart = performance.now();
  for (const uid of uids) {
    await page.evaluate(([u]) => {
      // A pane handed over with its history, so that no fetch is made.
      createPlayer(base64_encode(JSON.stringify({ uid: u, userOnline: false, messageList: base64_encode(JSON.stringify([
        { id: 1, showType: 2, sendUid: '', message: '会话开始', time: 0, backTime: 0, messageKey: '' }])) })));
    }, [uid]);
    await page.evaluate(addLines, [uid, LINES, 0]);
  }
  const fillMs = performance.now() - fillStart;
  const selected = uids[PANES - 1];
  await page.evaluate(([u]) => selectPlayer(u, '0'), [selected]);
  const filled = await heapBytes(cdp);

  const took = await page.evaluate(addLines, [selected, APPEND, LINES]);
  const after = await heapBytes(cdp);
  const nodes = await page.evaluate(() => document.getElementsByTagName('*').length);
  // The floor in the same run: a bare scrolling box with as many children, each append a plain text
  // element followed by the same scroll to the end. The engine cannot do a line for less.
  const floor = await page.evaluate(([children, count]) => {
    const box = document.createElement('div');
    box.style.cssText = 'position:fixed;inset:0;overflow:auto;z-index:9';
    for (let i = 0; i < children; i++) box.appendChild(document.createElement('div')).textContent = `第${i}条`;
    document.body.appendChild(box);
    const times = [];
    for (let i = 0; i < count; i++) {
      const start = performance.now();
      box.appendChild(document.createElement('div')).textContent = `第${i}条`;
      box.scrollTop = box.scrollHeight;
      times.push(performance.now() - start);
    }
    box.remove();
    return times.sort((a, b) => a - b);
  }, [LINES + 1, APPEND]);
  const sorted = [...took].sort((a, b) => a - b);
  const p99 = percentile(sorted, 99);
  const perThousandFill = (filled - empty) / (PANES * LINES / 1000);
  const perThousandAppend = (after - filled) / (APPEND / 1000);

  console.log(`panes ${PANES} x ${LINES} lines filled in ${(fillMs / 1000).toFixed(1)} s; ${nodes} elements in the page`);
  console.log(`append (selected pane, ${APPEND} lines): p50 ${percentile(sorted, 50).toFixed(2)} ms, ` +
              `p99 ${p99.toFixed(2)} ms, max ${sorted[sorted.length - 1].toFixed(2)} ms`);
  console.log(`floor (bare box, same number of children): p50 ${percentile(floor, 50).toFixed(2)} ms, ` +
              `p99 ${percentile(floor, 99).toFixed(2)} ms`);
  console.log(`heap: empty ${(empty / MiB).toFixed(1)} MiB, filled ${(filled / MiB).toFixed(1)} MiB, ` +
              `after appending ${(after / MiB).toFixed(1)} MiB`);
  console.log(`memory per 1,000 lines: ${(perThousandFill / MiB).toFixed(2)} MiB while filling, ` +
              `${(perThousandAppend / MiB).toFixed(2)} MiB while appending`);
  const worst = Math.max(perThousandFill, perThousandAppend);
  console.log(`append p99 ${p99.toFixed(2)} ms; goal under 16 ms: ${p99 < 16 ? 'met' : 'NOT met'}`);
  console.log(`memory ${(worst / MiB).toFixed(2)} MiB per 1,000 lines; goal under 5 MB: ${worst < 5e6 ? 'met' : 'NOT met'}`);
} finally {
  await browser.close();
}
