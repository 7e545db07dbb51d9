// The three pages of the main window (user list, chat, action centre) and the page that replaces
// the protocol page on going offline: each loads without a script error and connects, fits the
// size the window gives it, and answers the calls the main window makes.
import { test, describe, after } from 'node:test';
import assert from 'node:assert/strict';
import { openPage } from './support/browser.mjs';
import { fakeChannel, openChannel, takeCalls } from './support/bridge.mjs';

const b64 = (text) => Buffer.from(text, 'utf8').toString('base64');
const b64Json = (value) => b64(JSON.stringify(value));
const PLACEHOLDER = '<点击此处编辑自动接入欢迎语>';

const opened = [];
after(async () => { await Promise.all(opened.map((b) => b.close())); });

async function open(file, options = {}) {
  const browser = await openPage({ file, init: fakeChannel(file, options.post ? { post: '__servicePost' } : {}),
                                   expose: options.post ? { __servicePost: options.post } : {} });
  opened.push(browser);
  await openChannel(browser.page);
  // A page call as native code makes it: every argument a text.
  browser.call = (name, ...args) => browser.page.evaluate(([n, a]) => window[n](...a), [name, args]);
  return browser;
}

const boxOf = (page, selector) => page.locator(selector).evaluate((el) => {
  const r = el.getBoundingClientRect();
  return [r.width, r.height];
});

describe('pages of the main window', () => {
  // page, the element resize() sizes, the empty state it shows
  const pages = [
    ['userList.html', '#userList', '暂时没有会话'],
    ['sayBox.html', '#sayBox', '暂时没有消息'],
    ['actionCenter.html', '#actionCenter', '暂时没有新通知'],
  ];

  for (const [file, content, empty] of pages) {
    test(`${file} connects, shows its empty state and fits the size it is given`, async () => {
      const browser = await open(file);
      const { page } = browser;
      assert.equal(await page.locator('.tv-empty').filter({ hasText: empty }).isVisible(), true);

      const cases = [
        // width, height, size afterwards
        ['320', '540', [320, 540]],
        ['401.7', '600', [401, 600]],
        // Not a size: the page keeps the one it has.
        ['', '500', [401, 600]],
        ['abc', '500', [401, 600]],
        ['-20', '500', [401, 600]],
        ['300', undefined, [401, 600]],
      ];
      for (const [width, height, size] of cases) {
        await browser.call('resize', width, height);
        assert.deepEqual(await boxOf(page, content), size, `resize(${width}, ${height})`);
      }
      assert.deepEqual(browser.errors, []);
    });
  }

  test('facePanel.html loads and connects without a script error', async () => {
    const browser = await open('facePanel.html');
    assert.equal(await browser.page.title(), '表情');
    assert.deepEqual(browser.errors, []);
  });
});

describe('user list page', () => {
  test('keeps the agent, counts only player entries, and shows when the agent is offline', async () => {
    const browser = await open('userList.html');
    const { page } = browser;

    await browser.call('setUserData', '10002', 'tok-a');
    assert.deepEqual(await page.evaluate(() => [uid, token]), ['10002', 'tok-a']);

    // Only the group chat, a colleague entry, is in the list at first.
    await browser.call('checkNeedGetPlayer');
    assert.deepEqual(await takeCalls(page), [{ name: 'returnNowPlayer', args: ['0'] }]);
    await page.evaluate(() => {
      $('#entries').prepend('<li class="user-entry is-colleague" data-uid="20001"></li>',
                            '<li class="user-entry" data-uid="g1___c1___p1"></li>');
    });
    await browser.call('checkNeedGetPlayer');
    assert.deepEqual(await takeCalls(page), [{ name: 'returnNowPlayer', args: ['1'] }]);

    // The list and its two fixed rows share the height.
    await browser.call('resize', '260', '700');
    assert.equal((await boxOf(page, '#list'))[1], 618);

    assert.equal(await page.locator('#waitNum').getAttribute('title'), '当前排队人数0人 快捷键Ctrl+Alt+X');
    await browser.call('disconnect');
    const wait = await page.evaluate(() => ({ text: $('#waitNum').text(), title: $('#waitNum').attr('title') }));
    assert.deepEqual(wait, { text: '离线', title: '您已离线' });
    assert.deepEqual(browser.errors, []);
  });
});

describe('action centre page', () => {
  test('keeps what each call hands it, and stores the nickname and the welcome reply', async () => {
    const posts = [];
    let answer = { ok: true, text: '{"result":true}' };
    const browser = await open('actionCenter.html', { post: async (path, fields, timeoutMs) => {
      posts.push({ path, fields, timeoutMs });
      if (answer instanceof Error) throw answer;
      return answer;
    } });
    const { page } = browser;
    const state = () => page.evaluate(() => ({ uid, token, rightList, friendList }));
    const stored = (path, name, value) => ({
      path, fields: [['uid', 'u1'], ['token', 't1'], [name, value], ['format', 'json']], timeoutMs: 3000,
    });
    const NICK = '小爱 \'引号\' "双引号" \\ <b>x</b>';

    const cases = [
      // call, arguments, state afterwards (only the members that change), requests sent
      // Before the agent is known nothing can be stored.
      ['changeNickName', ['小爱'], {}, []],
      // The version check goes out without the agent as well.
      ['checkVersion', ['127'], {}, [{ path: 'api/checkVersion', timeoutMs: 3000, fields: [
        ['uid', ''], ['token', ''], ['versionNo', '127'], ['marketos', '1'], ['format', 'json']] }]],
      // The agent's identity starts the product list; this answer has none, so it is asked for six times.
      // The canned replies follow, then the company notice.
      ['loadSayTypeList', [b64Json({ uid: 'u1', token: 't1' })], { uid: 'u1', token: 't1' }, [...Array(6).fill({
        path: 'api/getCompProduct', fields: [['uid', 'u1'], ['token', 't1'], ['version', '2'], ['format', 'json']],
        timeoutMs: 30000 }), { path: 'api/getHSList', fields: [['uid', 'u1'], ['token', 't1'], ['format', 'json']],
        timeoutMs: 5000 }, { path: 'api/getSystemCast', fields: [['uid', 'u1'], ['token', 't1'], ['format', 'json']],
        timeoutMs: 3000 }]],
      ['loadSayTypeList', ['%%%%'], {}, []],
      ['loadSayTypeList', [b64Json(['u2', 't2'])], {}, []],
      ['setRightList', [b64Json({ seeServiceManage: true, useOrder: '1' })],
       { rightList: { seeServiceManage: true, useOrder: '1' } }, []],
      ['setRightList', [b64('{"seeServiceManage":')], {}, []],
      ['loadFriendList', [JSON.stringify([{ uid: 'g1___c1___p1', userRoleName: '勇士' }, 7, null])],
       { friendList: [{ uid: 'g1___c1___p1', userRoleName: '勇士' }] }, []],
      ['loadFriendList', ['[{"uid":'], { friendList: [] }, []],
      ['loadFriendList', [JSON.stringify({ uid: 'x' })], { friendList: [] }, []],
      ['changeNickName', [NICK], {}, [stored('api/changeNickName', 'nickName', NICK)]],
      ['changeAutoReply', ['您好，请问有什么可以帮您？'], {},
       [stored('api/changeAutoReplyUrl', 'autoReply', '您好，请问有什么可以帮您？')]],
      ['changeAutoReply', [''], {}, [stored('api/changeAutoReplyUrl', 'autoReply', '')]],
      // The empty editor's placeholder is no reply.
      ['changeAutoReply', [PLACEHOLDER], {}, []],
    ];
    let expected = await state();
    for (const [name, args, changes, requests] of cases) {
      posts.length = 0;
      // A call that stores a text settles when its request has ended.
      await browser.call(name, ...args);
      expected = { ...expected, ...changes };
      assert.deepEqual(await state(), expected, `${name}(${args.join(', ')})`);
      assert.deepEqual(posts, requests, `${name}(${args.join(', ')})`);
    }

    // A refused or failed request leaves no script error behind.
    for (const outcome of [{ ok: false, text: 'time-out' }, new Error('network down')]) {
      answer = outcome;
      posts.length = 0;
      await browser.call('changeNickName', '小爱');
      assert.equal(posts.length, 1);
    }
    assert.deepEqual(browser.errors, []);
  });
});
