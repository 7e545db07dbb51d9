// Texts from outside in the session list and the action centre: role names, notes, colleague
// names, product and category names and level names that carry markup are shown as the text they
// are, and picture addresses that are not web addresses get the default picture. Nothing of them
// runs.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import {
  startTestServer, loginAs, ACCOUNTS, openServedPage, scriptErrors, playerData, b64Json,
} from './support/servedPages.mjs';

const HOSTILE = [
  '<script>window.__ran = (window.__ran || 0) + 1</script>',
  '<img src=x onerror="window.__ran = (window.__ran || 0) + 1">',
  'javascript:window.__ran = (window.__ran || 0) + 1',
  '" onmouseover="window.__ran = (window.__ran || 0) + 1" x="',
];
const BAD_PICTURES = [
  'javascript:window.__ran = 1',
  'data:image/svg+xml,<svg xmlns="http://www.w3.org/2000/svg" onload="window.__ran=1"/>',
  '" onerror="window.__ran=1',
  '/static/avatar/alice.png',
];

let server;
let agent;
before(async () => {
  server = await startTestServer();
  agent = await loginAs(server, ACCOUNTS.alice);
  // Products, categories, players, tags and notes of the agent's company whose names are markup.
  const db = server.ctx.db;
  HOSTILE.forEach((text, i) => {
    const id = 900 + i;
    db.prepare('INSERT INTO products (id, companyId, productCode, productName, icon, grayIcon) VALUES (?, ?, ?, ?, ?, ?)')
      .run(id, ACCOUNTS.alice.companyId, `evil${i}`, text, BAD_PICTURES[i], BAD_PICTURES[i]);
    db.prepare('INSERT INTO problem_categories (id, productId, parentId, name) VALUES (?, ?, NULL, ?)').run(9000 + i, id, text);
    db.prepare('INSERT INTO problem_categories (id, productId, parentId, name) VALUES (?, ?, ?, ?)')
      .run(90000 + i, id, 9000 + i, text);
    const uid = `evil${i}___c___${i}`;
    db.prepare('INSERT INTO players (uid, productCode, channelCode, userId, userRoleName, vipLevelName) VALUES (?, ?, ?, ?, ?, ?)')
      .run(uid, `evil${i}`, 'c', String(i), text, text);
    db.prepare('INSERT INTO tags (agentUid, playerUid, time) VALUES (?, ?, ?)').run(agent.uid, uid, 1765700600 + i);
    db.prepare('INSERT INTO notes (agentUid, playerUid, noteName, time) VALUES (?, ?, ?, ?)').run(agent.uid, uid, text, 1765700600);
  });
});
after(async () => { await server?.close(); });

// Hovers and right-clicks every entry, then reports what would show that markup got in.
async function probe(page, selector) {
  const count = await page.locator(selector).count();
  for (let i = 0; i < count; i++) {
    await page.keyboard.press('Escape');
    await page.locator(selector).nth(i).hover();
    await page.locator(selector).nth(i).click({ button: 'right' });
  }
  await page.keyboard.press('Escape');
  await page.waitForTimeout(200);
  return page.evaluate(() => ({
    ran: window.__ran ?? 0,
    handlers: [...document.querySelectorAll('*')].filter((el) => [...el.attributes].some((a) => /^on/i.test(a.name))).length,
    scripts: [...document.scripts].filter((s) => !s.src).length,
    text: document.body.innerText,
    titles: [...document.querySelectorAll('[title]')].map((el) => el.title),
    values: [...document.querySelectorAll('input, textarea, option')].map((el) => (el.tagName === 'OPTION' ? el.textContent : el.value)),
    pictures: [...document.querySelectorAll('img')].map((img) => img.dataset.address || img.getAttribute('src')),
  }));
}

const SAFE_PICTURE = /^(\/qrc\/Icon\/Resources\/icon\/[\w@.]+|http:\/\/127\.0\.0\.1:\d+\/[\w/.]+)$/;

test('session list: markup in role names, notes, colleague names, marks and pictures stays text', { timeout: 120000 },
     async () => {
  const browser = await openServedPage('userList.html', server);
  try {
    const { page } = browser;
    await browser.call('setUserData', agent.uid, agent.token);
    for (const [i, text] of HOSTILE.entries()) {
      await browser.call('createPlayer', b64Json(playerData(`evil${i}___c___${i}`, {
        userRoleName: text, noteName: text, deviceOs: text, isVip: true, vipLevelName: text, iconUrl: BAD_PICTURES[i] })));
      await browser.call('createService', b64Json({ userRoleName: text, uid: `2000${i}`, avatarUrl: BAD_PICTURES[i], isService: true }));
      await browser.call('changeNoteName', agent.uid, agent.token, `evil${i}___c___${i}`, text);
    }
    await browser.call('setProductList', b64Json(HOSTILE.map((text, i) => ({ productCode: `evil${i}`, productName: text,
                                                                            icon: BAD_PICTURES[i], grayIcon: BAD_PICTURES[i] }))));
    await page.fill('#search', HOSTILE[3]);
    await page.fill('#search', '');
    const seen = await probe(page, '#entries .user-entry');
    assert.deepEqual([seen.ran, seen.handlers, seen.scripts], [0, 0, 1]); // the page's own ICON_BASE line
    for (const text of HOSTILE) {
      assert.ok(seen.text.includes(text) && seen.text.includes(`(${text})`), text);
      assert.ok(seen.titles.includes(text), text);
    }
    for (const address of seen.pictures) assert.match(address, SAFE_PICTURE);
    assert.deepEqual(scriptErrors(browser), []);
  } finally {
    await browser.close();
  }
});

test('action centre: markup in product, category, role, colleague and tagged names stays text', { timeout: 120000 },
     async () => {
  const browser = await openServedPage('actionCenter.html', server);
  try {
    const { page } = browser;
    await browser.call('loadSayTypeList', b64Json({ uid: agent.uid, token: agent.token }));
    await browser.call('setRightList', b64Json({ seeServiceManage: true, useOrder: '1' }));
    await browser.call('loadFriendList', JSON.stringify(HOSTILE.map((text, i) => ({
      uid: `3000${i}`, nickName: text, avatarUrl: BAD_PICTURES[i], productCode: '', createTime: text }))));
    for (const [i, text] of HOSTILE.entries()) {
      const uid = `evil${i}___c___${i}`;
      await browser.call('createPlayer', b64Json({ uid, productCode: `evil${i}`, productName: text, channelName: text,
        userRoleServer: text, userRoleName: text, deviceId: text, deviceName: text, token: agent.token, serviceUid: agent.uid }));
      await browser.call('selectPlayer', uid, '0');
      const form = page.locator(`.order-form[data-uid="${uid}"]`);
      await form.locator('.order-main').selectOption({ index: 1 });
      await page.waitForFunction((u) => document.querySelectorAll(`.order-form[data-uid="${u}"] .order-sub option`).length > 1, uid);
      await browser.call('getUserImage', b64Json({ uid, image: `<img src="x" truesrc="${BAD_PICTURES[i]}" onerror="window.__ran=1">` }));
      await browser.call('setConcat', uid, text);
    }
    await page.locator('#actionTabs .action-tab', { hasText: '联系人' }).click();
    const recent = await probe(page, '#recentList .contact-entry');
    await page.locator('#contactTabs .contact-tab', { hasText: '标记的用户' }).click();
    await page.waitForFunction(() => document.querySelectorAll('#taggedList .contact-entry').length > 0);
    const tagged = await probe(page, '#taggedList .contact-entry');
    await browser.call('changeNoteName', agent.uid, agent.token, 'evil0___c___0', HOSTILE[1]);
    const seen = await probe(page, '#taggedList .contact-entry');
    assert.deepEqual([seen.ran, seen.handlers, seen.scripts], [0, 0, 1]);
    for (const text of HOSTILE) {
      assert.ok(recent.text.includes(text), `recent: ${text}`);
      assert.ok(tagged.text.includes(`(${text})`), `tagged: ${text}`);
      // product, main and sub-category, server, role, channel, contact, device
      assert.ok(seen.values.filter((v) => v.includes(text)).length >= 8, `form: ${text}`);
    }
    // Pictures from the chat that are not web addresses are not added.
    assert.equal(await page.locator('.order-picture').count(), 0);
    for (const address of seen.pictures) assert.match(address, SAFE_PICTURE);
    assert.deepEqual(scriptErrors(browser), []);
  } finally {
    await browser.close();
  }
});
