// The session list on the left of the main window against the reference back end: entries with
// their marks and pictures, unread badges and their order, the search, the context menu, notes and
// the unread counts the service forgets once the agent has looked.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import {
  startTestServer, loginAs, ACCOUNTS, PLAYERS, openServedPage, scriptErrors, playerData, b64Json,
} from './support/servedPages.mjs';

const TAG_TIP = '您已标记此用户';
const PUSH_TIP = '此用户已启用推送 消息可离线送达';

let server;
let agent;
before(async () => {
  server = await startTestServer();
  agent = await loginAs(server, ACCOUNTS.alice);
});
after(async () => { await server?.close(); });

// What the list shows, top to bottom.
function listed(page) {
  return page.$$eval('#entries .user-entry', (els) => els.map((el) => {
    const badge = el.querySelector('.user-badge');
    return {
      uid: el.dataset.uid,
      name: el.querySelector('.user-name').textContent,
      note: el.querySelector('.user-note')?.textContent ?? '',
      badge: badge.hidden ? null : badge.textContent,
      small: badge.classList.contains('is-small'),
      marks: [...el.querySelectorAll('.user-mark')].map((m) => [m.getAttribute('src').split('/').pop(), m.title]),
      // The address meant: pictures of the back end do not load in the test browser.
      picture: el.querySelector('.user-picture img')?.dataset.address ?? '',
      selected: el.classList.contains('is-selected'),
      waiting: el.classList.contains('is-waiting'),
      hidden: el.hidden,
    };
  }));
}
const entry = async (page, uid) => (await listed(page)).find((e) => e.uid === uid);
const figure = (page) => page.locator('.user-count').textContent();

async function openList() {
  const browser = await openServedPage('userList.html', server);
  await browser.call('setUserData', agent.uid, agent.token);
  return browser;
}

describe('session list', { timeout: 120000 }, () => {
  test('player entries: marks, pictures, the VIP level from the service, the online figure', async () => {
    const browser = await openList();
    try {
      const { page } = browser;
      // The tagged VIP player of the seed, on an iPhone with push messages.
      await browser.call('createPlayer', b64Json(playerData(PLAYERS.dragonIos, {
        userRoleName: '傲天战神', noteName: '月卡补发', taged: true, canPush: true })));
      assert.deepEqual(browser.requests, [{ path: 'api/getMorePlayerData', timeoutMs: 3000, fields: [
        ['nowUid', agent.uid], ['token', agent.token], ['productCode', 'dragon'], ['uid', PLAYERS.dragonIos],
        ['format', 'json']] }]);
      assert.deepEqual(await entry(page, PLAYERS.dragonIos), {
        uid: PLAYERS.dragonIos, name: '傲天战神', note: '(月卡补发)', badge: null, small: false,
        marks: [['markIos.png', 'iPhone OS 17'], ['markTag.png', TAG_TIP], ['markPush.png', PUSH_TIP],
                ['markVip.png', 'VIP5']],
        picture: '/qrc/Icon/Resources/icon/defaultChannel.png', selected: false, waiting: false, hidden: false });

      // Device marks by deviceOs; an offline player has the grey picture; a player without a VIP
      // level at the service (or unknown to it) gets no VIP mark; the one the session data names
      // stays.
      const devices = [
        // uid, deviceOs, online, unread, data's VIP, mark expected
        [PLAYERS.dragonAndroid, 'Android 13', false, 3, null, [['markAndroid.png', 'Android 13']]],
        ['dragon___wx___1', 'wx-mini', true, 0, null, [['markWechat.png', '来自微信公众号']]],
        ['dragon___pc___2', 'Windows 11', true, 0, 'VIP2',
         [['markPc.png', 'Windows 11'], ['markVip.png', 'VIP2']]],
      ];
      for (const [uid, deviceOs, userOnline, noReadNum, vip, marks] of devices) {
        await browser.call('createPlayer', b64Json(playerData(uid, { deviceOs, userOnline, noReadNum,
          isVip: vip !== null, vipLevelName: vip ?? '' })));
        const shown = await entry(page, uid);
        assert.deepEqual(shown.marks, marks, deviceOs);
        assert.equal(shown.badge, noReadNum ? String(noReadNum) : null);
        assert.match(shown.picture, userOnline ? /defaultChannel\.png$/ : /defaultChannelGray\.png$/);
      }
      assert.deepEqual((await listed(page)).map((e) => e.uid),
                       ['dragon___pc___2', 'dragon___wx___1', PLAYERS.dragonAndroid, PLAYERS.dragonIos, 'system']);
      assert.equal(await figure(page), '当前会话量(3/4)');

      // The product list replaces the default pictures; a player's own picture replaces both.
      const products = JSON.parse((await (await fetch(server.baseUrl + 'api/getCompProduct', { method: 'POST',
        body: new URLSearchParams({ uid: agent.uid, token: agent.token, version: '2', format: 'json' }) })).text()))
        .data.productList;
      await browser.call('setProductList', b64Json(products));
      assert.equal((await entry(page, PLAYERS.dragonIos)).picture, products[0].icon);
      assert.equal((await entry(page, PLAYERS.dragonAndroid)).picture, products[0].grayIcon);
      await browser.call('createPlayer', b64Json(playerData(PLAYERS.stars, { iconUrl: server.baseUrl + 'static/avatar/player1.png' })));
      assert.equal((await entry(page, PLAYERS.stars)).picture, server.baseUrl + 'static/avatar/player1.png');

      await browser.call('playOnline', PLAYERS.dragonAndroid);
      assert.equal((await entry(page, PLAYERS.dragonAndroid)).picture, products[0].icon);
      await browser.call('playOffline', PLAYERS.dragonIos);
      assert.equal((await entry(page, PLAYERS.dragonIos)).picture, products[0].grayIcon);
      assert.equal(await figure(page), '当前会话量(4/5)');

      // The same player again: the entry stays as it was, only shown again after a search hid it.
      await page.fill('#search', '小雨');
      assert.equal((await entry(page, PLAYERS.dragonIos)).hidden, true);
      const before = await entry(page, PLAYERS.dragonIos);
      await browser.call('createPlayer', b64Json(playerData(PLAYERS.dragonIos, { userRoleName: '别的名字' })));
      assert.deepEqual(await entry(page, PLAYERS.dragonIos), { ...before, hidden: false });
      assert.equal(await figure(page), '当前会话量(4/5)');
      assert.deepEqual(scriptErrors(browser), []);
    } finally {
      await browser.close();
    }
  });

  test('badges grow for entries not selected, which move to the top; selecting one clears it at the service',
       async () => {
    const browser = await openList();
    try {
      const { page } = browser;
      const [a, b] = [PLAYERS.dragonIos, PLAYERS.dragonAndroid];
      await browser.call('createPlayer', b64Json(playerData(a)));
      await browser.call('createPlayer', b64Json(playerData(b)));
      await browser.call('createService', b64Json({ userRoleName: '小波', uid: '10003', productCode: '',
                                                    avatarUrl: '', username: 'bob', isService: true }));
      await browser.call('selectPlayer', b, '0');
      browser.requests.length = 0;
      await browser.calls();
      const order = async () => (await listed(page)).map((e) => [e.uid, e.badge]);

      const message = (uid) => b64Json({ uid, showType: '1', message: '你好', productCode: 'dragon', sendTime: 1 });
      await browser.call('pushMessage', message(a));
      await browser.call('pushMessage', message(b)); // selected: no badge
      await browser.call('pushGroupMessage', b64Json({ showType: '2', message: '通知' })); // a notice: not counted
      await browser.call('pushGroupMessage', b64Json({ showType: '1', message: '大家好' }));
      await browser.call('pushServiceMessage', b64Json({ sendUid: '10003', sendNickName: '小波', message: 'hi' }));
      assert.deepEqual(await order(), [['10003', '1'], ['system', '1'], [a, '1'], [b, null]]);
      assert.equal(await browser.page.evaluate(() => getNoReadUser()), '10003');

      // A sender without an entry: the session is asked for and the message is not counted.
      await browser.call('pushMessage', message('dragon___ios___77'));
      await browser.call('pushServiceMessage', b64Json({ sendUid: 10009, sendNickName: '新同事', sendUsername: 'eve',
                                                         sendAvatarUrl: 'http://x/a.png' }));
      assert.deepEqual(await browser.calls(), [
        { name: 'localGetPlayer', args: ['dragon___ios___77'] },
        { name: 'imNeedCreateService', args: ['10009', JSON.stringify({ nickName: '新同事', uid: '10009',
          username: 'eve', avatarUrl: 'http://x/a.png' })] },
      ]);
      assert.deepEqual(await order(), [['10003', '1'], ['system', '1'], [a, '1'], [b, null]]);

      // From ten on the badge uses the small font; the native count replaces the page's.
      for (let i = 0; i < 9; i++) await browser.call('pushMessage', message(a));
      assert.deepEqual(await entry(page, a).then((e) => [e.badge, e.small]), ['10', true]);
      await browser.call('showUnReadNum', a, '2');
      assert.deepEqual(await entry(page, a).then((e) => [e.badge, e.small]), ['2', false]);

      // The waiting warning goes when the agent selects the player, and so does the badge; the
      // service is told, with the fields in order, only when there was something unread.
      await browser.call('showTips', a);
      assert.equal((await entry(page, a)).waiting, true);
      assert.deepEqual(browser.requests, []);
      await browser.call('selectPlayer', a, '0');
      assert.deepEqual(await entry(page, a).then((e) => [e.selected, e.badge, e.waiting]), [true, null, false]);
      assert.deepEqual(browser.requests, [{ path: 'api/clearMessage', timeoutMs: 3000, fields: [
        ['uid', agent.uid], ['token', agent.token], ['suid', a], ['format', 'json']] }]);
      await browser.call('selectPlayer', b, '0');
      assert.equal(browser.requests.length, 1);
      assert.equal(await browser.page.evaluate(() => getNoReadUser()), '10003');

      // Ending the selected session selects the first entry left through the window.
      await browser.call('removePlayer', b);
      assert.deepEqual(await browser.calls(), [{ name: 'selectPlayer', args: [a] }]);
      await browser.call('removePlayer', a);
      assert.deepEqual(await browser.calls(), []);
      await browser.call('removePlayer', 'system');
      assert.deepEqual((await listed(page)).map((e) => e.uid), ['10003', 'system']);
      assert.equal(await figure(page), '当前会话量(0/0)');
      assert.deepEqual(scriptErrors(browser), []);
    } finally {
      await browser.close();
    }
  });

  test('search, hover close button and the context menu of player entries', async () => {
    const browser = await openList();
    try {
      const { page } = browser;
      const [a, b] = [PLAYERS.dragonIos, PLAYERS.dragonAndroid];
      await browser.call('createPlayer', b64Json(playerData(a, { userRoleName: '傲天战神', noteName: '月卡', taged: true })));
      await browser.call('createPlayer', b64Json(playerData(b, { userRoleName: '小雨点', noReadNum: 2 })));
      await browser.call('createService', b64Json({ userRoleName: '小波', uid: '10003', avatarUrl: '', isService: true }));
      const shown = async () => (await listed(page)).filter((e) => !e.hidden).map((e) => e.uid);

      const searches = [
        // text, entries shown, empty line
        ['小', ['10003', b, 'system'], null],
        ['月卡', [a], null], // the note counts
        ['（', [], '没有找到会话'],
        ['', ['10003', b, a, 'system'], null],
      ];
      for (const [text, uids, empty] of searches) {
        await page.fill('#search', text);
        assert.deepEqual(await shown(), uids, text);
        const line = page.locator('#entriesEmpty');
        assert.equal(await line.isVisible() ? await line.textContent() : null, empty, text);
      }

      // Hovering shows the close button instead of the badge; the group chat has none.
      const entryEl = (uid) => page.locator(`#entries .user-entry[data-uid="${uid}"]`);
      await entryEl(b).hover();
      assert.deepEqual([await entryEl(b).locator('.user-close').isVisible(),
                        await entryEl(b).locator('.user-badge').isVisible()], [true, false]);
      await entryEl('system').hover();
      assert.equal(await entryEl('system').locator('.user-close').isVisible(), false);
      assert.equal(await entryEl(b).locator('.user-badge').isVisible(), true);
      await entryEl(b).hover();
      await entryEl(b).locator('.user-close').click();
      assert.deepEqual(await browser.calls(), [{ name: 'checkRemovePlayer', args: [b] }]);

      const menu = async (uid) => {
        await page.keyboard.press('Escape');
        await entryEl(uid).click({ button: 'right' });
        return page.$$eval('.tv-menu .tv-menu-item', (items) => items.map((i) => i.textContent));
      };
      const choose = async (uid, text) => {
        await menu(uid);
        await page.locator('.tv-menu .tv-menu-item', { hasText: text }).click();
        return browser.calls();
      };
      assert.deepEqual(await menu(a), ['查看资料', '修改备注', '解除标记', '结束会话']);
      assert.deepEqual(await menu(b), ['查看资料', '修改备注', '标记此用户', '结束会话']);
      await browser.calls();
      const choices = [
        // entry, menu text, slot calls
        [a, '查看资料', [{ name: 'openPlayerDetail', args: [''] }]],
        [a, '修改备注', [{ name: 'changePlayerNote', args: [`${a}|@|月卡`] }]],
        [b, '修改备注', [{ name: 'changePlayerNote', args: [`${b}|@|`] }]],
        [a, '解除标记', [{ name: 'tagPlayer', args: [a, '0'] }]],
        [b, '标记此用户', [{ name: 'tagPlayer', args: [b, '1'] }]],
        [b, '结束会话', [{ name: 'checkRemovePlayer', args: [b] }]],
      ];
      for (const [uid, text, calls] of choices) {
        assert.deepEqual(await choose(uid, text), [{ name: 'selectPlayer', args: [uid] }, ...calls], text);
        assert.equal(await page.locator('.tv-menu').count(), 0);
      }

      // The service's list of tagged players moves the marks, and the menu follows.
      await browser.call('setTagPlayer', JSON.stringify([b, 'nobody']));
      assert.deepEqual(await menu(a), ['查看资料', '修改备注', '标记此用户', '结束会话']);
      assert.deepEqual(await menu(b), ['查看资料', '修改备注', '解除标记', '结束会话']);
      // A colleague entry is selected by a right click and has no menu.
      await page.mouse.click(5, 5);
      await browser.calls();
      assert.deepEqual(await menu('10003'), []);
      assert.deepEqual(await browser.calls(), [{ name: 'selectPlayer', args: ['10003'] }]);
      await entryEl(a).click();
      assert.deepEqual(await browser.calls(), [{ name: 'selectPlayer', args: [a] }]);
      assert.deepEqual(scriptErrors(browser), []);
    } finally {
      await browser.close();
    }
  });

  test('a changed note is shown and stored at the service; a failed store leaves the note shown', async () => {
    const browser = await openList();
    try {
      const { page } = browser;
      const a = PLAYERS.dragonAndroid;
      await browser.call('createPlayer', b64Json(playerData(a, { userRoleName: '小雨点' })));
      const note = '说 "充值没到账" \\ 已经等了一天';
      browser.requests.length = 0;
      await browser.call('changeNoteName', agent.uid, agent.token, a, note);
      assert.equal((await entry(page, a)).note, `(${note})`);
      assert.deepEqual(browser.requests, [{ path: 'api/changePlayerData', timeoutMs: 3000, fields: [
        ['uid', agent.uid], ['token', agent.token], ['playerUid', a], ['noteName', note], ['format', 'json']] }]);
      const stored = server.ctx.db.prepare('SELECT noteName FROM notes WHERE agentUid = ? AND playerUid = ?')
        .get(agent.uid, a);
      assert.equal(stored.noteName, note);

      browser.network = 'down';
      await browser.call('changeNoteName', agent.uid, agent.token, a, '');
      assert.equal((await entry(page, a)).note, '');
      assert.deepEqual(scriptErrors(browser), []);
    } finally {
      await browser.close();
    }
  });
});

test('session list: a script fault of the page is shown in a dialog; the queue length', { timeout: 60000 }, async () => {
  const browser = await openList();
  try {
    const shown = new Promise((resolve) => browser.page.once('dialog', async (d) => {
      resolve([d.type(), d.message()]);
      await d.dismiss();
    }));
    await browser.page.evaluate(() => { setTimeout(() => { throw new Error('坏了'); }); });
    assert.deepEqual(await shown, ['alert', 'Uncaught Error: 坏了']);

    // The queue length the window hands over; a text that is no count changes nothing.
    const wait = () => browser.page.evaluate(() => [$('#waitNum').text(), $('#waitNum').attr('title')]);
    await browser.call('updateWaitUserNum', '7');
    await browser.call('updateWaitUserNum', 'x');
    assert.deepEqual(await wait(), ['7', '当前排队人数7人 快捷键Ctrl+Alt+X']);
    // The same count again (the window repeats it every 400 ms) leaves the document untouched;
    // after an outage the count replaces "离线" again.
    await browser.page.evaluate(() => {
      window.changes = 0;
      new MutationObserver((records) => { window.changes += records.length; })
        .observe(document.getElementById('waitNum'), { childList: true, attributes: true, characterData: true, subtree: true });
    });
    await browser.call('updateWaitUserNum', '7');
    assert.equal(await browser.page.evaluate(() => window.changes), 0);
    await browser.call('disconnect');
    await browser.call('updateWaitUserNum', '7');
    assert.deepEqual(await wait(), ['7', '当前排队人数7人 快捷键Ctrl+Alt+X']);
    assert.equal(await browser.page.evaluate(() => $('#waitNum').hasClass('is-offline')), false);
    await browser.page.locator('#waitNum').click();
    assert.deepEqual(await browser.calls(), [{ name: 'getPlayer', args: [''] }]);
  } finally {
    await browser.close();
  }
});

test('chat page: one pane per session, only the selected one shown; the player tabs follow the session kind',
     { timeout: 60000 }, async () => {
  const browser = await openServedPage('sayBox.html', server);
  try {
    const { page } = browser;
    const panes = () => page.$$eval('#panes .say-pane', (ps) => ps.map((p) => [p.dataset.uid, !p.hidden,
      p.querySelector('.say-more')?.textContent ?? (p.querySelector('.say-loading') ? 'loading' : '')]));
    const tabs = () => page.$$eval('#sayTabs .say-tab', (ts) => ts.filter((t) => !t.hidden).map((t) => t.textContent));
    assert.deepEqual(await panes(), [['system', true, '加载历史记录']]);

    const [a, b] = [PLAYERS.dragonIos, PLAYERS.dragonAndroid];
    await browser.call('createPlayer', b64Json({ userRoleName: '傲天战神', uid: a, userOnline: true, productCode: 'dragon',
                                                 messageList: b64Json([{ showType: 1 }]) }));
    await browser.call('createPlayer', b64Json({ userRoleName: '小雨点', uid: b, userOnline: false, messageList: '' }));
    await browser.call('createPlayer', b64Json({ uid: a, userOnline: true, messageList: '' })); // exists: confirmed again
    await browser.call('createService', b64Json({ userRoleName: '小波', uid: '10003', userOnline: true, messageList: '' }));
    await browser.call('createService', b64Json({ uid: '10003' }));
    await browser.call('createPlayer', '%%%');
    // Only online players are confirmed, so the service forwards their waiting messages.
    assert.deepEqual(await browser.calls(), [{ name: 'createPlayerConfim', args: [a] },
                                             { name: 'createPlayerConfim', args: [a] }]);
    assert.deepEqual(await panes(), [['system', true, '加载历史记录'], [a, false, '打开消息中心查看更多'], [b, false, 'loading'],
                                     ['10003', false, '']]);

    await browser.call('selectPlayer', b, '0');
    await browser.call('hidePlayerDetail', '1');
    assert.deepEqual((await panes()).filter((p) => p[1]).map((p) => p[0]), [b]);
    assert.deepEqual(await tabs(), ['聊天', '事件', '订单', '投诉', '玩家资料']);
    // A player without a pane gets one when selected (and asks for its latest messages).
    await browser.call('selectPlayer', PLAYERS.stars, '0');
    assert.deepEqual((await panes()).filter((p) => p[1]).map((p) => p[0]), [PLAYERS.stars]);
    await page.locator('#sayTabs .say-tab', { hasText: '订单' }).click();
    await browser.call('selectPlayer', '10003', '1');
    await browser.call('hidePlayerDetail', '0');
    assert.deepEqual((await panes()).filter((p) => p[1]).map((p) => p[0]), ['10003']);
    assert.deepEqual(await tabs(), ['聊天']);
    assert.equal(await page.locator('#sayTabs .is-selected').textContent(), '聊天');

    await browser.call('removePlayer', b);
    await browser.call('removePlayer', 'nobody');
    assert.deepEqual((await panes()).map((p) => p[0]), ['system', a, '10003', PLAYERS.stars]);
    assert.deepEqual(scriptErrors(browser), []);
  } finally {
    await browser.close();
  }
});
