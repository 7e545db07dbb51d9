// The action centre's system panel, team side: the group members with the agent's own line and the
// away marks, the member menu and double click, the system tools under the rights, and names and
// pictures from the service kept inert.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startTestServer, loginAs, ACCOUNTS, openServedPage, b64Json } from './support/servedPages.mjs';

let server;
let agent;
before(async () => {
  server = await startTestServer();
  agent = await loginAs(server, ACCOUNTS.alice);
});
after(async () => { await server?.close(); });

const HOSTILE = '<img src=x onerror="window.__hit=1">';

describe('action centre, group members and system tools', { timeout: 120000 }, () => {
  test('members, marks, menu and tools', async () => {
    const browser = await openServedPage('actionCenter.html', server);
    try {
      const { page } = browser;
      await browser.call('loadSayTypeList', b64Json({ uid: agent.uid, token: agent.token }));
      await browser.call('setRightList', b64Json({ seeServiceManage: false, useOrder: '1' }));
      assert.equal(await page.locator('#toolServiceManage').isVisible(), false);
      await browser.call('setRightList', b64Json({ seeServiceManage: true, useOrder: '1' }));
      assert.equal(await page.locator('#toolServiceManage').isVisible(), true);
      await browser.calls();

      await browser.call('updateServiceMember', b64Json([
        { uid: '10001', nickName: '主管小星', username: 'boss', avatarUrl: 'javascript:alert(1)', userStatus: 2 },
        { uid: agent.uid, nickName: '小爱', username: 'alice', avatarUrl: '', userStatus: 1 },
        { uid: '10003', nickName: HOSTILE, username: 'bob', avatarUrl: 'http://127.0.0.1:1/b.png', userStatus: 1 },
      ]));
      const lines = () => page.$$eval('#memberList .member', (ls) => ls.map((l) => [
        l.dataset.uid, l.querySelector('.member-name').textContent, l.classList.contains('is-away'),
        l.querySelector('.member-self')?.textContent ?? '']));
      assert.deepEqual(await lines(), [
        ['10001', '主管小星(boss)', true, ''],
        [agent.uid, '小爱(alice)', false, '(自己)'],
        ['10003', `${HOSTILE}(bob)`, false, ''],
      ]);
      assert.equal(await page.locator('#membersEmpty').isVisible(), false);
      assert.deepEqual(await page.$$eval('#memberList img', (is) => is.map((i) => i.getAttribute('src').startsWith('javascript'))),
                       [false, false, false]);
      assert.equal(await page.evaluate(() => window.__hit), undefined);

      await browser.call('changeServiceOnlineStatus', b64Json({ uid: '10001', userStatus: 1 }));
      await browser.call('changeServiceOnlineStatus', b64Json({ uid: '10003', userStatus: 2 }));
      await browser.call('changeServiceOnlineStatus', b64Json({ uid: agent.uid, userStatus: 4 })); // no change
      assert.deepEqual((await lines()).map((l) => l[2]), [false, false, true]);

      await page.locator('#memberList .member[data-uid="10001"]').dblclick();
      await page.locator('#memberList .member[data-uid="10003"]').click({ button: 'right' });
      assert.equal(await page.locator('#memberMenu').isVisible(), true);
      await page.locator('#memberMenu [data-action="message"]').click();
      await page.locator('#memberList .member[data-uid="10001"]').click({ button: 'right' });
      await page.locator('#memberMenu [data-action="profile"]').click();
      await page.locator('#memberList .member[data-uid="10001"]').click({ button: 'right' });
      await page.locator('#notice').click(); // a click elsewhere closes the menu
      assert.equal(await page.locator('#memberMenu').isVisible(), false);
      await page.locator('#toolBroadcast').click();
      await page.locator('#toolServiceManage').click();
      const calls = (await browser.calls()).map((c) => [c.name, c.name === 'imCreateService' ? JSON.parse(c.args[0]).uid : c.args[0]]);
      assert.deepEqual(calls, [['imCreateService', '10001'], ['imCreateService', '10003'], ['openServiceDetail', '10001'],
                               ['openPlayerBoradcastUi', ''], ['openServiceManage', '']]);

      await browser.call('updateServiceMember', 'not base64 json');
      assert.equal((await lines()).length, 3, 'a damaged list leaves the one shown');
      await browser.call('updateServiceMember', b64Json([]));
      assert.equal(await page.locator('#membersEmpty').isVisible(), true);
    } finally {
      await browser.close();
    }
  });
});
