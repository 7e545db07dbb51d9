// The supervisor's pages: the session overview under the test's clock, the assignment menu, a
// colleague's profile (answered by the reference back end) and the online broadcast, each with a
// fake window behind it.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { openPage } from './support/browser.mjs';
import { fakeChannel, openChannel, takeCalls } from './support/bridge.mjs';
import { requireFromBackend } from './support/protocol.mjs';

const b64 = (value) => Buffer.from(typeof value === 'string' ? value : JSON.stringify(value), 'utf8').toString('base64');

const HOSTILE = [
  '<script>window.__ran = "script"</script>',
  '<img src=x onerror="window.__ran = \'onerror\'">',
  '<a href="javascript:window.__ran = \'link\'">点我</a>',
  '<svg onload="window.__ran = \'svg\'"></svg>',
];

// Pictures that fail to load (the test serves no remote ones) are no page faults.
const scriptErrors = (browser) => browser.errors.filter((e) => !e.startsWith('Failed to load resource'));

const START = Date.UTC(2026, 11, 15, 8, 0, 0);
const nowS = START / 1000;

const PRODUCTS = [
  { id: 1, productCode: 'dragon', productName: '龙之谷', icon: 'http://127.0.0.1:9/dragon.png',
    grayIcon: 'http://127.0.0.1:9/dragon-gray.png' },
  { id: 2, productCode: 'stars', productName: '星辰', icon: '', grayIcon: '' },
  { id: 3, productCode: 'farm', productName: '农场', icon: 'javascript:alert(1)', grayIcon: '' },
];

const waiter = (uid, productCode, extra = {}) => ({
  uid, productCode, userRoleName: `角色${uid}`, userOnline: true, time: nowS - 125, postMessage: '你好', ...extra,
});
const agentOf = (uid, nickName, playerList = [], extra = {}) => ({
  uid, nickName, avatarUrl: '', avgScore: 4, userStatus: 1, todayService: 3, allService: 40, playerList, ...extra,
});
const served = (uid, productCode, extra = {}) => ({
  uid, productCode, userRoleName: `角色${uid}`, userOnline: true, recServiceTime: nowS - 600, ...extra,
});
const groups = (list) => {
  const counts = {};
  for (const w of list) counts[w.productCode] = (counts[w.productCode] || 0) + 1;
  return Object.entries(counts).map(([productCode, num]) => ({ productCode, num }));
};
const overview = (waitUserList, serviceList) => ({ waitUserList, serviceList, productGroup: groups(waitUserList) });
const took = (playerUid, serviceUid, productCode = 'dragon') => ({
  status: 1, playerUid, uid: playerUid, serviceUid, productCode, userRoleName: `角色${playerUid}`,
  serviceAvatarl: '', serviceNickName: `客服${serviceUid}`, avgScore: 5, userStatus: 1, todayService: 0, allService: 1,
});
const finished = (playerUid, serviceUid) => ({ ...took(playerUid, serviceUid), status: 0 });

async function openOverview() {
  const browser = await openPage({ file: 'serviceManage.html', init: fakeChannel('serviceManage.html') });
  // The page's minute timer must run on the test's clock: install it and load the page again.
  await browser.page.clock.install({ time: START });
  await browser.page.reload();
  await browser.page.waitForFunction(() => window.jQuery && jQuery.isReady);
  await openChannel(browser.page);
  await browser.page.setViewportSize({ width: 1040, height: 640 });
  browser.call = (name, ...args) => browser.page.evaluate(([n, a]) => window[n](...a), [name, args]);
  return browser;
}

// What the supervisor sees, read from the page.
function snapshot(page) {
  return page.evaluate(() => {
    const text = (node) => (node ? node.textContent : null);
    const waiting = [...document.querySelectorAll('#waitList .sm-wait')].map((row) => ({
      name: text(row.querySelector('.sm-name')), time: text(row.querySelector('.sm-time')),
      icon: row.querySelector('.sm-icon').getAttribute('src'), hidden: row.hidden,
    }));
    const agents = {};
    for (const box of document.querySelectorAll('.sm-agent')) {
      agents[text(box.querySelector('.sm-agent-name'))] = {
        count: text(box.querySelector('.sm-agent-count')),
        today: text(box.querySelector('.sm-today')), total: text(box.querySelector('.sm-total')),
        away: !box.querySelector('.sm-away').hidden,
        players: [...box.querySelectorAll('.sm-player')].map((row) =>
          text(row.querySelector('.sm-name')) + text(row.querySelector('.sm-time'))),
      };
    }
    const bars = [...document.querySelectorAll('#productBars .sm-bar-line')].map((row) => ({
      name: text(row.querySelector('.sm-bar-name')), width: row.querySelector('.sm-bar').style.width,
      count: text(row.querySelector('.sm-bar-count')), off: row.classList.contains('is-off'),
    }));
    return { waiting, agents, bars, waitNum: text(document.getElementById('waitNum')),
             servedNum: text(document.getElementById('servedNum')),
             loading: !document.getElementById('loading').hidden };
  });
}

describe('session overview page', () => {
  let browser;
  let page;
  before(async () => {
    browser = await openOverview();
    page = browser.page;
    await browser.call('setProductList', b64(PRODUCTS), b64({ assignPlayer: true }));
  });
  after(async () => { await browser?.close(); });

  test('shows the loading line until the first overview, then the header counts', async () => {
    assert.equal((await snapshot(page)).loading, true);
    assert.match(await page.evaluate(() => document.body.innerText), /正在努力加载\.\.\./);
    await browser.call('setManageInfo', b64(overview([waiter('p1', 'dragon')], [agentOf('a1', '小爱', [served('s1', 'stars')])])));
    const s = await snapshot(page);
    assert.equal(s.loading, false);
    const header = await page.evaluate(() => [...document.querySelectorAll('.sm-head')].map((h) => h.textContent));
    assert.deepEqual(header, ['正在排队的玩家 : 1', '接待玩家 : 1']);
  });

  // Each case: a full overview, then events and clock steps; then what must show.
  const A = () => agentOf('a1', '小爱', [served('s1', 'stars')]);
  const B = () => agentOf('a2', '小波');
  const cases = [
    {
      name: 'bars: share of 150 px, rounded, highest first, a zero line for every other product',
      overview: overview([waiter('p1', 'stars'), waiter('p2', 'dragon'), waiter('p3', 'dragon')], [A()]),
      steps: [],
      expect: (s) => {
        assert.deepEqual(s.bars.map((b) => [b.name, b.width, b.count]),
                         [['龙之谷', '100px', '2'], ['星辰', '50px', '1'], ['农场', '0px', '0']]);
        assert.deepEqual(s.waiting.map((w) => w.time), ['(已排队2分)', '(已排队2分)', '(已排队2分)']);
        assert.equal(s.agents['小爱'].players[0], '角色s1(已接待10分)');
      },
    },
    {
      name: 'taken: the waiting line moves under the agent; bars and counts follow after half a second',
      overview: overview([waiter('p1', 'dragon'), waiter('p2', 'stars')], [A(), B()]),
      steps: [['updateServiceGetUser', took('p1', 'a2')], ['check', (s) => {
        assert.deepEqual(s.waiting.map((w) => w.name), ['角色p2']);
        assert.deepEqual(s.agents['小波'].players, ['角色p1(已接待0分)']);
        assert.equal(s.servedNum, '1'); // not yet recounted
      }], ['tick', 500]],
      expect: (s) => {
        assert.equal(s.servedNum, '2');
        assert.equal(s.agents['小波'].count, '(1)');
        assert.deepEqual(s.bars.map((b) => [b.name, b.width]), [['星辰', '150px'], ['龙之谷', '0px'], ['农场', '0px']]);
      },
    },
    {
      name: 'taken by an agent not shown yet: a box is made from the event',
      overview: overview([waiter('p1', 'dragon')], [A()]),
      steps: [['updateServiceGetUser', took('p1', 'a9')], ['tick', 500]],
      expect: (s) => {
        assert.deepEqual(s.agents['客服a9'], { count: '(1)', today: '今日完成：0 人/次', total: '累计完成：1 人/次',
                                               away: false, players: ['角色p1(已接待0分)'] });
        assert.equal(s.waitNum, '0');
      },
    },
    {
      name: 'taken twice by the same agent: the second report changes nothing',
      overview: overview([], [A()]),
      steps: [['updateServiceGetUser', took('s1', 'a1', 'stars')], ['tick', 500]],
      expect: (s) => assert.deepEqual(s.agents['小爱'].players, ['角色s1(已接待10分)']),
    },
    {
      name: 'moved: a player reported under another agent leaves the first one',
      overview: overview([], [A(), B()]),
      steps: [['updateServiceGetUser', took('s1', 'a2', 'stars')], ['tick', 500]],
      expect: (s) => {
        assert.deepEqual(s.agents['小爱'].players, []);
        assert.deepEqual(s.agents['小波'].players, ['角色s1(已接待0分)']);
        assert.equal(s.servedNum, '1');
      },
    },
    {
      name: 'finished: counted for the agent, the line gone',
      overview: overview([], [A()]),
      steps: [['updateServiceGetUser', finished('s1', 'a1')], ['tick', 500]],
      expect: (s) => {
        assert.deepEqual(s.agents['小爱'], { count: '(0)', today: '今日完成：4 人/次', total: '累计完成：41 人/次',
                                             away: false, players: [] });
        assert.equal(s.servedNum, '0');
      },
    },
    {
      name: 'a new waiting player starts at zero minutes; gone offline greys its icon and keeps it',
      overview: overview([waiter('p1', 'dragon')], [A()]),
      steps: [['serviceUserOnWait', { status: 1, uid: 'p2', productCode: 'stars', userRoleName: '新人', userOnline: true }],
              ['check', (s) => assert.deepEqual(s.bars.map((b) => b.width), ['75px', '75px', '0px'])],
              ['serviceUserOnWait', { status: 0, uid: 'p1', productCode: 'dragon', userRoleName: '角色p1', userOnline: false }],
              ['serviceUserOnWait', { status: 0, uid: 'p2', productCode: 'stars', userRoleName: '新人', userOnline: false }]],
      expect: (s) => {
        assert.deepEqual(s.waiting.map((w) => [w.name, w.time, w.icon]), [
          ['角色p1', '(已排队2分)', 'http://127.0.0.1:9/dragon-gray.png'],
          ['新人', '(已排队0分)', 'qrc:/Icon/Resources/icon/defaultChannelGray.png']]);
        assert.equal(s.waitNum, '2');
      },
    },
    {
      name: 'a waiting player reported again gets the new title and icon, no second line',
      overview: overview([waiter('p1', 'dragon')], []),
      steps: [['serviceUserOnWait', { status: 1, uid: 'p1', productCode: 'dragon', userRoleName: '改名了', userOnline: false }]],
      expect: (s) => assert.deepEqual(s.waiting.map((w) => [w.name, w.icon]),
                                      [['改名了', 'http://127.0.0.1:9/dragon-gray.png']]),
    },
    {
      name: 'a switched-off product stays off after a full redraw and for new waiting players',
      overview: overview([waiter('p1', 'dragon'), waiter('p2', 'stars')], [A()]),
      steps: [['clickBar', '龙之谷'],
              ['setManageInfo', overview([waiter('p1', 'dragon'), waiter('p3', 'stars')], [A()])],
              ['serviceUserOnWait', { status: 1, uid: 'p4', productCode: 'dragon', userRoleName: '四', userOnline: true }]],
      expect: (s) => {
        assert.deepEqual(s.waiting.map((w) => [w.name, w.hidden]), [['角色p1', true], ['角色p3', false], ['四', true]]);
        assert.deepEqual(s.bars.filter((b) => b.off).map((b) => b.name), ['龙之谷']);
      },
    },
    {
      name: 'a product switched on again shows its players',
      overview: overview([waiter('p1', 'dragon')], []),
      steps: [['clickBar', '龙之谷'], ['clickBar', '龙之谷']],
      expect: (s) => assert.deepEqual(s.waiting.map((w) => w.hidden), [false]),
    },
    {
      name: 'empty queue: every bar is 0 wide, no division by zero',
      overview: overview([], [A()]),
      steps: [['updateWaitUserNum', '7']],
      expect: (s) => {
        assert.deepEqual(s.bars.map((b) => [b.width, b.count]), [['0px', '0'], ['0px', '0'], ['0px', '0']]);
        assert.equal(s.waitNum, '0');
      },
    },
    {
      name: 'times are recomputed every 60 s; a missing start shows 中',
      overview: overview([waiter('p1', 'dragon'), waiter('p2', 'dragon', { time: null })],
                         [agentOf('a1', '小爱', [served('s1', 'stars', { recServiceTime: 0 }), served('s2', 'stars')])]),
      steps: [['tick', 60000]],
      expect: (s) => {
        assert.deepEqual(s.waiting.map((w) => w.time), ['(已排队3分)', '(已排队中)']);
        assert.deepEqual(s.agents['小爱'].players, ['角色s1(已接待中)', '角色s2(已接待11分)']);
      },
    },
    {
      name: 'an overview that does not parse leaves the previous drawing',
      overview: overview([waiter('p1', 'dragon')], [A()]),
      steps: [['setManageInfoRaw', 'not base64 json'], ['updateServiceGetUser', 'x']],
      expect: (s) => assert.deepEqual(s.waiting.map((w) => w.name), ['角色p1']),
    },
    {
      name: 'unknown products are titled gameName with the default picture; an away agent is marked',
      overview: { waitUserList: [waiter('p1', 'ghost')], productGroup: [{ productCode: 'ghost', num: 1 }],
                  serviceList: [agentOf('a1', '小爱', [], { userStatus: 2 })] },
      steps: [],
      expect: (s) => {
        assert.deepEqual(s.bars[0], { name: 'gameName', width: '150px', count: '1', off: false });
        assert.equal(s.waiting[0].icon, 'qrc:/Icon/Resources/icon/defaultChannel.png');
        assert.equal(s.agents['小爱'].away, true);
      },
    },
  ];

  for (const c of cases) {
    test(c.name, async () => {
      await page.evaluate(() => { for (const row of document.querySelectorAll('.sm-bar-line.is-off .sm-bar-name')) row.click(); });
      await browser.call('setManageInfo', b64(c.overview));
      for (const [kind, arg] of c.steps) {
        if (kind === 'tick') await page.clock.runFor(arg);
        else if (kind === 'check') arg(await snapshot(page));
        else if (kind === 'clickBar') await page.locator('.sm-bar-name', { hasText: arg }).click();
        else if (kind === 'setManageInfoRaw') await browser.call('setManageInfo', arg);
        else if (kind === 'updateWaitUserNum') await browser.call(kind, arg);
        else await browser.call(kind, typeof arg === 'string' ? arg : b64(arg));
      }
      c.expect(await snapshot(page));
      assert.deepEqual(scriptErrors(browser), []);
    });
  }

  test('a long queue keeps its order and its scroll height as players are taken and join', async () => {
    const queue = Array.from({ length: 130 }, (_, i) => waiter(`q${i}`, 'dragon'));
    await browser.call('setManageInfo', b64(overview(queue, [A()])));
    // The last two lines, one in the middle and the first are taken, then two players join.
    for (const uid of ['q129', 'q128', 'q70', 'q0']) await browser.call('updateServiceGetUser', b64(took(uid, 'a1')));
    for (const uid of ['n1', 'n2']) {
      await browser.call('serviceUserOnWait', b64({ status: 1, uid, productCode: 'stars', userRoleName: uid, userOnline: true }));
    }
    const expected = queue.map((w) => w.userRoleName).filter((n) => !['角色q129', '角色q128', '角色q70', '角色q0'].includes(n));
    expected.push('n1', 'n2');
    const s = await snapshot(page);
    assert.deepEqual(s.waiting.map((w) => w.name), expected);
    assert.equal(s.waitNum, '128');
    // Lines out of view are not laid out; the list is as tall as its lines all the same.
    const height = await page.evaluate(() => document.getElementById('waitList').scrollHeight);
    assert.equal(height, 128 * 32);
    await page.evaluate(() => { const list = document.getElementById('waitList'); list.scrollTop = list.scrollHeight; });
    await page.locator('#waitList .sm-name', { hasText: 'n2' }).waitFor();
    assert.ok(await page.locator('#waitList .sm-name', { hasText: 'n2' }).isVisible());
  });

  test('resize splits the width 40 / 60 less one pixel', async () => {
    await browser.call('resize', '1001', '600');
    const widths = await page.evaluate(() => ['leftColumn', 'rightColumn'].map((id) => document.getElementById(id).style.width));
    assert.deepEqual(widths, ['400px', '600px']);
  });

  test('clicks report the player and the agent to the window', async () => {
    await browser.call('setManageInfo', b64(overview([waiter('p1', 'dragon')], [A()])));
    await takeCalls(page);
    await page.locator('#waitList .sm-name', { hasText: '角色p1' }).click();
    await page.locator('.sm-player .sm-name', { hasText: '角色s1' }).click();
    await page.locator('.sm-agent-name', { hasText: '小爱' }).click();
    assert.deepEqual(await takeCalls(page), [
      { name: 'openMessageManageForUid', args: ['p1', '角色p1', 'http://127.0.0.1:9/dragon.png'] },
      { name: 'openMessageManageForUid', args: ['s1', '角色s1', 'qrc:/Icon/Resources/icon/defaultChannel.png'] },
      { name: 'openServiceUi', args: ['a1'] },
    ]);
  });

  test('names, notes and pictures from outside stay inert', async () => {
    const list = HOSTILE.map((h, i) => waiter(`x${i}`, 'dragon', { userRoleName: h, postMessage: h }));
    const agents = HOSTILE.map((h, i) => agentOf(`h${i}`, h, [served(`y${i}`, 'stars', { userRoleName: h })],
                                                 { avatarUrl: 'javascript:window.__ran="avatar"' }));
    await browser.call('setManageInfo', b64(overview(list, agents)));
    await browser.call('updateServiceGetUser', b64({ ...took('x0', 'evil'), serviceNickName: HOSTILE[1],
                                                     serviceAvatarl: '" onerror="window.__ran=1' }));
    await page.locator('#waitList .sm-wait').nth(1).click({ button: 'right' });
    await page.clock.runFor(1000);
    assert.equal(await page.evaluate(() => window.__ran), undefined);
    assert.equal(await page.evaluate(() => document.querySelectorAll('#overview script, #overview svg, #overview a, #assignMenu img').length), 0);
    const avatars = await page.evaluate(() => [...document.querySelectorAll('.sm-avatar')].map((i) => i.getAttribute('src')));
    assert.ok(avatars.every((src) => src === 'qrc:/Icon/Resources/icon/defaultAvatar.png'), avatars.join());
    const farm = await page.evaluate(() => {
      window.setManageInfo(window.base64_encode(JSON.stringify({ waitUserList: [{ uid: 'f', productCode: 'farm', userOnline: true }], serviceList: [], productGroup: [] })));
      return document.querySelector('#waitList .sm-icon').getAttribute('src');
    });
    assert.equal(farm, 'qrc:/Icon/Resources/icon/defaultChannel.png');
  });
});

describe('assignment menu', () => {
  let browser;
  let page;
  before(async () => {
    browser = await openOverview();
    page = browser.page;
  });
  after(async () => { await browser?.close(); });

  const menu = () => page.evaluate(() => {
    const m = document.getElementById('assignMenu');
    return { shown: !m.hidden, text: m.innerText, top: parseInt(m.style.top, 10), left: parseInt(m.style.left, 10),
             height: m.offsetHeight,
             items: [...m.querySelectorAll('.sm-menu-item')].map((i) => ({ name: i.querySelector('.sm-menu-name').textContent,
                                                                           disabled: i.classList.contains('is-disabled'), title: i.title })) };
  });
  const rowBottom = (n) => page.evaluate((k) => document.querySelectorAll('#waitList .sm-wait')[k].getBoundingClientRect().bottom, n);

  async function draw(assignPlayer, agentList, waitCount = 2) {
    await browser.call('setProductList', b64(PRODUCTS), b64({ assignPlayer }));
    const list = Array.from({ length: waitCount }, (_, i) => waiter(`p${i}`, 'dragon'));
    await browser.call('setManageInfo', b64(overview(list, agentList)));
    await takeCalls(page);
  }

  test('with the right: every agent listed; a choice hides the menu and asks the window', async () => {
    await draw(true, [agentOf('a1', '小爱'), agentOf('a2', '小波')]);
    await page.locator('#waitList .sm-wait').nth(1).click({ button: 'right', position: { x: 30, y: 10 } });
    const m = await menu();
    assert.equal(m.shown, true);
    assert.match(m.text, /^指定客服接待此玩家/);
    assert.deepEqual(m.items, [{ name: '小爱', disabled: false, title: '' }, { name: '小波', disabled: false, title: '' }]);
    assert.equal(m.top, Math.round((await rowBottom(1)) + 15));
    await page.locator('.sm-menu-item', { hasText: '小波' }).click();
    assert.equal((await menu()).shown, false);
    const calls = await takeCalls(page);
    assert.equal(calls.length, 1);
    assert.equal(calls[0].name, 'wantServiceGetPlayer');
    assert.deepEqual(JSON.parse(calls[0].args[0]), { playerUid: 'p1', playerNickName: '角色p1', serviceUid: 'a2' });
  });

  test('without the right: the menu opens, its entries are marked and do nothing', async () => {
    await draw(false, [agentOf('a1', '小爱')]);
    await page.locator('#waitList .sm-wait').first().click({ button: 'right' });
    const m = await menu();
    assert.deepEqual(m.items, [{ name: '小爱', disabled: true, title: '你需要管理员给予权限方可指派玩家' }]);
    assert.match(m.text, /你需要管理员给予权限方可指派玩家/);
    await page.locator('.sm-menu-item').first().click();
    assert.deepEqual(await takeCalls(page), []);
    assert.equal((await menu()).shown, true);
    await page.locator('#rightColumn').click({ position: { x: 300, y: 300 } });
    assert.equal((await menu()).shown, false);
  });

  test('with no agent shown the menu says nobody can be assigned', async () => {
    await draw(true, []);
    await page.locator('#waitList .sm-wait').first().click({ button: 'right' });
    const m = await menu();
    assert.deepEqual(m.items, []);
    assert.match(m.text, /当前没有在线客服，无法指派/);
    await page.locator('#leftColumn .sm-head').click();
    assert.equal((await menu()).shown, false);
  });

  test('near the edges: kept above 600 px and at most 235 px from the left', async () => {
    await page.setViewportSize({ width: 1040, height: 1000 });
    await browser.call('resize', '1040', '1000');
    await draw(true, Array.from({ length: 6 }, (_, i) => agentOf(`a${i}`, `客服${i}`)), 30);
    const last = page.locator('#waitList .sm-wait').nth(22);
    await last.scrollIntoViewIfNeeded();
    assert.ok((await rowBottom(22)) > 600);
    await last.click({ button: 'right', position: { x: 300, y: 10 } });
    const m = await menu();
    assert.equal(m.top + m.height, 600);
    assert.equal(m.left, 235);
    await page.setViewportSize({ width: 1040, height: 640 });
  });

  test('a player who leaves the list closes the menu opened for it', async () => {
    await draw(true, [agentOf('a1', '小爱')]);
    await page.locator('#waitList .sm-wait').first().click({ button: 'right' });
    await browser.call('updateServiceGetUser', b64(took('p0', 'a1')));
    assert.equal((await menu()).shown, false);
    assert.deepEqual(scriptErrors(browser), []);
  });
});

describe('colleague profile page', () => {
  const { startTestServer, loginAs } = requireFromBackend('./test/helpers/server.js');
  const { ACCOUNTS } = requireFromBackend('./test/helpers/seed.js');
  let server;
  let agent;
  let browser;
  let page;
  const posts = [];
  const state = {};
  before(async () => {
    server = await startTestServer();
    agent = await loginAs(server, ACCOUNTS.boss);
    state.answer = async (path, fields) => {
      const res = await fetch(server.baseUrl + path, {
        method: 'POST', headers: { 'Content-Type': 'application/x-www-form-urlencoded; charset=utf-8' },
        body: new URLSearchParams(fields).toString(),
      });
      return { ok: res.ok, text: await res.text() };
    };
    browser = await openPage({ file: 'serviceDetail.html', init: fakeChannel('serviceDetail.html', { post: '__post' }),
                               expose: { __post: (path, fields, timeoutMs) => {
                                 posts.push({ path, fields: Object.fromEntries(fields), timeoutMs });
                                 return state.answer(path, fields);
                               } }, loopback: true });
    page = browser.page;
    await openChannel(page);
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });

  const load = (serviceUid, token = agent.token) =>
    page.evaluate(([u, t, s]) => window.loadServiceData(u, t, s), [agent.uid, token, serviceUid]);
  const shown = () => page.evaluate(() => ({
    failed: !document.getElementById('detailFailed').hidden,
    body: !document.getElementById('detailBody').hidden,
    fields: ['trueName', 'account', 'regTime', 'lastLoginTime', 'todayService', 'allService', 'avgScore']
      .map((id) => document.getElementById(id).textContent),
    log: [...document.querySelectorAll('.sd-log-line')].map((l) => l.textContent),
  }));

  test('a colleague of the company: the profile from the back end, the status log on its tab', async () => {
    await load(ACCOUNTS.alice.uid);
    await page.waitForFunction(() => !document.getElementById('detailLoading').hidden === false);
    const s = await shown();
    assert.equal(s.body, true);
    assert.deepEqual(posts.at(-1), { path: 'api/getServiceDetail', timeoutMs: 3000,
                                     fields: { uid: agent.uid, token: agent.token, serviceUid: ACCOUNTS.alice.uid, format: 'json' } });
    assert.match(s.fields[1], /^alice\(.*\)$/);
    assert.ok(s.fields[0].length > 0 && s.fields[2].length > 0, JSON.stringify(s.fields));
    await page.locator('.sd-tab', { hasText: '状态记录' }).click();
    assert.equal(await page.evaluate(() => document.getElementById('tabLog').hidden), false);
  });

  for (const [name, serviceUid, token] of [['another company\'s agent', ACCOUNTS.carol.uid, undefined],
                                           ['a wrong token', ACCOUNTS.alice.uid, 'wrong']]) {
    test(`${name}: the failure text`, async () => {
      await load(serviceUid, token);
      await page.waitForFunction(() => !document.getElementById('detailFailed').hidden);
      assert.equal(await page.evaluate(() => document.getElementById('detailFailed').textContent), '无法获取此玩家更多信息');
    });
  }

  test('texts from the back end stay inert', async () => {
    state.answer = async () => ({ ok: true, text: JSON.stringify({ result: true, data: {
      detail: { trueName: HOSTILE[0], username: HOSTILE[1], gname: HOSTILE[3], regTime: HOSTILE[2] },
      list: HOSTILE.map((h) => ({ time: h, content: h })) } }) });
    await load('x');
    await page.waitForFunction(() => !document.getElementById('detailBody').hidden);
    const s = await shown();
    assert.equal(s.fields[0], HOSTILE[0]);
    assert.equal(s.log.length, HOSTILE.length);
    assert.equal(await page.evaluate(() => window.__ran), undefined);
    assert.equal(await page.evaluate(() => document.querySelectorAll('#detailBody script, #detailBody img, #detailBody a, #detailBody svg').length), 0);
  });
});

describe('online broadcast page', () => {
  let browser;
  let page;
  before(async () => {
    browser = await openPage({ file: 'serviceBroadcast.html', init: fakeChannel('serviceBroadcast.html') });
    page = browser.page;
    await openChannel(page);
    await page.evaluate((list) => window.setProductList('10001', 'tok', list),
                        b64([...PRODUCTS, { id: 4, productName: HOSTILE[1] }]));
  });
  after(async () => { await browser?.close(); });

  const button = () => page.evaluate(() => document.getElementById('sendButton').disabled);
  const red = () => page.evaluate(() => document.getElementById('broadcastText').classList.contains('is-error'));

  test('the button waits for a product; an empty text is marked red and nothing is sent', async () => {
    assert.equal(await button(), true);
    assert.equal(await page.evaluate(() => document.getElementById('broadcastText').placeholder),
                 '此内容将广播给所有打开客服页面并在线的玩家...');
    await page.locator('.sb-product', { hasText: '星辰' }).click();
    assert.equal(await button(), false);
    await page.locator('#sendButton').click();
    assert.equal(await red(), true);
    assert.deepEqual(await takeCalls(page), []);
    await page.locator('#broadcastText').pressSequentially('停');
    assert.equal(await red(), false);
    await page.locator('.sb-product', { hasText: '星辰' }).click();
    assert.equal(await button(), true);
  });

  test('the broadcast carries the chosen ids, the text and the agent', async () => {
    await page.locator('#broadcastText').fill('服务器 20:00 维护');
    await page.locator('.sb-product', { hasText: '农场' }).click();
    await page.locator('.sb-product', { hasText: '龙之谷' }).click();
    await page.locator('#sendButton').click();
    const calls = await takeCalls(page);
    assert.equal(calls.length, 1);
    assert.deepEqual(JSON.parse(calls[0].args[0]), { productList: '1,3', content: '服务器 20:00 维护', uid: '10001', token: 'tok' });
    assert.equal(await page.evaluate(() => window.__ran), undefined);
    assert.equal(await page.evaluate(() => document.querySelectorAll('#productList img').length), 0);
  });

  test('a new product list (another agent) replaces list, choice and identity', async () => {
    await page.evaluate((list) => window.setProductList('10002', 'tok2', list), b64([{ id: 9, productName: '新游戏' }]));
    assert.equal(await button(), true);
    await page.locator('.sb-product', { hasText: '新游戏' }).click();
    await page.locator('#broadcastText').fill('hi');
    await page.locator('#sendButton').click();
    const [call] = await takeCalls(page);
    assert.deepEqual(JSON.parse(call.args[0]), { productList: '9', content: 'hi', uid: '10002', token: 'tok2' });
    assert.deepEqual(scriptErrors(browser), []);
  });
});
