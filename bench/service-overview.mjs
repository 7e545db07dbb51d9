// The session overview page under load: 100 agents serving 5 players each and 2,000 waiting
// players, in headless Chromium with a stand-in window. Prints the full draw against the floor
// (a bare script building as many elements in the same engine, same run), the p50/p99 of 1,000
// single events each followed by its recount, and the minute's recompute of every time text.
//
//   node bench/service-overview.mjs [--runs N] [--events N]
import { openPage } from '../tests/pages/support/browser.mjs';
import { fakeChannel, openChannel } from '../tests/pages/support/bridge.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at >= 0 ? Number(args[at + 1]) : fallback;
};
const RUNS = option('--runs', 7);
const EVENTS = option('--events', 1000);
const AGENTS = 100;
const PER_AGENT = 5;
const WAITING = 2000;
const PRODUCTS = 20;

const b64 = (value) => Buffer.from(JSON.stringify(value), 'utf8').toString('base64');
const now = Math.floor(Date.now() / 1000);
const products = Array.from({ length: PRODUCTS }, (_, i) => ({
  id: i + 1, productCode: `game${i}`, productName: `游戏${i}`, icon: '', grayIcon: '' }));
const waitUserList = Array.from({ length: WAITING }, (_, i) => ({
  uid: `game${i % PRODUCTS}___ios___${100000 + i}`, productCode: `game${i % PRODUCTS}`, userRoleName: `排队玩家${i}`,
  userOnline: i % 7 !== 0, time: now - (i % 90) * 60, postMessage: `第${i}条留言：充值没有到账` }));
const serviceList = Array.from({ length: AGENTS }, (_, a) => ({
  uid: `${20000 + a}`, nickName: `客服${a}`, avatarUrl: '', avgScore: a % 6, userStatus: a % 9 === 0 ? 2 : 1,
  todayService: a, allService: a * 10,
  playerList: Array.from({ length: PER_AGENT }, (_, p) => ({
    uid: `game${p}___android___${500000 + a * PER_AGENT + p}`, productCode: `game${p}`, userRoleName: `玩家${a}-${p}`,
    userOnline: true, recServiceTime: now - p * 300 })) }));
const groups = {};
for (const w of waitUserList) groups[w.productCode] = (groups[w.productCode] || 0) + 1;
const overview = { waitUserList, serviceList,
                   productGroup: Object.entries(groups).map(([productCode, num]) => ({ productCode, num })) };

// The events: takes from the queue, finished receptions, new and departed waiting players.
function events() {
  const list = [];
  for (let i = 0; i < EVENTS; ++i) {
    const agent = serviceList[i % AGENTS];
    const kind = i % 4;
    if (kind === 0) {
      const w = waitUserList[i];
      list.push(['updateServiceGetUser', b64({ status: 1, playerUid: w.uid, uid: w.uid, serviceUid: agent.uid,
                                               productCode: w.productCode, userRoleName: w.userRoleName,
                                               serviceNickName: agent.nickName, serviceAvatarl: '', avgScore: 4,
                                               userStatus: 1, todayService: 1, allService: 2 })]);
    } else if (kind === 1) {
      const p = agent.playerList[(i >> 2) % PER_AGENT];
      list.push(['updateServiceGetUser', b64({ status: 0, playerUid: p.uid, uid: p.uid, serviceUid: agent.uid,
                                               productCode: p.productCode })]);
    } else if (kind === 2) {
      list.push(['serviceUserOnWait', b64({ status: 1, uid: `game${i % PRODUCTS}___pc___${900000 + i}`,
                                            productCode: `game${i % PRODUCTS}`, userRoleName: `新玩家${i}`, userOnline: true })]);
    } else {
      list.push(['serviceUserOnWait', b64({ status: 0, uid: waitUserList[WAITING - 1 - i].uid, userOnline: false })]);
    }
  }
  return list;
}

const quantile = (values, q) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil(q * sorted.length) - 1)];
};
const median = (values) => quantile(values, 0.5);
const ms = (v) => `${v.toFixed(2)} ms`;

const browser = await openPage({ file: 'serviceManage.html',
                                 init: fakeChannel(['loadEnd', 'wantServiceGetPlayer', 'openMessageManageForUid', 'openServiceUi']) });
try {
  const { page } = browser;
  await openChannel(page);
  await page.setViewportSize({ width: 1034, height: 650 });
  await page.evaluate(([p, r]) => { window.setProductList(p, r); window.resize(1034, 650); },
                      [b64(products), b64({ assignPlayer: true })]);
  const payload = b64(overview);

  const draws = [];
  const floors = [];
  let elements = 0;
  for (let run = 0; run < RUNS + 1; ++run) {
    const draw = await page.evaluate((text) => {
      const t0 = performance.now();
      window.setManageInfo(text);
      void document.body.offsetHeight; // layout included
      return { time: performance.now() - t0, elements: document.querySelectorAll('#overview *').length };
    }, payload);
    // The floor: the same number of elements, each with a short text, built by a bare script into a
    // fragment and laid out, in the same page.
    const floor = await page.evaluate((n) => {
      const host = document.createElement('div');
      host.style.cssText = 'position:absolute;left:0;top:0;width:1034px;height:650px;overflow:hidden';
      document.body.appendChild(host);
      const t0 = performance.now();
      const fragment = document.createDocumentFragment();
      let parent = null;
      for (let i = 0; i < n; ++i) {
        const node = document.createElement(i % 4 === 0 ? 'li' : 'span');
        if (i % 4 === 0) {
          parent = node;
          fragment.appendChild(node);
        } else {
          node.textContent = `元素${i}`;
          parent.appendChild(node);
        }
      }
      host.appendChild(fragment);
      void document.body.offsetHeight;
      const time = performance.now() - t0;
      host.remove();
      return time;
    }, draw.elements);
    if (run > 0) { // the first run warms the engine up
      draws.push(draw.time);
      floors.push(floor);
    }
    elements = draw.elements;
  }

  const list = events();
  const eventTimes = await page.evaluate((items) => items.map(([name, arg]) => {
    const t0 = performance.now();
    window[name](arg);
    window.__serviceManage.recountNow(); // each event with the recount it causes
    void document.body.offsetHeight;
    return performance.now() - t0;
  }), list);

  const recomputes = await page.evaluate((runs) => {
    const times = [];
    // Each run is a minute later, so every time text really changes.
    const realNow = Date.now;
    let shift = 0;
    Date.now = () => realNow.call(Date) + shift;
    for (let i = 0; i < runs; ++i) {
      shift += 60000;
      const t0 = performance.now();
      window.__serviceManage.refreshTimes();
      void document.body.offsetHeight;
      times.push(performance.now() - t0);
    }
    return times;
  }, RUNS);

  const draw = median(draws);
  const floor = median(floors);
  const p99 = quantile(eventTimes, 0.99);
  const recompute = median(recomputes);
  console.log(`session overview: ${AGENTS} agents x ${PER_AGENT} players, ${WAITING} waiting, ${elements} elements`);
  console.log(`full draw     median ${ms(draw)} over ${RUNS} runs; floor ${ms(floor)}; ratio ${(draw / floor).toFixed(2)}x` +
              ` (goal within 2x: ${draw <= 2 * floor ? 'met' : 'missed'})`);
  console.log(`events        ${eventTimes.length}: p50 ${ms(median(eventTimes))}, p99 ${ms(p99)}, max ${ms(Math.max(...eventTimes))}` +
              ` (goal p99 under 4 ms: ${p99 < 4 ? 'met' : 'missed'})`);
  console.log(`60 s times    median ${ms(recompute)} (goal under 16 ms: ${recompute < 16 ? 'met' : 'missed'})`);
} finally {
  await browser.close();
}
