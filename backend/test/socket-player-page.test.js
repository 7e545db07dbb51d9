'use strict';
// The player simulator page in a real browser against a real service: a person joins, chats with a
// scripted agent, gets a recall, a rating request and a form; agent HTML never runs in the page.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { chromium } = require('playwright-core');
const { startTestServer, loginAs, QUIET_MS } = require('./helpers/server');
const { ACCOUNTS, COMPANY, PLAYERS, seededPlayer } = require('./helpers/seed');
const { messageKey, SEND_TIME } = require('./helpers/agentLines');
const { ScriptedAgent } = require('../support/scriptedAgent');

const key = (n) => messageKey(n, 'e');

test('a person chats through the player page as a new or a seeded player; agent HTML is shown, never run', async (t) => {
  const server = await startTestServer();
  const url = `http://127.0.0.1:${server.socketPort}`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tarvo-player-page-'));
  const browser = await chromium.launchPersistentContext(profile, {
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update'],
  });
  const agent = await ScriptedAgent.connect(url, await loginAs(server, ACCOUNTS.alice));
  t.after(async () => {
    agent.close();
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
    await server.close();
  });
  const page = browser.pages()[0] || (await browser.newPage());
  const pageErrors = [];
  page.on('pageerror', (e) => pageErrors.push(e.message));
  page.on('dialog', (d) => { pageErrors.push(`dialog: ${d.message()}`); d.dismiss(); });

  await page.goto(`${url}/player/`);
  await page.selectOption('#product', 'dragon');
  await page.fill('#channel', 'web');
  await page.fill('#playerId', 'browser1');
  await page.fill('#roleName', '网页玩家');
  await page.click('#joinForm button[type=submit]');
  await page.waitForSelector('#chat:not([hidden])');
  const playerUid = 'dragon___web___browser1';

  agent.emit('SServiceChangeStatus', { serviceUid: agent.identity.uid, serviceStatus: '1', message: '' });
  await agent.inbox.next('CServiceNeedGetUser');
  agent.emit('SServiceGetUser', { playerUid: '' });
  assert.equal((await agent.nextJson('CServiceGetUser')).userRoleName, '网页玩家');

  await page.fill('#text', '我的充值没到账 <b>急</b>');
  await page.press('#text', 'Enter');
  assert.equal((await agent.nextJson('CServiceGetPlayerMessage')).message, '我的充值没到账 &lt;b&gt;急&lt;/b&gt;');
  await page.waitForSelector('.line.mine .state:text("已送达")');

  const hostile = '<b>您好</b>[s:2]<img src=x onerror="window.__ran=1"><script>window.__ran=2</script>'
    + '<a href="javascript:window.__ran=3">点我</a><div onclick="window.__ran=4" style="position:fixed">区域</div>'
    + '<iframe src="javascript:parent.__ran=5"></iframe>';
  agent.emit('SServiceMessage', { messageType: '1', sendTime: SEND_TIME, toUid: playerUid, message: hostile, md5Key: key(1), showType: '1' });
  assert.equal((await agent.nextJson('CServiceMessageRec')).status, 'online');
  const agentLine = page.locator('.line.agent .body').last();
  await agentLine.waitFor();
  await page.click('.line.agent .body >> text=区域');
  // Handlers would have run by now; there is no event to wait for when nothing runs.
  await page.waitForTimeout(QUIET_MS);
  assert.equal(await page.evaluate(() => window.__ran), undefined);
  assert.equal(await agentLine.locator('b').textContent(), '您好');
  assert.equal(await agentLine.locator('[onerror], [onclick], [style], script, iframe, a').count(), 0);
  assert.match(await agentLine.textContent(), /\[s:2\]|点我/);

  // A workstation's picture: the placeholder as its source and the uploaded address deferred. The
  // player sees the uploaded picture; a deferred address that is no picture address is not followed.
  const placeholder = `${server.baseUrl}static/im_image/imageClick.png`;
  const uploaded = `${server.baseUrl}static/avatar/alice.png`;
  const sentPicture = (deferred) => `<img class="openImage" onload="javascript:imageLoad(this)" style="max-width:100%;" `
    + `src="${placeholder}" truesrc="${deferred}">`;
  agent.emit('SServiceMessage', { messageType: '2', sendTime: SEND_TIME, toUid: playerUid, message: sentPicture(uploaded), md5Key: key(2), showType: '1' });
  agent.emit('SServiceMessage', { messageType: '2', sendTime: SEND_TIME, toUid: playerUid, message: sentPicture('javascript:window.__ran=6'), md5Key: key(3), showType: '1' });
  await page.waitForFunction((n) => document.querySelectorAll('.line.agent .body img.picture').length >= n, 2);
  const pictures = await page.$$eval('.line.agent .body img.picture', (all) => all.slice(-2).map((i) => i.getAttribute('src')));
  assert.deepEqual(pictures, [uploaded, placeholder]);
  await page.waitForFunction(() => { const i = document.querySelectorAll('.line.agent .body img.picture'); return i[i.length - 2].naturalWidth > 0; });

  agent.emit('SServiceCallbackMessage', { messageKey: key(1), playerUid });
  await page.waitForSelector('.line.recalled:has-text("客服撤回了一条消息")');

  agent.emit('SServiceWantScore', { playerUid });
  await page.click('.rate-card button:text-is("★★★★★")');
  assert.equal((await agent.nextJson('CServiceGetPlayerMessage', (m) => m.showType === 3)).message, '5');

  const form = server.ctx.db.prepare("SELECT id FROM forms WHERE companyId = ? AND html LIKE '%name=''order''%'").get(COMPANY.stars);
  agent.emit('SSendForm', { playerUid, formId: String(form.id), formName: 'x' });
  await page.fill('.form-card input[name=order]', 'DR202512140002');
  await page.click('.form-card button');
  assert.match((await agent.nextJson('CServiceGetPlayerMessage', (m) => m.showType === 5)).message, /DR202512140002/);

  // A seeded player is played with the key the demo hands out; without it the page says why not.
  const seeded = seededPlayer(PLAYERS.dragonIos);
  const second = await browser.newPage();
  second.on('pageerror', (e) => pageErrors.push(e.message));
  await second.goto(`${url}/player/`);
  await second.selectOption('#product', seeded.productCode);
  await second.fill('#channel', seeded.channelCode);
  await second.fill('#playerId', seeded.playerId);
  await second.click('#joinForm button[type=submit]');
  await second.waitForSelector('#joinError:not([hidden]):has-text("玩家密钥")');
  await second.fill('#playerKey', seeded.playerKey);
  await second.click('#joinForm button[type=submit]');
  await second.waitForSelector('#chat:not([hidden])');
  await second.waitForSelector('#lines .line');

  // A new player past a limit of the service is told why in the page's words.
  server.ctx.settings.playerLimits.unknownWaitingPerProduct = 0;
  const third = await browser.newPage();
  third.on('pageerror', (e) => pageErrors.push(e.message));
  await third.goto(`${url}/player/`);
  await third.selectOption('#product', 'dragon');
  await third.fill('#channel', 'web');
  await third.fill('#playerId', 'browser2');
  await third.click('#joinForm button[type=submit]');
  await third.waitForSelector('#joinError:not([hidden]):has-text("排队人数已满, 请稍后再试")');
  assert.deepEqual(pageErrors, []);
});
