// The action centre's system panel against the reference back end: the company notice (cleaned,
// reloadable, handed to the notice window later), the system tools by right, and the group's
// agents with their away marks and menu.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startTestServer, loginAs, ACCOUNTS, openServedPage, scriptErrors, b64Json } from './support/servedPages.mjs';

let server;
let agent;
before(async () => {
  server = await startTestServer();
  agent = await loginAs(server, ACCOUNTS.alice);
});
after(async () => { await server?.close(); });

const setNotice = (notice, showNotice) => server.ctx.db
  .prepare('UPDATE companies SET notice = ?, showNotice = ? WHERE id = ?').run(notice, showNotice, ACCOUNTS.alice.companyId);

// Script payloads as a notice or a name may carry them: a tag, a handler, a script address.
const PAYLOAD = '<script>window.__hit = "script"</script><img src="x" onerror="window.__hit = \'handler\'">' +
  '<a id="evil" href="javascript:window.__hit = \'link\'">看这里</a>';

async function openCentre({ clock = false } = {}) {
  const browser = await openServedPage('actionCenter.html', server);
  if (clock) {
    // The page's timers run only when the test moves the clock.
    await browser.page.clock.install();
    await browser.page.clock.pauseAt(Date.now() + 60000);
  }
  return browser;
}

const noticeText = (page) => page.locator('#notice').innerText();
const calledWith = (calls, name) => calls.filter((c) => c.name === name).map((c) => c.args);

describe('action centre, system panel', { timeout: 120000 }, () => {
  test('the notice comes after the lists, cleaned, and reaches the notice window 10 s later', async () => {
    setNotice(`<p>今晚维护</p>${PAYLOAD}`, '1');
    const browser = await openCentre({ clock: true });
    try {
      const { page } = browser;
      await browser.call('loadSayTypeList', b64Json({ uid: agent.uid, token: agent.token }));
      const notice = browser.requests.filter((r) => r.path === 'api/getSystemCast');
      assert.deepEqual(notice.map((r) => [r.fields, r.timeoutMs]),
                       [[[['uid', agent.uid], ['token', agent.token], ['format', 'json']], 3000]]);
      assert.ok(browser.requests.findIndex((r) => r.path === 'api/getSystemCast') >
                browser.requests.findIndex((r) => r.path === 'api/getCompProduct'));
      assert.match(await noticeText(page), /今晚维护/);
      assert.equal(await page.locator('#notice script, #notice [onerror]').count(), 0);
      assert.equal(await page.locator('#user-content-evil').getAttribute('href'), null);
      await page.locator('#user-content-evil').click();
      assert.equal(await page.evaluate(() => window.__hit), undefined);

      await page.clock.runFor(9000);
      assert.deepEqual(calledWith(await browser.calls(), 'showCenterTips'), []);
      await page.clock.runFor(1500);
      assert.deepEqual(calledWith(await browser.calls(), 'showCenterTips'), [[`<p>今晚维护</p>${PAYLOAD}`]]);
      assert.deepEqual(scriptErrors(browser), []);
    } finally {
      await browser.close();
    }
  });

  test('no notice, a failed request with its reload link, and a notice not meant for the window', async () => {
    const browser = await openCentre({ clock: true });
    try {
      const { page } = browser;
      setNotice('', '1');
      await browser.call('loadSayTypeList', b64Json({ uid: agent.uid, token: agent.token }));
      assert.equal(await noticeText(page), '暂时没有新通知');

      browser.network = (path) => path === 'api/getSystemCast';
      await browser.call('loadSystemCast');
      assert.equal(await noticeText(page), '点击重新加载');
      // Refused by the service (the token is not the agent's): the link as well.
      browser.network = 'up';
      setNotice('<b>新版本上线</b>', '0');
      await browser.call('loadSayTypeList', b64Json({ uid: agent.uid, token: 'wrong' }));
      assert.equal(await noticeText(page), '点击重新加载');
      await browser.call('loadSayTypeList', b64Json({ uid: agent.uid, token: agent.token }));
      browser.network = (path) => path === 'api/getSystemCast';
      await browser.call('loadSystemCast');
      browser.network = 'up';
      await page.locator('#notice .notice-reload').click();
      await page.waitForFunction(() => document.querySelector('#notice b') !== null);
      assert.equal(await noticeText(page), '新版本上线');
      await page.clock.runFor(20000);
      assert.deepEqual(calledWith(await browser.calls(), 'showCenterTips'), []);
    } finally {
      await browser.close();
    }
  });

  test('the tools: broadcast for everyone, agent management by right', async () => {
    const browser = await openCentre();
    try {
      const { page } = browser;
      const manage = page.locator('#toolServiceManage');
      assert.equal(await manage.isVisible(), false);
      await browser.call('setRightList', b64Json({ seeServiceManage: true, useOrder: '1' }));
      assert.equal(await manage.isVisible(), true);
      assert.equal(await manage.getAttribute('title'), '查看管理所有客服接待的玩家');
      await manage.click();
      await page.locator('#toolBroadcast').click();
      assert.deepEqual((await browser.calls()).map((c) => [c.name, c.args]),
                       [['openServiceManage', ['']], ['openPlayerBoradcastUi', ['']]]);
      await browser.call('setRightList', b64Json({ seeServiceManage: false, useOrder: '1' }));
      assert.equal(await manage.isVisible(), false);
      assert.equal(await page.locator('#toolBroadcast').isVisible(), true);
    } finally {
      await browser.close();
    }
  });

  test('the group\'s agents: self, away marks, names as text, conversation and profile', async () => {
    const browser = await openCentre();
    try {
      const { page } = browser;
      await browser.call('loadSayTypeList', b64Json({ uid: agent.uid, token: agent.token }));
      await browser.calls();
      const evil = { uid: '10009', nickName: PAYLOAD, username: 'x"><b>', avatarUrl: 'javascript:alert(1)', userStatus: 1 };
      await browser.call('updateServiceMember', b64Json([
        { uid: '10001', nickName: '老板', username: 'boss', avatarUrl: '', userStatus: 2 },
        { uid: agent.uid, nickName: '小爱', username: 'alice', avatarUrl: '', userStatus: 1 },
        evil,
      ]));
      const lines = page.locator('#members .member-entry');
      const state = () => lines.evaluateAll((ls) => ls.map((l) => [l.querySelector('.member-name').textContent,
                                                                    !l.querySelector('.member-away').hidden]));
      assert.deepEqual(await state(), [['老板(boss)', true], ['小爱(alice)(自己)', false],
                                       [`${PAYLOAD}(x"><b>)`, false]]);
      assert.equal(await page.locator('#members script, #members b, #members a, #members [onerror]').count(), 0);
      const pictures = await lines.evaluateAll((ls) => ls.map((l) => l.querySelector('img').getAttribute('src')));
      assert.ok(pictures.every((src) => src.endsWith('defaultChannel.png')), pictures.join(' '));

      // Presence reports: 1 present, 2 away, anything else changes nothing.
      await browser.call('changeServiceOnlineStatus', b64Json({ uid: '10001', userStatus: 1 }));
      await browser.call('changeServiceOnlineStatus', b64Json({ uid: agent.uid, userStatus: '2' }));
      await browser.call('changeServiceOnlineStatus', b64Json({ uid: '10009', userStatus: 3 }));
      await browser.call('changeServiceOnlineStatus', 'not base64 json');
      assert.deepEqual((await state()).map((s) => s[1]), [false, true, false]);

      await lines.nth(0).dblclick();
      await lines.nth(2).click({ button: 'right' });
      await page.locator('.tv-menu-item', { hasText: '发送消息' }).click();
      await lines.nth(0).click({ button: 'right' });
      await page.locator('.tv-menu-item', { hasText: '查看资料' }).click();
      await lines.nth(1).click({ button: 'right' });
      await lines.nth(1).click({ position: { x: 4, y: 4 } }); // a click in the list, beside the menu, closes it
      assert.equal(await page.locator('.tv-menu').count(), 0);
      const calls = (await browser.calls()).map((c) => [c.name, c.name === 'imCreateService' ? JSON.parse(c.args[0]) : c.args]);
      assert.deepEqual(calls, [
        ['imCreateService', { uid: '10001', username: 'boss', nickName: '老板', avatarUrl: '' }],
        ['imCreateService', { uid: '10009', username: 'x"><b>', nickName: PAYLOAD, avatarUrl: 'javascript:alert(1)' }],
        ['openServiceDetail', ['10001']],
      ]);
      assert.equal(await page.evaluate(() => window.__hit), undefined);

      await browser.call('updateServiceMember', 'bm90IGEgbGlzdA==');
      assert.equal(await lines.count(), 3);
      // Another agent signs in: the group shown was the previous agent's.
      await browser.call('loadSayTypeList', b64Json({ uid: '10004', token: 'other' }));
      assert.equal(await page.locator('#members').innerText(), '暂时没有小组成员');
      await browser.call('updateServiceMember', b64Json([{ uid: '10004', nickName: '小卡', username: 'carol', userStatus: 1 }]));
      assert.equal(await lines.first().innerText(), '小卡(carol)(自己)');
      await browser.call('updateServiceMember', b64Json([]));
      assert.equal(await page.locator('#members').innerText(), '暂时没有小组成员');
      assert.deepEqual(scriptErrors(browser), []);
    } finally {
      await browser.close();
    }
  });
});
