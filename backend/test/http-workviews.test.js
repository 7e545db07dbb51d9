'use strict';
// The work views run in a real browser with a stand-in for the workstation's bridge object.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const { startTestServer, loginAs } = require('./helpers/server');
const { ACCOUNTS, PLAYERS } = require('./helpers/seed');

const CHROMIUM = '/usr/bin/chromium';
let playwright = null;
try { playwright = require('playwright-core'); } catch { /* reported as a skip below */ }
const skip = !playwright || !fs.existsSync(CHROMIUM) ? 'needs playwright-core and Debian chromium' : false;

test('work views load on beginLoadData, report to the workstation and open a player', { skip }, async (t) => {
  const srv = await startTestServer();
  const browser = await playwright.chromium.launch({ executablePath: CHROMIUM, args: ['--no-sandbox'] });
  t.after(async () => { await browser.close(); await srv.close(); });
  const alice = await loginAs(srv, ACCOUNTS.alice);
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.addInitScript(() => {
    window.bridgeCalls = [];
    window.mainWindowObject = {
      showWaitStatus: (s) => window.bridgeCalls.push(['showWaitStatus', s]),
      concatPlayFromGongdan: (uid) => window.bridgeCalls.push(['concatPlayFromGongdan', uid]),
    };
  });
  const views = [
    ['serviceGongdan', '月卡充值后未到账'],
    ['serviceCheck', '回复及时，用语规范'],
    ['serviceData', '累计完成'],
  ];
  for (const [view, shown] of views) {
    await page.goto(`${srv.baseUrl}portal/client/${view}?platform=1&uid=${alice.uid}&token=${alice.token}`);
    await page.evaluate(() => window.beginLoadData());
    assert.deepEqual(await page.evaluate(() => window.bridgeCalls), [['showWaitStatus', '1'], ['showWaitStatus', '0']], view);
    assert.ok((await page.textContent('main')).includes(shown), view);
  }
  await page.goto(`${srv.baseUrl}portal/client/serviceGongdan?platform=1&uid=${alice.uid}&token=${alice.token}`);
  await page.evaluate(() => window.beginLoadData());
  await page.locator('tr', { hasText: '月卡充值后未到账' }).locator('text=联系玩家').click();
  assert.deepEqual((await page.evaluate(() => window.bridgeCalls)).pop(), ['concatPlayFromGongdan', PLAYERS.dragonIos]);
  assert.deepEqual(errors, []);
});
