// The action centre's player side against the reference back end: the two panels, the job-order
// form with the company's products and categories, filing a job order by hand and on removal, and
// the lists of recent and tagged players.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import {
  startTestServer, loginAs, ACCOUNTS, PLAYERS, openServedPage, scriptErrors, b64Json, unb64,
} from './support/servedPages.mjs';

let server;
let agent;
before(async () => {
  server = await startTestServer();
  agent = await loginAs(server, ACCOUNTS.alice);
  // The company notice follows the lists; here it must not ask for the notice window mid-test.
  server.ctx.db.prepare("UPDATE companies SET showNotice = '0'").run();
});
after(async () => { await server?.close(); });

// The session data native code hands the action centre for a player.
function sessionData(uid, more = {}) {
  return {
    username: '', productCode: uid.split('___')[0], productId: '', channelCode: '', productName: '龙之远征',
    channelName: 'App Store', questionType: 0, userRoleServer: '一区 烈焰', userRoleName: '傲天战神', uid,
    token: agent.token, serviceUid: agent.uid, isService: false, deviceId: 'A1B2', deviceName: 'iPhone 14', ...more,
  };
}

// The page as the main window prepares it: the agent (which starts the product list) and rights.
async function openCentre({ useOrder = '1' } = {}) {
  const browser = await openServedPage('actionCenter.html', server);
  await browser.call('loadSayTypeList', b64Json({ uid: agent.uid, token: agent.token }));
  await browser.call('setRightList', b64Json({ seeServiceManage: true, useOrder }));
  return browser;
}

const formOf = (page, uid) => page.locator(`#orderForms .order-form[data-uid="${uid}"]`);
const options = (form, cls) => form.locator(`.${cls} option`).evaluateAll((os) => os.map((o) => o.textContent));
// The job orders of a player filed since `since` (the seed has some of its own).
const jobOrders = (uid, since = 0) =>
  server.ctx.db.prepare('SELECT * FROM job_orders WHERE playerUid = ? AND id > ? ORDER BY id').all(uid, since);
const lastJobOrderId = () => server.ctx.db.prepare('SELECT COALESCE(MAX(id), 0) AS id FROM job_orders').get().id;

describe('action centre, player side', { timeout: 120000 }, () => {
  test('panels, the form and its categories from the service, the product list handed to the window', async () => {
    const browser = await openCentre();
    try {
      const { page } = browser;
      assert.deepEqual(browser.requests.filter((r) => r.path !== 'api/getSystemCast')
        .map((r) => [r.path, r.fields, r.timeoutMs]), [['api/getCompProduct',
        [['uid', agent.uid], ['token', agent.token], ['version', '2'], ['format', 'json']], 30000],
        ['api/getHSList', [['uid', agent.uid], ['token', agent.token], ['format', 'json']], 5000]]);
      const [report] = await browser.calls();
      assert.equal(report.name, 'updateProductList');
      assert.deepEqual(JSON.parse(unb64(report.args[0])).map((p) => [p.productCode, p.productName]),
                       [['dragon', '龙之远征'], ['stars', '星海物语']]);

      const a = PLAYERS.dragonIos;
      const b = PLAYERS.stars;
      await browser.call('createPlayer', b64Json(sessionData(a)));
      await browser.call('createPlayer', b64Json(sessionData(b, { userRoleServer: '', userRoleName: '', productName: '星海物语',
                                                                    channelName: '官网', deviceId: 'PC-1', deviceName: 'Windows PC' })));
      const visibleForms = () => page.$$eval('#orderForms .order-form', (fs) => fs.filter((f) => !f.hidden).map((f) => f.dataset.uid));
      const panels = async () => [await page.locator('#systemPanel').isVisible(), await page.locator('#playerPanel').isVisible()];
      assert.deepEqual(await panels(), [true, false]);
      await browser.call('selectPlayer', a, '0');
      assert.deepEqual([await panels(), await visibleForms()], [[false, true], [a]]);
      await browser.call('selectPlayer', '10003', '1');
      assert.deepEqual(await panels(), [true, false]);
      await browser.call('selectPlayer', b, '0');
      assert.deepEqual([await panels(), await visibleForms()], [[false, true], [b]]);
      assert.equal(await page.locator('#ordersEmpty').isVisible(), false);
      await browser.call('selectPlayer', 'dragon___ios___1', '0'); // no form: the tab says so
      assert.deepEqual([await visibleForms(), await page.locator('#ordersEmpty').textContent()], [[], '暂时没有工单']);
      assert.equal(await page.locator('#ordersEmpty').isVisible(), true);
      await browser.call('selectPlayer', 'system', '0');
      assert.deepEqual(await panels(), [true, false]);
      await browser.call('selectPlayer', b, '0');

      const form = formOf(page, b);
      const values = () => form.locator('.order-input').evaluateAll((els) => els.map((e) => e.value));
      // game, main, sub, server, role, channel, contact, device, follow-up, description
      assert.deepEqual(await values(), ['stars', '', '', '无法获取区服', '游客用户', '官网', '', 'PC-1 - Windows PC', '0', '']);
      assert.deepEqual(await form.locator('label').allTextContents(),
                       ['游戏', '大类', '子类', '区服', '角色', '渠道', '回访', '设备', '跟进', '概要描述', '图片记录']);
      assert.equal(await form.locator('.order-contact').getAttribute('placeholder'), '电话/QQ/Email');
      assert.equal(await form.locator('.order-device').evaluate((e) => e.readOnly), true);
      assert.deepEqual(await options(form, 'order-follow'), ['作为工单，无需后续跟进处理', '作为事件，需处理跟进并反馈']);
      assert.deepEqual(await options(form, 'order-product'), ['龙之远征', '星海物语']);
      assert.deepEqual(await options(form, 'order-main'), ['请选择', '充值问题', '游戏BUG']);

      // A main category brings its sub-categories; another game brings its main categories.
      browser.requests.length = 0;
      await form.locator('.order-main').selectOption({ label: '游戏BUG' });
      await page.waitForFunction(() => document.querySelectorAll('.order-form:not([hidden]) .order-sub option').length > 1);
      assert.deepEqual(await options(form, 'order-sub'), ['请选择', '任务无法完成']);
      assert.deepEqual(browser.requests, [{ path: 'api/getProblemTree', timeoutMs: 3000,
        fields: [['uid', agent.uid], ['token', agent.token], ['caid', '22'], ['format', 'json']] }]);
      await form.locator('.order-product').selectOption('dragon');
      assert.deepEqual(await options(form, 'order-main'), ['请选择', '充值问题', '账号问题', '游戏建议']);
      assert.deepEqual(await options(form, 'order-sub'), ['请选择']);
      // Without an answer the sub-categories stay "choose".
      browser.network = 'down';
      await form.locator('.order-main').selectOption({ label: '账号问题' });
      await page.waitForTimeout(200);
      assert.deepEqual(await options(form, 'order-sub'), ['请选择']);

      // The configuration link, and the job-order tab asked for by the window.
      await form.locator('.order-settings').click();
      assert.deepEqual(await browser.calls(), [{ name: 'openConfigPanel', args: [] }]);
      await page.locator('#actionTabs .action-tab', { hasText: '联系人' }).click();
      assert.equal(await form.isVisible(), false);
      await browser.call('selectPage', '.submitOrder');
      assert.equal(await form.isVisible(), true);
      assert.deepEqual(scriptErrors(browser), []);
    } finally {
      await browser.close();
    }
  });

  test('the product list is asked for again at once after a failure, six times at most, not after a refusal',
       async () => {
    const cases = [
      // network, attempts, reported to the window
      ['down', 6, false],
      [(() => { let n = 0; return () => ++n <= 2; })(), 3, true], // two failures, then the list
      ['refused', 1, false],
    ];
    for (const [network, attempts, reported] of cases) {
      const browser = await openServedPage('actionCenter.html', server);
      try {
        browser.network = network === 'refused' ? 'up' : network;
        // A token the service does not know: it refuses.
        const token = network === 'refused' ? 'not-the-token' : agent.token;
        await browser.call('loadSayTypeList', b64Json({ uid: agent.uid, token }));
        // The canned replies are asked for once the series has ended, the company notice after them.
        const products = browser.requests.filter((r) => r.path === 'api/getCompProduct');
        assert.equal(products.length, attempts, String(network));
        assert.ok(products.every((r) => r.timeoutMs === 30000));
        assert.deepEqual(browser.requests.slice(attempts).map((r) => r.path).filter((p) => p !== 'api/getSystemCast'),
                         ['api/getHSList'], String(network));
        const calls = await browser.calls();
        assert.deepEqual(calls.map((c) => c.name), reported ? ['updateProductList'] : [], String(network));
        assert.deepEqual(scriptErrors(browser), []);
      } finally {
        await browser.close();
      }
    }
  });

  test('saving a job order: the description is required; filed, refused and unanswered', async () => {
    const browser = await openCentre();
    try {
      const { page } = browser;
      const a = PLAYERS.dragonAndroid;
      await browser.call('createPlayer', b64Json(sessionData(a, { userRoleName: '小雨点', userRoleServer: '二区 寒霜',
                                                                    channelName: '官方安卓' })));
      await browser.call('selectPlayer', a, '0');
      await browser.calls();
      const form = formOf(page, a);
      const save = form.locator('.order-save');
      const since = lastJobOrderId();
      browser.requests.length = 0;

      // Blank is no description: the box is marked and nothing is sent.
      await form.locator('.order-description').fill('  ');
      await save.click();
      assert.equal(await form.locator('.order-description.is-invalid').count(), 1);
      assert.deepEqual(browser.requests, []);

      await form.locator('.order-description').fill('充值 648 未到账');
      assert.equal(await form.locator('.order-description.is-invalid').count(), 0);
      await form.locator('.order-main').selectOption({ label: '充值问题' });
      await page.waitForFunction(() => document.querySelectorAll('.order-form:not([hidden]) .order-sub option').length > 1);
      await form.locator('.order-sub').selectOption({ label: '重复扣款' });
      await form.locator('.order-contact').fill('QQ 12345');
      await form.locator('.order-follow').selectOption('1');
      // The same player handed over again keeps the form as the agent filled it.
      await browser.call('createPlayer', b64Json(sessionData(a, { userRoleName: '别的名字' })));
      assert.equal(await page.locator('#orderForms .order-form').count(), 1);
      assert.deepEqual([await form.locator('.order-description').inputValue(), await form.locator('.order-role').inputValue()],
                       ['充值 648 未到账', '小雨点']);
      await browser.call('getUserImage', b64Json({ uid: a, image: server.baseUrl + 'static/avatar/player1.png', urlonly: true }));
      await browser.call('getUserImage', b64Json({ uid: a, image: '<img class="userImage" src="file:///C:/x.png" truesrc="http://pics.test/2.png">' }));
      await browser.call('getUserImage', b64Json({ uid: a, image: 'javascript:alert(1)', urlonly: true }));
      browser.requests.length = 0;

      browser.hold();
      await save.click();
      assert.deepEqual([await save.textContent(), await save.isDisabled()], ['正在提交...', true]);
      await save.click({ force: true }); // a second press while the first is on its way files nothing more
      browser.release();
      await page.waitForFunction(() => document.querySelector('.order-form:not([hidden]) .order-save').textContent !== '正在提交...');
      assert.equal(await save.textContent(), '提交成功');
      assert.deepEqual(await browser.calls(), [{ name: 'submitOrderSuccess', args: [a] }]);
      const pictures = [server.baseUrl + 'static/avatar/player1.png', 'http://pics.test/2.png'];
      assert.deepEqual(browser.requests, [{ path: 'api/addWorkJob', timeoutMs: 10000, fields: [
        ['uid', agent.uid], ['token', agent.token], ['productCode', 'dragon'], ['channelName', '官方安卓'],
        ['serverName', '二区 寒霜'], ['gameRoleName', '小雨点'], ['questionType', '112'], ['concatType', 'QQ 12345'],
        ['questionDesc', '充值 648 未到账'], ['catPics', Buffer.from(JSON.stringify(pictures)).toString('base64')],
        ['format', 'json'], ['playerUid', a], ['needDeal', '1']] }]);
      const [filed] = jobOrders(a, since);
      assert.deepEqual([filed.questionType, filed.questionDesc, filed.needDeal, JSON.parse(filed.catPics)],
                       ['112', '充值 648 未到账', 1, pictures]);

      // Refused by the service: its message goes to the agent.
      await browser.call('createPlayer', b64Json(sessionData(PLAYERS.farm)));
      await browser.call('selectPlayer', PLAYERS.farm, '0');
      const other = formOf(page, PLAYERS.farm);
      await other.locator('.order-description').fill('问题');
      await other.locator('.order-save').click();
      await page.waitForFunction(() => document.querySelector('.order-form:not([hidden]) .order-save').textContent === '提交失败');
      // (A game the company does not have stays the form's choice, and the service refuses it.)
      assert.equal(await other.locator('.order-product').inputValue(), 'farm');
      assert.deepEqual(await browser.calls(), [{ name: 'showMessageSlots', args: ['游戏不存在'] }]);

      // No answer: the button is as before and may be pressed again.
      browser.network = 'down';
      await save.evaluate((b) => b.closest('form').removeAttribute('hidden'));
      await save.click();
      await page.waitForFunction((uid) => document.querySelector(`.order-form[data-uid="${uid}"] .order-save`).textContent === '保存为工单', a);
      assert.equal(await save.isDisabled(), false);
      assert.deepEqual(await browser.calls(), []);
      assert.equal(jobOrders(a, since).length, 1);
      assert.deepEqual(scriptErrors(browser), []);
    } finally {
      await browser.close();
    }
  });

  test('removal files the job order by the system when asked to; without job orders nothing can be entered',
       async () => {
    const browser = await openCentre();
    try {
      const { page } = browser;
      const a = PLAYERS.dragonIos;
      const b = PLAYERS.stars;
      await browser.call('createPlayer', b64Json(sessionData(a)));
      await browser.call('createPlayer', b64Json(sessionData(b)));
      await formOf(page, a).locator('.order-contact').evaluate((e) => { e.value = '13800000000'; });
      const since = lastJobOrderId();
      browser.requests.length = 0;
      await browser.calls();
      await browser.call('removePlayer', b, '0');
      await browser.call('removePlayer', a, '1');
      assert.equal(await page.locator('#orderForms .order-form').count(), 0);
      assert.deepEqual(browser.requests.map((r) => r.path), ['api/addWorkJob']);
      const [filed] = jobOrders(a, since);
      assert.deepEqual([filed.questionDesc, filed.concatType, filed.productCode], ['系统自动提交', '13800000000', 'dragon']);
      assert.deepEqual(jobOrders(b, since), []);
      assert.deepEqual(await browser.calls(), [{ name: 'submitOrderSuccess', args: [a] }]);

      await browser.call('setRightList', b64Json({ seeServiceManage: false, useOrder: '0' }));
      await browser.call('createPlayer', b64Json(sessionData(b)));
      await browser.call('selectPlayer', b, '0');
      const form = formOf(page, b);
      assert.deepEqual(await form.locator('.order-input').evaluateAll((els) => els.every((e) => e.disabled)), true);
      assert.equal(await form.locator('.order-bar').innerText(), '很抱歉，您当前套餐无法使用工单相关的功能');
      browser.requests.length = 0;
      await browser.call('removePlayer', b, '1');
      assert.deepEqual(browser.requests, []);
      assert.deepEqual(scriptErrors(browser), []);
    } finally {
      await browser.close();
    }
  });

  test('recent and tagged players: entries, double clicks, menus, notes', async () => {
    const browser = await openCentre();
    try {
      const { page } = browser;
      await browser.call('loadFriendList', JSON.stringify([
        { uid: '10003', nickName: '小波', friendType: '1', avatarUrl: '', productCode: '', createTime: '2026-12-14 09:05:00' },
        { uid: PLAYERS.dragonIos, nickName: '傲天战神', friendType: '0', productCode: 'dragon', createTime: '2026-12-13 18:30:12' },
      ]));
      await browser.call('createPlayer', b64Json(sessionData(PLAYERS.dragonIos))); // already in the list
      await browser.call('createPlayer', b64Json(sessionData(PLAYERS.stars, { userRoleName: 'Star Walker' })));
      await browser.call('selectPlayer', PLAYERS.stars, '0');
      await page.locator('#actionTabs .action-tab', { hasText: '联系人' }).click();
      const rows = (list) => page.$$eval(`#${list} .contact-entry`, (ls) => ls.map((l) => [
        l.dataset.uid, l.querySelector('.contact-name').textContent, l.querySelector('.contact-time').textContent]));
      const recent = await rows('recentList');
      assert.deepEqual(recent.slice(1), [['10003', '小波', '12-14 09:05'], [PLAYERS.dragonIos, '傲天战神', '12-13 18:30']]);
      assert.deepEqual(recent[0].slice(0, 2), [PLAYERS.stars, 'Star Walker']);
      assert.match(recent[0][2], /^\d\d-\d\d \d\d:\d\d$/);
      await browser.calls();

      const line = (list, uid) => page.locator(`#${list} .contact-entry[data-uid="${uid}"]`);
      await line('recentList', '10003').dblclick();
      await line('recentList', PLAYERS.dragonIos).dblclick();
      assert.deepEqual(await browser.calls(), [
        { name: 'imCreateService', args: [JSON.stringify({ uid: '10003', username: '', nickName: '小波', avatarUrl: '' })] },
        { name: 'localGetPlayer', args: [PLAYERS.dragonIos] },
      ]);

      // The tagged list comes from the service when it is first shown.
      browser.requests.length = 0;
      await page.locator('#contactTabs .contact-tab', { hasText: '标记的用户' }).click();
      await browser.waitForCalls(1);
      assert.deepEqual(browser.requests, [{ path: 'api/loadMyTagPlayer', timeoutMs: 3000,
        fields: [['uid', agent.uid], ['token', agent.token], ['format', 'json']] }]);
      assert.deepEqual(await browser.calls(), [{ name: 'updateTagPlayerList', args: [JSON.stringify([PLAYERS.dragonIos])] }]);
      const tagged = line('taggedList', PLAYERS.dragonIos);
      // product, role, note, time of tagging without the year
      const texts = await tagged.locator('span').evaluateAll((ss) => ss.filter((s) => !s.children.length).map((s) => s.textContent));
      assert.deepEqual(texts.slice(0, 3), ['龙之远征', '傲天战神', '(月卡补发-傲天)']);
      assert.match(texts[3], /^\d\d-\d\d \d\d:\d\d$/);
      assert.equal(await tagged.locator('.contact-picture img').getAttribute('data-address'),
                   server.baseUrl + 'static/product/dragon.png');
      await browser.call('changeNoteName', agent.uid, agent.token, PLAYERS.dragonIos, '新备注');
      assert.equal(await tagged.locator('.contact-note').textContent(), '(新备注)');

      const menu = async (list, uid) => {
        await page.keyboard.press('Escape');
        await line(list, uid).click({ button: 'right' });
        return page.$$eval('.tv-menu .tv-menu-item', (is) => is.map((i) => [i.textContent, i.classList.contains('is-disabled')]));
      };
      assert.deepEqual(await menu('taggedList', PLAYERS.dragonIos),
                       [['查看资料', false], ['修改备注', false], ['解除标记', false]]);
      await page.locator('.tv-menu .tv-menu-item', { hasText: '修改备注' }).click();
      await menu('taggedList', PLAYERS.dragonIos);
      await page.locator('.tv-menu .tv-menu-item', { hasText: '解除标记' }).click();
      await page.locator('#contactTabs .contact-tab', { hasText: '最近接待列表' }).click();
      assert.deepEqual(await menu('recentList', '10003'), [['查看资料', false], ['修改备注', false], ['标记此用户', true]]);
      await page.locator('.tv-menu .tv-menu-item', { hasText: '标记此用户' }).click(); // disabled: nothing
      assert.deepEqual(await menu('recentList', PLAYERS.stars), [['查看资料', false], ['修改备注', false], ['标记此用户', false]]);
      await page.locator('.tv-menu .tv-menu-item', { hasText: '标记此用户' }).click();
      await menu('recentList', PLAYERS.stars);
      await page.locator('.tv-menu .tv-menu-item', { hasText: '查看资料' }).click();
      assert.deepEqual(await browser.calls(), [
        { name: 'changePlayerNote', args: [`${PLAYERS.dragonIos}|@|新备注`] },
        { name: 'tagPlayer', args: [PLAYERS.dragonIos, '0'] },
        { name: 'tagPlayer', args: [PLAYERS.stars, '1'] },
        { name: 'openPlayerDetail', args: [''] },
      ]);

      // A reload the service asks for that cannot be answered counts as an empty list.
      browser.network = 'down';
      await browser.call('reloadTagPlayer', '');
      assert.deepEqual(await browser.calls(), [{ name: 'updateTagPlayerList', args: ['[]'] }]);
      await page.locator('#contactTabs .contact-tab', { hasText: '标记的用户' }).click();
      assert.equal(await page.locator('#taggedEmpty').textContent(), '您没有标记任何用户');
      assert.equal(await page.locator('#taggedEmpty').isVisible(), true);
      assert.equal(await page.locator('#taggedList .contact-entry').count(), 0);
      assert.deepEqual(scriptErrors(browser), []);
    } finally {
      await browser.close();
    }
  });
});
