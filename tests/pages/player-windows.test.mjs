// The player detail page and the look-up page, with a fake window and their requests answered by
// the reference back end and its seed (or, where a test says so, by a stand-in that fails, stalls
// or sends hostile data).
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { openPage } from './support/browser.mjs';
import { fakeChannel, openChannel, takeCalls } from './support/bridge.mjs';
import { requireFromBackend } from './support/protocol.mjs';

const { startTestServer, loginAs } = requireFromBackend('./test/helpers/server.js');
const { ACCOUNTS, PLAYERS } = requireFromBackend('./test/helpers/seed.js');

const b64 = (text) => Buffer.from(text, 'utf8').toString('base64');
const DEFAULT_GAME_ICON = '/qrc/Icon/Resources/icon/defaultGame.png';
const ORDER_STATUS_4 = '88620151210000000000064801';
const ORDER_STATUS_2 = '88620151214000000000003002';

// Texts that would run script if a page inserted them as HTML or into an attribute unquoted.
const HOSTILE = [
  '<script>window.__ran = "script"</script>',
  '<img src=x onerror="window.__ran = \'onerror\'">',
  '<a href="javascript:window.__ran = \'link\'">点我</a>',
  '<svg onload="window.__ran = \'svg\'"></svg>',
  '" onmouseover="window.__ran = \'attribute\'" data-x="',
];

let server;
let agent;
before(async () => {
  server = await startTestServer();
  agent = await loginAs(server, ACCOUNTS.alice);
});
after(async () => { await server?.close(); });

// service.post as the native host makes it: the fields as a form body to the base URL + path.
async function backendPost(path, fields) {
  const res = await fetch(server.baseUrl + path, {
    method: 'POST',
    headers: { 'Content-Type': 'application/x-www-form-urlencoded; charset=utf-8' },
    body: new URLSearchParams(fields).toString(),
  });
  return { ok: res.ok, text: await res.text() };
}

// Every post is recorded; `answer` decides what the page gets (the back end unless replaced).
function recorder() {
  const posts = [];
  const state = { answer: backendPost };
  return {
    posts,
    state,
    post: async (path, fields, timeoutMs) => {
      posts.push({ path, fields: Object.fromEntries(fields), timeoutMs });
      return state.answer(path, fields);
    },
  };
}

async function openWith(file, rec) {
  const browser = await openPage({ file, init: fakeChannel(file, { post: '__servicePost' }),
                                   expose: { __servicePost: rec.post }, loopback: true });
  await openChannel(browser.page);
  browser.call = (name, ...args) => browser.page.evaluate(([n, a]) => window[n](...a), [name, args]);
  return browser;
}

// Pictures that fail to load are no page faults.
const scriptErrors = (browser) => browser.errors.filter((e) => !e.startsWith('Failed to load resource'));

function playerData(playerUid, extra = {}) {
  return {
    uid: agent.uid, token: agent.token, playerUid, playerProductCode: playerUid.split('___')[0],
    userChannel: 'App Store', roleName: '傲天战神', roleServer: '一区 烈焰', roleBalance: '1280',
    deviceId: 'A1B2C3D4E5F60718293A', deviceName: 'iPhone 14 Pro Max 国行版', deviceOs: 'iOS 17.2',
    username: 'long_aotian', ...extra,
  };
}

describe('player detail page', () => {
  let browser;
  let page;
  const rec = recorder();
  before(async () => {
    browser = await openWith('playerDetail.html', rec);
    page = browser.page;
  });
  after(async () => { await browser?.close(); });

  const load = (data) => browser.call('loadUserData', b64(JSON.stringify(data)));
  const visibleTab = () => page.evaluate(() => $('.detail-pane:visible').attr('id'));
  const cells = (pane) => page.evaluate((p) =>
    $(`#${p} tbody tr`).map((i, tr) => [$(tr).children('td').map((j, td) => td.textContent).get()]).get(), pane);
  const facts = () => page.evaluate(() =>
    Object.fromEntries($('#accountDiv tr').map((i, tr) => [[$(tr).children('th').text(), $(tr).children('td').text()]]).get()));
  const settled = () => page.waitForFunction(() => $('.detail-loading').length === 0);

  test('a uid that is not three parts shows only the notice and asks nothing', async () => {
    for (const uid of ['a___b', 'a___b___c___d', 'system', '', 'dragon__ios__90001']) {
      rec.posts.length = 0;
      await load(playerData(uid));
      const got = await page.evaluate(() => ({
        notice: $('#notice').is(':visible') ? $('#notice').text() : null,
        tabs: $('#tabs').is(':visible'),
        panes: $('#panes').is(':visible'),
      }));
      assert.deepEqual(got, { notice: '无法获取此玩家更多信息', tabs: false, panes: false }, `uid "${uid}"`);
      assert.deepEqual(rec.posts, [], `uid "${uid}"`);
    }
    // Not even readable data.
    await browser.call('loadUserData', '%%%');
    assert.equal(await page.locator('#notice').isVisible(), true);
    assert.deepEqual(rec.posts, []);
  });

  test('the seed player: both requests, and the six tabs filled from their answers', async () => {
    rec.posts.length = 0;
    const requested = [];
    page.on('request', (r) => requested.push(r.url()));
    await load(playerData(PLAYERS.dragonIos));
    await settled();
    const fields = { productCode: 'dragon', uid: agent.uid, token: agent.token, userId: '90001', channelCode: 'ios',
                     format: 'json' };
    assert.deepEqual(rec.posts, [
      { path: 'api/getTVToolsUserDetail', fields, timeoutMs: 3000 },
      { path: 'api/getAskServiceLog', fields, timeoutMs: 3000 },
    ]);

    const account = await facts();
    assert.equal(account['渠道'], 'App Store');
    assert.equal(account['账号'], 'long_aotian');
    assert.equal(account['UID'], '90001');
    assert.equal(account['登录次数'], '342');
    assert.equal(account['注册IP'], '10.1.2.3');
    // "iPhone 12 Pro Max", cut to 15 characters.
    assert.equal(account['注册设备'], 'iPhone 12 Pro M');

    // Visits, newest first: the scored one with its stars, then the one scored 2.
    const visits = await cells('askServiceDiv');
    assert.deepEqual(visits.map((r) => r.slice(1)), [
      ['傲天战神', visits[0][2], '小爱', '★★★★★'],
      ['傲天战神', visits[1][2], '小博', '★★'],
    ]);
    const jobs = await cells('gongdan');
    assert.ok(jobs.length >= 1);
    assert.equal(jobs[0][3], '充值未到账');
    assert.deepEqual((await cells('roleDiv'))[0], ['App Store', '一区 烈焰', '傲天战神', '68', 'A1B2C3D4..']);
    assert.deepEqual((await cells('gameDiv'))[0], ['角色扮演', 'App Store', '2025-12-14', '92%', '3280']);
    assert.deepEqual((await cells('payDiv')).map((r) => [r[0], r[1], r[3]]), [
      ['DR202512140002', '30', '已支付'], ['DR202512100001', '648', '已发货'],
      [ORDER_STATUS_2, '68', '已支付'], [ORDER_STATUS_4, '328', '已发货'],
    ]);
    // The back end's icon addresses are web addresses: the page asks for them (the test browser
    // reaches no server, so they end as the default picture).
    assert.ok(requested.some((url) => url === server.baseUrl + 'static/product/dragon.png'), requested.join());

    // A click shows its tab and tells the window; selectTag clicks the tab of a content id.
    for (const [label, id] of [['来访', 'askServiceDiv'], ['工单', 'gongdan'], ['角色', 'roleDiv'], ['游戏', 'gameDiv'],
                               ['充值', 'payDiv'], ['信息', 'accountDiv']]) {
      await page.locator('.detail-tab', { hasText: label }).click();
      assert.equal(await visibleTab(), id);
      assert.deepEqual(await takeCalls(page), [{ name: 'lastTag', args: [id] }]);
    }
    await browser.call('selectTag', 'payDiv');
    assert.equal(await visibleTab(), 'payDiv');
    assert.deepEqual(await takeCalls(page), [{ name: 'lastTag', args: ['payDiv'] }]);
    // An unknown or empty tab changes nothing.
    await browser.call('selectTag', 'nothing');
    await browser.call('selectTag', '');
    assert.equal(await visibleTab(), 'payDiv');
    assert.deepEqual(await takeCalls(page), []);
    assert.deepEqual(scriptErrors(browser), []);
  });

  test('a visit without a score says so', async () => {
    await load(playerData(PLAYERS.stars, { playerProductCode: 'stars' }));
    await settled();
    const visits = await cells('askServiceDiv');
    assert.equal(visits.length, 1);
    assert.equal(visits[0][4], '未完成评分');
  });

  test('a refused, failed (a time-out too) or unreadable answer ends with the local data and empty lists', async () => {
    const local = playerData('dragon___ios___99999');
    const cases = [
      ['refused by the back end', backendPost],
      ['network failure', async () => { throw new Error('network unreachable'); }],
      ['not JSON', async () => ({ ok: true, text: '<html>bad gateway</html>' })],
    ];
    for (const [name, answer] of cases) {
      rec.state.answer = answer;
      await load(local);
      await settled();
      const account = await facts();
      assert.deepEqual([account['渠道'], account['账号'], account['UID'], account['角色名'], account['区服'],
                        account['余额'], account['当前设备'], account['设备ID'], account['注册时间']],
                       ['App Store', 'long_aotian', '99999', '傲天战神', '一区 烈焰', '1280',
                        'iPhone 14 Pro M', 'A1B2C3D4E5F60718293A', '-'], name);
      const empties = await page.evaluate(() =>
        ['askServiceDiv', 'gongdan', 'roleDiv', 'gameDiv', 'payDiv'].map((id) => $(`#${id} .tv-empty`).text()));
      assert.deepEqual(empties, ['暂时没有来访记录', '暂时没有工单记录', '暂时没有角色记录', '暂时没有游戏记录',
                                 '暂时没有充值记录'], name);
    }
    rec.state.answer = backendPost;
  });

  test('an answer for an earlier player is dropped once another is shown', async () => {
    let release;
    const stalled = new Promise((resolve) => { release = resolve; });
    rec.state.answer = async (path, fields) => {
      const userId = Object.fromEntries(fields).userId;
      if (userId === '90001') await stalled;
      return backendPost(path, fields);
    };
    await load(playerData(PLAYERS.dragonIos));
    await load(playerData(PLAYERS.dragonAndroid, { userChannel: '官方安卓' }));
    await settled();
    release();
    await new Promise((resolve) => setTimeout(resolve, 500));
    assert.equal((await facts())['UID'], '90002');
    assert.deepEqual((await cells('payDiv')).map((r) => r[0]), ['DR202512010003']);
    rec.state.answer = backendPost;
  });

  test('player and back-end texts are shown as text and run nothing; odd icons get the default', async () => {
    const hostileAnswer = (text) => ({ ok: true, text: JSON.stringify({ result: true, data: text }) });
    for (const hostile of HOSTILE) {
      rec.state.answer = async (path) => {
        if (path === 'api/getAskServiceLog') {
          return hostileAnswer({
            ask: [{ icon: 'javascript:window.__ran="icon"', roleName: hostile, time: hostile, serviceName: hostile,
                    score: hostile }],
            jobs: [{ icon: hostile, roleName: hostile, btime: hostile, questionType: hostile, serviceName: hostile,
                     delNickName: hostile }],
          });
        }
        return hostileAnswer({
          userDetailData: { channelName: hostile, account: hostile, uid: hostile, regDevice: hostile },
          roleList: [{ channelName: hostile, server: hostile, roleName: hostile, level: hostile, deviceId: hostile }],
          deviceActGameList: [{ gameType: hostile }],
          orderList: [{ serialNo: hostile, amount: hostile, createdAt: hostile, payStatus: hostile }],
        });
      };
      await load(playerData(PLAYERS.dragonIos));
      await settled();
      // And the local data, which the account tab shows when the request fails.
      rec.state.answer = async () => { throw new Error('offline'); };
      await load(playerData(PLAYERS.dragonIos, { roleName: hostile, username: hostile, userChannel: hostile,
                                                 deviceName: hostile, deviceId: hostile }));
      await settled();
      const got = await page.evaluate(() => ({
        foreign: document.querySelectorAll('#panes script, #panes a, #panes svg, #panes [onerror], #panes [onmouseover],' +
                                           ' #panes img:not(.game-icon), #panes [data-x]').length,
        ran: window.__ran,
        account: $('#accountDiv td').first().text(),
      }));
      assert.deepEqual(got, { foreign: 0, ran: undefined, account: hostile }, hostile);
    }
    // The hostile icons of the last round were replaced by the default picture.
    rec.state.answer = async (path) => (path === 'api/getAskServiceLog'
      ? hostileAnswer({ ask: [{ icon: 'javascript:alert(1)', roleName: 'r', score: 1 },
                              { icon: 'file:///etc/passwd', roleName: 'r', score: 1 },
                              { icon: '', roleName: 'r', score: 1 }], jobs: [] })
      : hostileAnswer({}));
    await load(playerData(PLAYERS.dragonIos));
    await settled();
    const icons = await page.evaluate(() => $('#askServiceDiv img.game-icon').map((i, el) => el.getAttribute('src')).get());
    assert.deepEqual(icons.map((src) => src.replace(/qrc:\/+/, '/qrc/')), Array(3).fill(DEFAULT_GAME_ICON));
    rec.state.answer = backendPost;
    await page.hover('#tabs');
    assert.equal(await page.evaluate(() => window.__ran), undefined);
  });
});

describe('look-up page', () => {
  let browser;
  let page;
  const rec = recorder();
  before(async () => {
    browser = await openWith('showPhone.html', rec);
    page = browser.page;
  });
  after(async () => { await browser?.close(); });

  const lines = () => page.evaluate(() => $('#result .lookup-line').map((i, el) => [[
    $(el).find('.lookup-label').text(), $(el).find('.lookup-text').text(),
    $(el).find('.lookup-text').hasClass('is-success')]]).get());
  const notes = () => page.evaluate(() => $('#result .lookup-note').map((i, el) => el.textContent).get());
  const settled = () => page.waitForFunction(() => $('#result .lookup-loading').length === 0 &&
                                                   $('#result .lookup-text').filter(function () {
                                                     return this.textContent === '正在查询';
                                                   }).length === 0);

  test('orders by their status, an order of another game, and a failed request', async () => {
    const dash = '-';
    const cases = [
      // order number, product, lines (label, text, green) or the fall-back note
      [ORDER_STATUS_4, 'dragon', [['订单金额', '￥328', false], ['支付状态', '成功', true], ['发货状态', '成功', true],
                                  ['商品名称', '328元宝礼包', false], ['支付时间', /^2025-12-0\d /, false],
                                  ['发货时间', /^2025-12-0\d /, false]]],
      [ORDER_STATUS_2, 'dragon', [['订单金额', '￥68', false], ['支付状态', '成功', true], ['发货状态', '失败', false],
                                  ['商品名称', '68元宝', false], ['支付时间', /^2025-12-\d\d /, false],
                                  ['发货时间', dash, false]]],
      ['DR202512010003', 'dragon', [['订单金额', '￥6', false], ['支付状态', '失败', false], ['发货状态', '失败', false],
                                    ['商品名称', '60元宝', false], ['支付时间', dash, false], ['发货时间', dash, false]]],
      ['ST202512050001', 'dragon', '该游戏下没有此订单'],
    ];
    for (const [order, product, expected] of cases) {
      rec.posts.length = 0;
      await browser.call('showOrder', agent.uid, agent.token, product, order);
      assert.equal(await page.locator('#value').textContent(), order);
      await settled();
      assert.deepEqual(rec.posts, [{ path: 'api/getOrderDetail', timeoutMs: 6000,
        fields: { uid: agent.uid, token: agent.token, productCode: product, orderNo: order, format: 'json' } }]);
      if (typeof expected === 'string') {
        assert.deepEqual([await lines(), await notes()], [[], [expected]], order);
        continue;
      }
      const got = await lines();
      assert.equal(got.length, 6, order);
      expected.forEach(([label, text, green], i) => {
        assert.equal(got[i][0], label, order);
        if (text instanceof RegExp) assert.match(got[i][1], text, `${order} ${label}`);
        else assert.equal(got[i][1], text, `${order} ${label}`);
        assert.equal(got[i][2], green, `${order} ${label} green`);
      });
    }
    rec.state.answer = async () => { throw new Error('timed out'); };
    await browser.call('showOrder', agent.uid, agent.token, 'dragon', ORDER_STATUS_4);
    await settled();
    assert.deepEqual(await notes(), ['该游戏下没有此订单']);
    rec.state.answer = backendPost;
  });

  test('phone numbers: the place, or the fall-back when unknown or failed', async () => {
    const cases = [
      ['13812345678', backendPost, '中国移动 广东'],
      ['18912345678', backendPost, '中国电信 江苏'],
      ['12345', backendPost, '无法确定归属地'],
      ['13812345678', async () => { throw new Error('offline'); }, '无法确定归属地'],
    ];
    for (const [phone, answer, place] of cases) {
      rec.posts.length = 0;
      rec.state.answer = answer;
      await browser.call('showPhone', phone);
      assert.equal(await page.locator('#value').textContent(), phone);
      await settled();
      assert.deepEqual(rec.posts, [{ path: 'api/getPhone', fields: { phone, format: 'json' }, timeoutMs: 6000 }]);
      assert.deepEqual(await lines(), [['归属地', place, false]], phone);
      assert.deepEqual(await notes(), ['当前尚未接入电话系统']);
    }
    rec.state.answer = backendPost;

    rec.posts.length = 0;
    await browser.call('showEmail', 'player@example.com');
    assert.equal(await page.locator('#value').textContent(), 'player@example.com');
    assert.deepEqual(await notes(), ['无邮件往来记录']);
    assert.deepEqual(rec.posts, []);
  });

  test('a late answer to an earlier look-up does not overwrite the current one', async () => {
    let release;
    const stalled = new Promise((resolve) => { release = resolve; });
    rec.state.answer = async (path, fields) => {
      if (path === 'api/getPhone') await stalled;
      return backendPost(path, fields);
    };
    await browser.call('showPhone', '13812345678');
    await browser.call('showOrder', agent.uid, agent.token, 'dragon', ORDER_STATUS_2);
    await settled();
    release();
    await new Promise((resolve) => setTimeout(resolve, 300));
    assert.equal(await page.locator('#value').textContent(), ORDER_STATUS_2);
    assert.equal((await lines()).length, 6);
    rec.state.answer = backendPost;
  });

  test('looked-up values and answers are shown as text and run nothing', async () => {
    for (const hostile of HOSTILE) {
      rec.state.answer = async (path) => ({ ok: true, text: JSON.stringify({ result: true, data: path === 'api/getPhone'
        ? { catName: hostile, province: hostile }
        : { amount: hostile, goods_name: hostile, status: 4, updated_at: hostile, asy_game_time: hostile } }) });
      await browser.call('showPhone', hostile);
      await settled();
      await browser.call('showOrder', agent.uid, agent.token, 'dragon', hostile);
      await settled();
      const order = await lines();
      await browser.call('showEmail', hostile);
      const got = await page.evaluate(() => ({
        foreign: document.querySelectorAll('.lookup script, .lookup a, .lookup svg, .lookup [onerror],' +
                                           ' .lookup [onmouseover], .lookup img:not([src*="loading"])').length,
        ran: window.__ran,
        value: $('#value').text(),
      }));
      assert.deepEqual(got, { foreign: 0, ran: undefined, value: hostile }, hostile);
      assert.equal(order[3][1], hostile);
    }
    rec.state.answer = backendPost;
    assert.deepEqual(scriptErrors(browser), []);
  });
});
