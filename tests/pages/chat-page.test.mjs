// The chat page as it ships, with a fake main window and a fake service: recognised numbers and
// addresses, notices, delivery marks, history paging, the waiting notice, the recall entry and
// markup from outside that must not run.
import { test, before, after, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { openPage } from './support/browser.mjs';
import { fakeChannel, openChannel, takeCalls } from './support/bridge.mjs';

const PLAYER = 'dragon___ios___90001';
const AGENT = '10002';
const b64 = (text) => Buffer.from(text, 'utf8').toString('base64');
const b64Json = (value) => b64(JSON.stringify(value));
const now = () => Math.floor(Date.now() / 1000);

// The service behind service.post: each path answers with what `answers[path]` gives (or resolves
// to) for the fields, or fails when there is none or it rejects. Every request is kept.
let answers = {};
let requests = [];
async function post(path, fields, timeoutMs) {
  requests.push({ path, fields, timeoutMs });
  const answer = answers[path];
  if (!answer) throw new Error('network unreachable');
  return { ok: true, text: JSON.stringify(await answer(Object.fromEntries(fields))) };
}

let browser;
let page;
const call = (name, ...args) => page.evaluate(([n, a]) => window[n](...a), [name, args]);

before(async () => {
  browser = await openPage({ file: 'sayBox.html', init: fakeChannel('sayBox.html', { post: '__post' }), expose: { __post: post } });
  page = browser.page;
  await openChannel(page);
  await call('setUserData', AGENT, 'token', '');
});
after(async () => { await browser?.close(); });
beforeEach(async () => {
  answers = {};
  requests = [];
  // A fresh page state for every test: panes of earlier tests are removed.
  await page.evaluate(() => [...panes.keys()].filter((u) => u !== 'system').forEach((u) => removePlayer(u)));
  await call('setWaringTime', '0');
  await takeCalls(page);
});

const history = (n, first = 1000) => Array.from({ length: n }, (_, i) => ({
  id: first + i, showType: 1, sendUid: PLAYER, message: `第${first + i}条`, time: now() - 3600 + i, backTime: 0, messageKey: '' }));

// A player pane whose history is already there (handed over with the session).
async function playerWithHistory(uid, list = history(1)) {
  await call('createPlayer', b64Json({ uid, userOnline: false, messageList: b64Json(list) }));
  await call('selectPlayer', uid, '0');
}

const paneHtml = (uid) => page.evaluate((u) => paneOf(u).innerHTML, uid);

test('recognisers: phone numbers, order numbers and e-mail addresses become links', async () => {
  await playerWithHistory(PLAYER);
  const cases = [
    ['a word, a blank and a mobile number', '我的号码 13812345678', [['1', '13812345678']]],
    ['a letter right before the number', 'tel13812345678', [['1', '13812345678']]],
    ['a digit right before the number', '013812345678', []],
    ['an order number', '订单98720151234567890123456783', [['2', '98720151234567890123456783']]],
    ['an e-mail address', '邮箱 wang.li@example.com 谢谢', [['3', 'wang.li@example.com']]],
    ['a text with a picture', '<img src="x.png"> 13812345678', []],
  ];
  for (const [name, message, expected] of cases) {
    await call('pushMessage', b64Json({ uid: PLAYER, showType: 1, message, productCode: 'dragon', sendTime: now() }));
    const links = await page.evaluate((u) => [...paneOf(u).querySelectorAll('.say-line:last-child .say-link')]
      .map((a) => [a.dataset.type, a.dataset.value]), PLAYER);
    assert.deepEqual(links, expected, name);
  }
  await page.evaluate((u) => paneOf(u).querySelector('.say-lines').lastElementChild.remove(), PLAYER);
  await page.locator('.say-link').last().click();
  assert.deepEqual((await takeCalls(page)).filter((c) => c.name === 'showTipTag').map((c) => c.args),
                   [['3', 'wang.li@example.com']]);
  // An own line with a face is drawn in the plain white style; a plain one is not.
  await call('sendMessage', b64Json({ toUid: PLAYER, md5Key: 'k-face', sendTime: now(), message: b64('好的[s:3]') }));
  await call('sendMessage', b64Json({ toUid: PLAYER, md5Key: 'k-text', sendTime: now(), message: b64('好的\n马上') }));
  assert.deepEqual(await page.evaluate(() => ['k-face', 'k-text'].map((k) => {
    const bubble = document.getElementById('userKey_' + k).querySelector('.say-bubble');
    return [bubble.classList.contains('is-plain'), bubble.querySelectorAll('img.say-face, br').length];
  })), [[true, 1], [false, 1]]);
});

// The engine refuses the page the local file of a picture the agent sent: the own line shows the
// picture's inline data, which never stays as a deferred address.
test('an own picture sent from here shows its inline data instead of its local file', async () => {
  await playerWithHistory(PLAYER);
  const data = 'data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==';
  const tag = (src, truesrc) => `<img class="openImage" onload="javascript:imageLoad(this)" style="max-width:100%;" src="${src}" truesrc="${truesrc}">`;
  await call('sendMessage', b64Json({ type: '2', toUid: PLAYER, md5Key: 'k-pic', sendTime: now(),
    message: b64('看图' + tag('file:\\\\\\tmp/Data/UserFiles/1.jpg', data)) }));
  const shown = await page.evaluate(() => [...document.getElementById('userKey_k-pic').querySelectorAll('.say-bubble img')]
    .map((img) => [img.getAttribute('src'), img.getAttribute('truesrc')]));
  assert.deepEqual(shown, [[data, '']]);
  const text = await page.evaluate(() => document.getElementById('userKey_k-pic').querySelector('.say-bubble').textContent);
  assert.equal(text, '看图');
});

test('a notice shows the first polite "您" as "玩家", later ones stay', async () => {
  await playerWithHistory(PLAYER);
  await call('pushMessage', b64Json({ uid: PLAYER, showType: 2, message: '您好，您的问题已记录，感谢您', productCode: 'dragon' }));
  const text = await page.evaluate((u) => paneOf(u).querySelector('.say-lines').lastElementChild.textContent, PLAYER);
  assert.equal(text, '玩家好，您的问题已记录，感谢您');
});

test('delivery marks: waiting until the receipt, then delivered, noted or failed', async () => {
  await playerWithHistory(PLAYER);
  await call('createService', b64Json({ uid: '10003' }));
  for (const key of ['k1', 'k2', 'k3']) {
    await call('sendMessage', b64Json({ toUid: PLAYER, md5Key: key, sendTime: now(), message: b64('在的') }));
  }
  await call('sendMessage', b64Json({ toUid: '10003', md5Key: 'kc', sendTime: now(), message: b64('同事你好') }));
  const mark = (key) => page.evaluate((k) => {
    const el = document.getElementById('messageStatus' + k);
    return el ? [el.className, el.title] : null;
  }, key);
  assert.equal(await mark('kc'), null);
  assert.match((await mark('k1'))[0], /is-waiting/);
  const recTime = 1765700000;
  await call('messageBack', JSON.stringify({ messageKey: 'k1', recTime, status: 'online', playerUid: PLAYER }));
  await call('messageBack', JSON.stringify({ messageKey: 'k2', recTime, status: 'offline', playerUid: PLAYER }));
  for (let i = 0; i < 2; i++) {
    await call('messageBack', JSON.stringify({ messageKey: 'k3', recTime, status: 'playerEnd', playerUid: PLAYER }));
  }
  assert.deepEqual(await mark('k1'), ['say-status is-online', '已在线送达']);
  assert.deepEqual(await mark('k2'), ['say-status is-offline', '作为留言发给玩家']);
  assert.deepEqual(await mark('k3'), ['say-status is-failed', '发送失败']);
  const label = await page.evaluate(() => [document.getElementById('messageTimek1').textContent,
                                           document.getElementById('messageTimek1').title]);
  const local = await page.evaluate((t) => [getLocalTime(t), getLocalTime(t, true)], recTime);
  assert.deepEqual(label, local);
  // One "ended" notice however often the receipt comes, and its link takes the player back.
  assert.equal(await page.locator('.say-notice.is-ended').count(), 1);
  assert.match(await page.locator('.say-notice.is-ended').textContent(), /^此玩家已主动结束对话其消息将不会转发至客服，重新将其接入对话$/);
  await page.locator('.say-back').click();
  const calls = (await takeCalls(page)).map((c) => [c.name, ...c.args]);
  assert.deepEqual(calls, [['playOnline', PLAYER], ['playOffline', PLAYER], ['getPlayer', PLAYER]]);
});

test('history: the "加载历史记录" link after a page of exactly 10 or 50 entries, and paging back', async () => {
  for (const [n, link] of [[49, false], [50, true], [10, true], [0, false]]) {
    const uid = `dragon___ios___${n}`;
    answers['api/loadMorePlayerChat'] = () => ({ result: true, data: { list: history(n).map((e) => ({ ...e, sendUid: uid })) } });
    await call('selectPlayer', uid, '0');
    await page.waitForFunction((u) => !paneOf(u).querySelector('.say-loading'), uid);
    assert.equal(await page.evaluate((u) => paneOf(u).querySelectorAll('.say-line').length, uid), n);
    assert.equal(await page.evaluate((u) => !!paneOf(u).querySelector('.say-older'), uid), link, `${n} entries`);
  }
  assert.deepEqual(requests[0], { path: 'api/loadMorePlayerChat', timeoutMs: 10000, fields: [['uid', AGENT], ['token', 'token'],
    ['page', '1'], ['lastId', '0'], ['playerUid', 'dragon___ios___49'], ['format', 'json']] });

  // The next page asks from the oldest entry shown and goes above it; an empty page ends the link.
  const uid = 'dragon___ios___10';
  requests = [];
  await call('selectPlayer', uid, '0');
  answers['api/loadMorePlayerChat'] = () => ({ result: true, data: { list: history(10, 500).map((e) => ({ ...e, sendUid: uid })) } });
  await page.locator('.say-pane:not([hidden]) .say-older').click();
  await page.waitForFunction((u) => paneOf(u).querySelectorAll('.say-line').length === 20, uid);
  assert.deepEqual(requests.map((r) => [r.fields, r.timeoutMs]), [[[['uid', AGENT], ['token', 'token'], ['page', '2'],
    ['playerUid', uid], ['lastId', '1000'], ['format', 'json']], 10000]]);
  assert.equal(await page.evaluate((u) => paneOf(u).querySelector('.say-lines .say-bubble').textContent, uid), '第500条');
  answers['api/loadMorePlayerChat'] = () => ({ result: true, data: { list: [] } });
  await page.locator('.say-pane:not([hidden]) .say-older').click();
  await page.waitForFunction((u) => !paneOf(u).querySelector('.say-older, .say-fetching'), uid);
  assert.equal(requests[1].fields.find(([k]) => k === 'lastId')[1], '500');

  // A failed first fetch keeps the loading mark and offers the message centre.
  delete answers['api/loadMorePlayerChat'];
  await call('selectPlayer', 'dragon___ios___77', '0');
  await page.waitForFunction(() => !!paneOf('dragon___ios___77').querySelector('.say-centre'));
  assert.equal(await page.evaluate(() => !!paneOf('dragon___ios___77').querySelector('.say-loading')), true);
});

test('a stalled first history page: the player\'s lines still show, and the next line asks again', async () => {
  const uid = 'dragon___ios___31';
  const texts = () => page.evaluate((u) => [...paneOf(u).querySelectorAll('.say-line .say-bubble')]
    .map((b) => b.textContent), uid);
  const waiting = () => page.evaluate((u) => hasLoadingMark(paneOf(u)), uid);
  const line = (id, message) => b64Json({ id, uid, showType: 1, message, productCode: 'dragon', sendTime: now() });
  // The host gives up on the request when its time-out passes; until then it stays open.
  let timedOut;
  let asked;
  const askedOnce = new Promise((resolve) => { asked = resolve; });
  answers['api/loadMorePlayerChat'] = () => {
    asked();
    return new Promise((resolve, reject) => { timedOut = reject; });
  };
  await call('selectPlayer', uid, '0');
  await askedOnce;
  assert.deepEqual(requests.map((r) => [r.path, r.timeoutMs]), [['api/loadMorePlayerChat', 10000]]);

  // Lines written meanwhile show at once; the pending request is not asked a second time.
  await call('pushMessage', line(900, '还在吗'));
  await call('pushMessage', line(901, '有人吗'));
  assert.deepEqual(await texts(), ['还在吗', '有人吗']);
  assert.equal(await waiting(), true);
  assert.equal(requests.length, 1);

  timedOut(new Error('timed out'));
  await page.waitForFunction((u) => !!paneOf(u).querySelector('.say-centre'), uid);
  assert.equal(await waiting(), true);
  // The next line asks again; the history leaves out the lines already shown.
  answers['api/loadMorePlayerChat'] = () => ({ result: true, data: { list: [
    { id: 899, showType: 1, sendUid: uid, message: '更早的', time: now() - 60, backTime: 0, messageKey: '' },
    { id: 900, showType: 1, sendUid: uid, message: '还在吗', time: now() - 5, backTime: 0, messageKey: '' },
    { id: 901, showType: 1, sendUid: uid, message: '有人吗', time: now() - 4, backTime: 0, messageKey: '' }] } });
  await call('pushMessage', line(902, '人呢'));
  await page.waitForFunction((u) => !hasLoadingMark(paneOf(u)), uid);
  assert.equal(requests.length, 2);
  assert.deepEqual(await texts(), ['更早的', '还在吗', '有人吗', '人呢']);
});

test('a stored line shows once, whether it comes with the history, as an event, or as an event again', async () => {
  const count = (text) => page.evaluate(([u, t]) => [...paneOf(u).querySelectorAll('.say-line')]
    .filter((l) => l.textContent.includes(t)).length, [PLAYER, text]);
  await playerWithHistory(PLAYER, history(2, 500));
  const line = (id, message) => b64Json({ id, uid: PLAYER, showType: 1, message, productCode: 'dragon', sendTime: now() });
  // In the handed-over history already, then sent as an event (a restored list and the catch-up).
  await call('pushMessage', line(501, '第501条'));
  // A new line, and the same line again after a lost acknowledgement.
  await call('pushMessage', line(502, '又来了'));
  await call('pushMessage', line(502, '又来了'));
  assert.deepEqual([await count('第501条'), await count('又来了')], [1, 1]);
  // A page of history that holds the event's line does not add it a second time.
  await page.evaluate((u) => removePlayer(u), PLAYER);
  await call('pushMessage', line(777, '先到的'));
  answers['api/loadMorePlayerChat'] = () => ({ result: true, data: { list: [
    { id: 776, showType: 1, sendUid: PLAYER, message: '更早的', time: now() - 5, backTime: 0, messageKey: '' },
    { id: 777, showType: 1, sendUid: PLAYER, message: '先到的', time: now() - 60, backTime: 0, messageKey: '' }] } });
  await call('selectPlayer', PLAYER, '0');
  await page.waitForFunction((u) => !hasLoadingMark(paneOf(u)), PLAYER);
  assert.deepEqual([await count('更早的'), await count('先到的')], [1, 1]);
  // A line the service kept while the agent was away arrives after newer ones; it shows in its place.
  await call('pushMessage', line(780, '第三句'));
  await call('pushMessage', line(778, '第一句'));
  await call('pushMessage', line(779, '第二句'));
  const order = await page.evaluate((u) => [...paneOf(u).querySelectorAll('.say-line')].map((l) => l.textContent)
    .filter((t) => /第[一二三]句/.test(t)).map((t) => t.match(/第[一二三]句/)[0]), PLAYER);
  assert.deepEqual(order, ['第一句', '第二句', '第三句']);
});

test('after a transfer, the lines the agent before wrote keep that agent\'s head picture', async () => {
  const uid = 'dragon___ios___32';
  const earlier = 'http://127.0.0.1:9/static/avatar/alice.png';
  const line = (id, sendUid, message, extra = {}) => ({ id, showType: 1, sendUid, message, time: now() - 60 + id,
    backTime: 0, messageKey: `k${id}`, ...extra });
  await call('setUserData', AGENT, 'token', 'http://127.0.0.1:9/static/avatar/boss.png');
  await playerWithHistory(uid, [line(1, uid, '在吗'), line(2, '10009', '您好，请稍等', { sendAvatarUrl: earlier }),
    line(3, '10010', '没有头像的客服'), line(4, AGENT, '我来接手')]);
  const heads = await page.evaluate((u) => [...paneOf(u).querySelectorAll('.say-line')].map((l) => {
    const head = l.querySelector('img.say-head');
    return [l.querySelector('.say-bubble').textContent, head.dataset.address, head.classList.contains('is-own'),
            sayMenu.canRecall(l)];
  }), uid);
  assert.deepEqual(heads.slice(1), [
    ['您好，请稍等', earlier, false, false],
    ['没有头像的客服', await page.evaluate(() => iconPath('defaultAvatar.png')), false, false],
    ['我来接手', 'http://127.0.0.1:9/static/avatar/boss.png', true, true],
  ]);
  // Its head picture opens that agent's profile.
  await takeCalls(page);
  await page.locator('.say-pane:not([hidden]) .say-line img.say-head').nth(1).click();
  assert.deepEqual((await takeCalls(page)).map((c) => [c.name, ...c.args]), [['openServiceDetail', '10009']]);
  await call('setUserData', AGENT, 'token', '');
});

test('the waiting notice: only with a time set, only after that long, at most once in a row', async () => {
  await playerWithHistory(PLAYER, [{ ...history(1)[0], time: now() - 120 }]);
  await call('selectPlayer', PLAYER, '0');
  const notices = () => page.evaluate((u) => [...paneOf(u).querySelectorAll('.say-notice')].map((n) => n.textContent), PLAYER);
  assert.deepEqual(await notices(), []);
  await call('setWaringTime', '60');
  await call('selectPlayer', PLAYER, '0');
  await call('selectPlayer', PLAYER, '0');
  assert.deepEqual(await notices(), ['此玩家已超过60秒没有回复，可推送结束语后关闭此会话']);
  // A player who just wrote gets no notice.
  await call('pushMessage', b64Json({ uid: PLAYER, showType: 1, message: '还在吗', productCode: 'dragon', sendTime: now() }));
  await call('selectPlayer', PLAYER, '0');
  assert.equal((await notices()).length, 1);
});

test('recall: offered on own lines to players, never on system replies, to colleagues or in the group', async () => {
  await playerWithHistory(PLAYER);
  await call('sendMessage', b64Json({ toUid: PLAYER, md5Key: 'r1', sendTime: now(), message: b64('稍等') }));
  await call('sendMessage', b64Json({ toUid: PLAYER, md5Key: 'r2', sendTime: now(), message: b64('[系统回复]欢迎') }));
  await call('selectPlayer', 'system', '1');
  await call('sendMessage', b64Json({ toUid: 'system', md5Key: 'r3', sendTime: now(), message: b64('大家好') }));
  await call('createService', b64Json({ uid: '10004' }));
  await call('selectPlayer', '10004', '1');
  await call('sendMessage', b64Json({ toUid: '10004', md5Key: 'r4', sendTime: now(), message: b64('在吗') }));
  const recallEntry = async (key, uid, isService) => {
    await call('selectPlayer', uid, isService);
    await page.locator(`[id="userKey_${key}"] .say-bubble`).click({ button: 'right' });
    const entry = page.locator('.say-menu .tv-menu-item', { hasText: '撤回' });
    const disabled = await entry.evaluate((li) => li.classList.contains('is-disabled'));
    return { entry, disabled };
  };
  assert.equal((await recallEntry('r2', PLAYER, '0')).disabled, true);
  assert.equal((await recallEntry('r3', 'system', '1')).disabled, true);
  assert.equal((await recallEntry('r4', '10004', '1')).disabled, true);
  const { entry, disabled } = await recallEntry('r1', PLAYER, '0');
  assert.equal(disabled, false);
  await takeCalls(page);
  await entry.click();
  assert.equal(await page.locator('.say-float').textContent(), '正在撤回消息');
  assert.deepEqual(await takeCalls(page), [{ name: 'callBackMessage', args: ['r1'] }]);
  await call('callbackMessageStatus', b64Json({ status: true, playerUid: PLAYER, messageKey: 'r1' }));
  assert.equal(await page.locator('.say-float').count(), 0);
  assert.equal(await page.locator('[id="userKey_r1"]').count(), 0);
  assert.match(await paneHtml(PLAYER), /你撤回了一条消息/);
});

test('tabs: job orders with the urge button, orders and complaints with their empty texts', async () => {
  await playerWithHistory(PLAYER);
  await call('hidePlayerDetail', '1');
  answers['api/getAskServiceLog'] = () => ({ result: true, data: { jobs: [
    { id: 7, icon: '', productName: '龙之远征', questionDesc: '月卡未到账', btime: '2026-12-14 10:00', delStatus: '处理中', delNickName: '小波', status: 1 },
    { id: 8, icon: '', productName: '龙之远征', questionDesc: '改名', btime: '2026-12-13 10:00', delStatus: '已完结', delNickName: '小爱', status: 2 }] } });
  answers['api/getTVToolsOrder'] = () => ({ result: true, status: false, data: { count: { count: 3, amount: 30 } } });
  answers['api/getPlayerSocre'] = () => ({ result: true, data: [] });
  const layer = () => page.locator('#tabLayer').innerText();
  await page.locator('#sayTabs .say-tab', { hasText: '事件' }).click();
  await page.waitForFunction(() => !!document.querySelector('#tabLayer table'));
  assert.match(await layer(), /与此玩家有关的事件共计2个/);
  assert.equal(await page.locator('#tabLayer .say-urge').count(), 1);
  await page.locator('#tabLayer .say-urge').click();
  assert.deepEqual(await takeCalls(page), [{ name: 'reminderOrder', args: [PLAYER, '7'] }]);
  await page.locator('#sayTabs .say-tab', { hasText: '订单' }).click();
  await page.waitForFunction(() => /订单共计/.test(document.getElementById('tabLayer').textContent));
  assert.match(await layer(), /与此玩家有关的订单共计 0 笔，支付金额 0 元[\s\S]*没有符合条件的订单记录/);
  await page.locator('#sayTabs .say-tab', { hasText: '投诉' }).click();
  await page.waitForFunction(() => /玩家投诉记录/.test(document.getElementById('tabLayer').textContent));
  assert.match(await layer(), /玩家没有进行过投诉/);
  assert.deepEqual(requests.map((r) => [r.path, r.fields.map(([k]) => k).join(',')]), [
    ['api/getAskServiceLog', 'productCode,uid,token,userId,channelCode,format'],
    ['api/getTVToolsOrder', 'productCode,uid,token,userId,channelCode,page,format'],
    ['api/getPlayerSocre', 'productCode,uid,token,userId,channelCode,page,format']]);
  assert.deepEqual(requests[0].fields.slice(0, 5), [['productCode', 'dragon'], ['uid', AGENT], ['token', 'token'],
                                                   ['userId', '90001'], ['channelCode', 'ios']]);
  // A failed request keeps the loading text.
  delete answers['api/getPlayerSocre'];
  await page.locator('#sayTabs .say-tab', { hasText: '事件' }).click();
  await page.locator('#sayTabs .say-tab', { hasText: '投诉' }).click();
  await page.waitForTimeout(200);
  assert.equal(await layer(), '正在加载...');
  await page.locator('#sayTabs .say-tab', { hasText: '聊天' }).click();
  assert.equal(await page.locator('#tabLayer').isVisible(), false);
});

test('pictures of received lines join the job-order form; a double click opens the viewer, newest first', async () => {
  await call('setServiceBaseUrl', 'http://service.test/');
  await playerWithHistory(PLAYER);
  for (const key of ['p1', 'p2']) {
    await call('pushMessage', b64Json({ uid: PLAYER, showType: 1, productCode: 'dragon', sendTime: now(),
      message: `<img class="userImage openImage" src="http://service.test/static/im_image/imageLoading.jpg" truesrc="http://service.test/apiForFile/getPlayerFiles?key=${key}">` }));
  }
  const images = (await takeCalls(page)).filter((c) => c.name === 'getUserImage')
    .map((c) => JSON.parse(Buffer.from(c.args[0], 'base64').toString('utf8')));
  assert.deepEqual(images.map((i) => i.uid), [PLAYER, PLAYER]);
  assert.match(images[0].image, /^<img class="userImage openImage"\s+src="http:\/\/service\.test\/apiForFile\/getPlayerFiles\?key=p1">$/);
  // The viewer gets the addresses of the pane's pictures as they are shown.
  await playerWithHistory('dragon___ios___5');
  for (const key of ['v1', 'v2']) {
    await call('pushMessage', b64Json({ uid: 'dragon___ios___5', showType: 1, productCode: 'dragon', sendTime: now(),
      message: `<img class="userImage openImage" src="http://pages.test/qrc/Icon/Resources/icon/star.png?key=${key}">` }));
  }
  await page.locator('.say-pane:not([hidden]) img.openImage').first().dblclick();
  const [open] = (await takeCalls(page)).filter((c) => c.name === 'openImage');
  assert.equal(open.args[0].replace(/.*key=/, ''), 'v1');
  assert.deepEqual(JSON.parse(Buffer.from(open.args[1], 'base64').toString('utf8')).map((a) => a.replace(/.*key=/, '')), ['v2', 'v1']);
});

test('the picture menu: copy, job order and save on the line\'s last player picture, none without one', async () => {
  await playerWithHistory(PLAYER);
  const picture = (key) => `<img class="userImage openImage" style="max-width:100%;" src="http://pages.test/qrc/Icon/Resources/icon/star.png?key=${key}">`;
  await call('pushMessage', b64Json({ uid: PLAYER, showType: 1, productCode: 'dragon', sendTime: now(), message: picture('m1') + picture('m2') }));
  await call('pushMessage', b64Json({ uid: PLAYER, showType: 1, productCode: 'dragon', sendTime: now(),
    message: '<img class="openImage" src="http://pages.test/qrc/Icon/Resources/icon/star.png?key=m3">' }));
  const entries = async (n) => {
    await page.locator('.say-pane:not([hidden]) .say-line').nth(n).locator('img.openImage').first().click({ button: 'right' });
    return page.locator('.say-menu .tv-menu-item').allTextContents();
  };
  assert.deepEqual(await entries(-1), ['复制', '撤回', '全部选中', '搜索', '查询订单', '清屏']);
  assert.deepEqual(await entries(-2), ['复制', '撤回', '全部选中', '复制图片', '加入工单', '图片另存', '搜索', '查询订单', '清屏']);
  await takeCalls(page);
  for (const [i, text] of ['复制图片', '加入工单', '图片另存'].entries()) {
    if (i > 0) await entries(-2);
    await page.locator('.say-menu .tv-menu-item', { hasText: text }).click();
  }
  assert.deepEqual((await takeCalls(page)).map((c) => [c.name, c.args[0].replace(/.*key=/, ''), c.args[1]]),
                   [['rightClickImage', 'm2', '1'], ['rightClickImage', 'm2', '2'], ['rightClickImage', 'm2', '3']]);
});

// Markup that would run if it got into the page unchanged: the shared table (the workstation's own
// engine reads it too, tests/integration/tst_pages_injection.cpp) and a few of this page's own.
const SHARED_VECTORS = JSON.parse(readFileSync(new URL('../support/injection-vectors.json', import.meta.url), 'utf8')).vectors;
const PAYLOADS = [
  ...SHARED_VECTORS,
  '<script>window.__ran = (window.__ran || 0) + 1</script>',
  '<img src="x" onerror="window.__ran = (window.__ran || 0) + 1">',
  '<a href="javascript:window.__ran = (window.__ran || 0) + 1">点我</a>',
  '<svg><script>window.__ran = (window.__ran || 0) + 1</script></svg>',
  '<svg onload="window.__ran = (window.__ran || 0) + 1"><animate onbegin="window.__ran=1" attributeName="x" dur="1s"/></svg>',
  '<iframe src="javascript:parent.__ran = (parent.__ran || 0) + 1"></iframe>',
  '<iframe srcdoc="<script>parent.__ran = (parent.__ran || 0) + 1</script>"></iframe>',
  '<math><mtext><table><mglyph><style><img src=x onerror="window.__ran=1">',
  '<form><button formaction="javascript:window.__ran=1">提交</button></form>',
  '<img src="x.png" truesrc="javascript:window.__ran=1">',
  '<div onmouseover="window.__ran=1" style="width:100px;height:20px">悬停</div>',
];

test('text without markup is shown as the cleaner would show it, without the cleaner\'s parse', async () => {
  const texts = ['', ' ', '  两头有空格  ', 'a\nb\n', '\t制表\t', '你好 😀 [微笑] /::)', '>>> 大于 >', '"双" \'单\' `反`',
    '\u00a0不换行\u00a0', 'a\u2028b\u2029c', '\ufeff开头', 'javascript:alert(1)', 'onerror=alert(1)'];
  const shown = await page.evaluate((list) => list.map((text) => {
    const fast = richText.fragment(text);
    const cleaner = DOMPurify.sanitize(text, { USE_PROFILES: { html: true }, RETURN_DOM_FRAGMENT: true });
    // The cleaner gives leading white space a text node of its own; merged, the nodes are the same.
    const describe = (f) => { f.normalize(); return [...f.childNodes].map((n) => [n.nodeType, n.textContent]); };
    return [describe(fast), describe(cleaner)];
  }), texts);
  for (const [i, [fast, cleaner]] of shown.entries()) assert.deepEqual(fast, cleaner, JSON.stringify(texts[i]));
  // What the parser would change still goes through the cleaner.
  assert.deepEqual(await page.evaluate(() => [...richText.fragment('a\r\nb&amp;c\u0000<b>d</b>').childNodes]
    .map((n) => n.nodeName + ':' + n.textContent)), ['#text:a\nb&c', 'B:d']);
});

test('markup from outside never runs: player, colleague and group messages, notices, forms and history', async () => {
  await call('createService', b64Json({ uid: '10003' }));
  await playerWithHistory(PLAYER, PAYLOADS.map((message, i) => ({ ...history(1)[0], id: i, message, showType: 1 + (i % 2) })));
  for (const [i, message] of PAYLOADS.entries()) {
    await call('pushMessage', b64Json({ uid: PLAYER, showType: [1, 2, 4, 5][i % 4], message, productCode: 'dragon', sendTime: now() }));
    await call('pushServiceMessage', b64Json({ sendUid: '10003', showType: 1 + (i % 2), message, sendTime: now() }));
    await call('pushGroupMessage', b64Json({ uid: '10004', nickName: message, avatarUrl: 'javascript:window.__ran=1', showType: 1 + (i % 2), message, sendTime: now() }));
    await call('sendForm', PLAYER, message);
    await call('appendMessage', PLAYER, message, String(now()), `u${i}`);
  }
  await call('setGroupMessage', JSON.stringify({ page: 1, list: PAYLOADS.map((m) => ({ content: b64(m), showType: 1, sendUid: '10004', sendNickName: m, avatarUrl: '', sendTime: now() })) }));
  // Pointer events on everything shown, as an agent moving over and clicking the lines would make.
  for (const uid of [PLAYER, '10003', 'system']) {
    await call('selectPlayer', uid, uid === PLAYER ? '0' : '1');
    await page.evaluate(() => document.querySelectorAll('.say-pane:not([hidden]) .say-lines *').forEach((el) => {
      for (const type of ['mouseover', 'mouseenter', 'click', 'dblclick']) el.dispatchEvent(new MouseEvent(type, { bubbles: true, cancelable: true }));
    }));
  }
  await page.waitForTimeout(300);
  const seen = await page.evaluate(() => ({
    ran: window.__ran ?? 0,
    handlers: [...document.querySelectorAll('*')].filter((el) => [...el.attributes].some((a) => /^on/i.test(a.name))).length,
    scripts: [...document.querySelectorAll('script')].filter((s) => !s.src).length,
    frames: document.querySelectorAll('iframe, frame, object, embed').length,
    scriptUrls: [...document.querySelectorAll('[href], [src], [action], [formaction]')]
      .filter((el) => ['href', 'src', 'action', 'formaction'].some((a) => /^\s*javascript:/i.test(el.getAttribute(a) || ''))).length,
  }));
  assert.deepEqual(seen, { ran: 0, handlers: 0, scripts: 1, frames: 0, scriptUrls: 0 }); // the page's own ICON_BASE line
  // What a person typed reads as typed: plain text as it is, and text the sender escaped (the
  // service escapes the player's, the workstation the agent's) without entities or markup.
  const lastBubble = () => page.evaluate((u) => {
    const bubble = paneOf(u).querySelector('.say-lines').lastElementChild.querySelector('.say-bubble');
    return { text: bubble.textContent, bold: bubble.querySelectorAll('b').length };
  }, PLAYER);
  for (const [message, shown] of [['a < b && c > d', 'a < b && c > d'], ['a &lt; b &amp; c &gt; d', 'a < b & c > d'],
    ['&lt;b&gt;bold?&lt;/b&gt;', '<b>bold?</b>']]) {
    await call('pushMessage', b64Json({ uid: PLAYER, showType: 1, message, productCode: 'dragon', sendTime: now() }));
    assert.deepEqual(await lastBubble(), { text: shown, bold: 0 });
    await call('sendMessage', b64Json({ type: '1', toUid: PLAYER, md5Key: `typed${shown.length}${message.length}`, message: b64(message), sendTime: now() }));
    assert.deepEqual(await lastBubble(), { text: shown, bold: 0 });
  }
  assert.deepEqual(browser.errors.filter((e) => !e.startsWith('Failed to load resource')), []);
});

test('another agent signing in finds the group chat empty; the same agent again keeps it', async () => {
  const groupLines = () => page.evaluate(() => paneOf('system').querySelectorAll('.say-line').length);
  await call('pushGroupMessage', b64Json({ uid: '10004', nickName: '小卡', avatarUrl: '', showType: 1, message: '大家好', sendTime: now() }));
  assert.ok(await groupLines() > 0);
  await call('setUserData', AGENT, 'token', '');
  assert.ok(await groupLines() > 0, 'the same agent keeps the lines');
  await call('setUserData', '10003', 'token2', '');
  assert.equal(await groupLines(), 0);
  assert.equal(await page.evaluate(() => paneOf('system').querySelector('.say-older').dataset.page), '1');
  await call('setUserData', AGENT, 'token', '');
});

// A long conversation keeps only its newest lines in the document; the older ones come back, in
// order and as they were, when the agent scrolls to the top; closing the session lets them all go.
test('a long pane keeps its newest lines in the document and reads older ones back at the top', async () => {
  await playerWithHistory(PLAYER, history(1, 1));
  const shown = () => page.evaluate((u) => paneOf(u).querySelectorAll('.say-lines > .say-line').length, PLAYER);
  const kept = () => page.evaluate((u) => sayScrollback.kept(paneOf(u)).length, PLAYER);
  const [limit, batch] = await page.evaluate(() => [sayScrollback.SHOWN_LINES, sayScrollback.TRIM_BATCH]);
  const total = limit + 120;
  // Stored lines 2..total+1 as events; an own line early on that is still waiting for its receipt.
  await call('sendMessage', b64Json({ toUid: PLAYER, md5Key: 'k-early', sendTime: now(), message: b64('早先的回复') }));
  await page.evaluate(([u, n]) => {
    for (let i = 2; i <= n + 1; i++) {
      pushMessage(base64_encode(JSON.stringify({ uid: u, id: String(i), showType: 1, message: `第${i}条`, productCode: 'dragon', sendTime: 1700000000 + i })));
    }
  }, [PLAYER, total]);
  const inDocument = await shown();
  assert.ok(inDocument >= limit && inDocument < limit + batch, `the document holds the newest lines only (${inDocument})`);
  assert.equal(await kept(), total + 2 - inDocument, 'the rest is kept');
  // While kept: the receipt of the early own line, the same stored line sent again, a late stored
  // line older than everything shown.
  await call('messageBack', JSON.stringify({ messageKey: 'k-early', playerUid: PLAYER, status: 'online', recTime: now() }));
  await call('pushMessage', b64Json({ uid: PLAYER, id: '5', showType: 1, message: '第5条', productCode: 'dragon', sendTime: 1700000005 }));
  await call('sendMessage', b64Json({ toUid: PLAYER, md5Key: 'k-early', sendTime: now(), message: b64('早先的回复') }));
  assert.equal(await kept(), total + 2 - inDocument, 'nothing kept is added twice');
  assert.equal(await page.evaluate((u) => paneOf(u).querySelector('.say-top').offsetParent, PLAYER), null,
               'the history links wait while lines are kept');

  // Scrolling to the top reads kept lines back until none is left.
  for (let rounds = 0; (await kept()) > 0; rounds++) {
    assert.ok(rounds < 20, 'every scroll to the top reads lines back');
    const before = await kept();
    await page.evaluate((u) => { paneOf(u).scrollTop = 0; }, PLAYER);
    await page.waitForFunction(([u, n]) => sayScrollback.kept(paneOf(u)).length < n, [PLAYER, before]);
    assert.ok(await page.evaluate((u) => paneOf(u).scrollTop > 0, PLAYER), 'the view stays on what was shown');
  }
  const lines = await page.evaluate((u) => [...paneOf(u).querySelectorAll('.say-lines > .say-line')].map((l) =>
    l.dataset.lineId || l.querySelector('.say-bubble').textContent), PLAYER);
  assert.deepEqual(lines, ['1', '早先的回复', ...Array.from({ length: total }, (_, i) => String(i + 2))], 'every line once, in order');
  assert.equal(await page.evaluate(() => document.querySelector('#userKey_k-early .say-status').className),
               'say-status is-online', 'the receipt that came while the line was kept');
  assert.ok(await page.evaluate((u) => paneOf(u).querySelector('.say-top').offsetParent !== null, PLAYER),
            'the history links are back once nothing is kept');

  // Back at the end the pane lets its older lines go again; closing the session frees the pane.
  await page.evaluate((u) => { const p = paneOf(u); p.scrollTop = p.scrollHeight; }, PLAYER);
  await page.waitForFunction((u) => sayScrollback.kept(paneOf(u)).length > 0, PLAYER);
  assert.equal(await shown(), limit);
  await call('removePlayer', PLAYER);
  assert.deepEqual(await page.evaluate((u) => [panes.has(u), document.querySelectorAll('.say-pane').length], PLAYER), [false, 1]);
});

test('a hidden pane keeps its newest lines only, and history fetched while lines are kept goes before them', async () => {
  const OTHER = 'dragon___ios___90002';
  await playerWithHistory(OTHER);
  await playerWithHistory(PLAYER);
  await page.evaluate(([u, n]) => {
    for (let i = 0; i < n; i++) pushMessage(base64_encode(JSON.stringify({ uid: u, showType: 1, message: `隐藏${i}`, sendTime: 1700000000 + i })));
  }, [OTHER, 250]);
  const counts = await page.evaluate((u) => [paneOf(u).querySelectorAll('.say-line').length, sayScrollback.kept(paneOf(u)).length], OTHER);
  const [limit, batch] = await page.evaluate(() => [sayScrollback.SHOWN_LINES, sayScrollback.TRIM_BATCH]);
  assert.ok(counts[0] >= limit && counts[0] < limit + batch, `lines in the document: ${counts[0]}`);
  assert.equal(counts[0] + counts[1], 251);
  // Older history arrives for a pane with kept lines: it is kept in front of them.
  await page.evaluate((u) => sayHistory.insertAtTop(paneOf(u), [sayLines.notice('最早的一条')]), OTHER);
  assert.equal(await page.evaluate((u) => sayScrollback.kept(paneOf(u))[0].source.args[0], OTHER), '最早的一条');
  await call('removePlayer', OTHER);
});

test('a pane at its end stays there when a shown line grows; a pane scrolled up stays where it is', async () => {
  await playerWithHistory(PLAYER, history(30));
  const gap = (u) => { const p = paneOf(u); return p.scrollHeight - p.scrollTop - p.clientHeight; };
  const atEnd = (u) => { const p = paneOf(u); return p.scrollHeight - p.scrollTop - p.clientHeight <= 1; };
  const lastBubbleGrows = (u) => {
    const block = Object.assign(document.createElement('div'), { className: 'grown' });
    block.style.height = '300px';
    paneOf(u).querySelector('.say-lines').lastElementChild.querySelector('.say-bubble').appendChild(block);
  };
  const frames = () => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  // A picture whose answer comes after the line was shown.
  const png = Buffer.from((await page.evaluate(() => {
    const canvas = Object.assign(document.createElement('canvas'), { width: 200, height: 150 });
    return canvas.toDataURL('image/png');
  })).split(',')[1], 'base64');
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  await page.route('http://late.test/**', async (route) => { await held; await route.fulfill({ contentType: 'image/png', body: png }); });
  try {
    await call('pushMessage', b64Json({ uid: PLAYER, showType: 1, message: '看图 <img src="http://late.test/p.png">', sendTime: now() }));
    await page.waitForFunction(atEnd, PLAYER);
    release();
    await page.waitForFunction(() => [...document.images].some((i) => i.src.startsWith('http://late.test/') && i.complete && i.naturalHeight > 0));
    await page.waitForFunction(atEnd, PLAYER, { timeout: 3000 });
  } finally {
    release();
    await page.unroute('http://late.test/**');
  }
  // A line that grows with no event of its own (in the shipped engine a pasted picture is laid out
  // at its size a frame after its load event).
  await page.evaluate(lastBubbleGrows, PLAYER);
  await page.waitForFunction(atEnd, PLAYER, { timeout: 3000 });
  // The agent scrolls up to read: growth at the end leaves the pane where the agent put it.
  await frames();
  await page.evaluate((u) => { paneOf(u).scrollTop -= 200; }, PLAYER);
  await frames();
  const before = await page.evaluate(gap, PLAYER);
  assert.ok(before >= 199, `scrolled up by ${before}`);
  await page.evaluate(lastBubbleGrows, PLAYER);
  await frames();
  await frames();
  assert.equal(await page.evaluate(gap, PLAYER), before + 300);
});

test('a head picture that cannot be loaded shows the default one, once', async () => {
  await call('pushGroupMessage', b64Json({ showType: 1, message: '大家好', nickName: '同事', avatarUrl: 'http://127.0.0.1:1/head.png', sendTime: now() }));
  const fallback = await page.evaluate(() => iconPath('defaultAvatar.png'));
  await page.waitForFunction((f) => paneOf('system').querySelector('.say-lines').lastElementChild
    .querySelector('img.say-head').getAttribute('src') === f, fallback);
  assert.equal(await page.evaluate(() => paneOf('system').querySelector('.say-lines').lastElementChild
    .querySelector('img.say-head').dataset.address), 'http://127.0.0.1:1/head.png');
});
