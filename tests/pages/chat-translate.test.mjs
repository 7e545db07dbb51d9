// Translation on the chat page as it ships, with a fake main window whose host takes translation
// requests and answers them when the test says: which lines get the mark, a click, the automatic
// flag, the answers and their texts, the translation box's text, and the shared script's request.
import { test, before, after, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { openPage } from './support/browser.mjs';
import {
  fakeChannel, openChannel, takeCalls, waitForCalls, takeTranslations, waitForTranslations, answerTranslation,
} from './support/bridge.mjs';

const PLAYER = 'dragon___ios___90001';
const NO_ANSWER = '翻译工具参数错误 : 请求超时';
const b64 = (text) => Buffer.from(text, 'utf8').toString('base64');
const b64Json = (value) => b64(JSON.stringify(value));
const now = () => Math.floor(Date.now() / 1000);
const translated = (dst) => JSON.stringify({ from: 'en', to: 'zh', trans_result: [{ src: 'x', dst }] });

// The service behind service.post (a pane's latest messages).
let history = {};
async function post(path, fields) {
  const list = history[Object.fromEntries(fields).playerUid];
  if (path !== 'api/loadMorePlayerChat' || !list) throw new Error('network unreachable');
  return { ok: true, text: JSON.stringify({ result: true, data: { list } }) };
}

let browser;
let page;
const call = (name, ...args) => page.evaluate(([n, a]) => window[n](...a), [name, args]);
const entry = (id, message, uid = PLAYER) => ({ id, showType: 1, sendUid: uid, message, time: now() - 60, backTime: 0, messageKey: '' });
const pushLine = (message, uid = PLAYER) =>
  call('pushMessage', b64Json({ uid, showType: 1, message, productCode: 'dragon', sendTime: now() }));
const lastLine = (uid = PLAYER) => page.locator(`.say-pane[data-uid="${uid}"] .say-line`).last();
const translationsOf = (uid = PLAYER) => page.evaluate((u) => [...paneOf(u).querySelectorAll('.say-line')]
  .map((l) => [[...l.querySelector('.say-bubble').childNodes].filter((n) => !n.classList?.contains('say-translation'))
                 .map((n) => n.textContent).join(''),
               [...l.querySelectorAll('.say-translation')].map((p) => p.textContent)])
  .filter(([, t]) => t.length > 0), uid);

before(async () => {
  browser = await openPage({ file: 'sayBox.html', init: fakeChannel('sayBox.html', { post: '__post', translate: true }),
                             expose: { __post: post } });
  page = browser.page;
  await openChannel(page);
  await call('setUserData', '10002', 'token', '');
  await call('resize', '600', '300');
});
after(async () => { await browser?.close(); });
beforeEach(async () => {
  history = {};
  await page.evaluate(() => [...panes.keys()].filter((u) => u !== 'system').forEach((u) => removePlayer(u)));
  await call('setFanyiData', '20261216000012345', '', '0');
  await call('createPlayer', b64Json({ uid: PLAYER, userOnline: false, messageList: b64Json([entry(1, '你好')]) }));
  await call('selectPlayer', PLAYER, '0');
  await takeCalls(page);
  await takeTranslations(page);
});

test('the mark: player lines without Chinese of 4 to 600 characters, pictures and faces not counted', async () => {
  const cases = [
    ['two English words', 'thank you', true],
    ['mixed with Chinese', 'thank you 谢谢', false],
    ['two letters', 'ok', false],
    ['four letters', 'okay', true],
    ['600 characters', 'x'.repeat(600), true],
    ['601 characters', 'x'.repeat(601), false],
    ['faces only', '[s:1] [s:2] [s:3] [s:4] [s:5]', false],
    ['three letters and a face', 'hey[s:1]', false],
    ['a picture only', '<img class="userImage openImage" src="http://service.test/a.png">', false],
    ['a phone number', '13812345678', true],
  ];
  for (const [name, message, marked] of cases) {
    await pushLine(message);
    assert.equal(await lastLine().locator('.translate-mark').count(), marked ? 1 : 0, name);
  }
  assert.equal(await page.locator('.translate-mark').first().getAttribute('title'), '点击进行翻译');
  // History lines of the player get it too; the agent's own lines never do.
  await call('createPlayer', b64Json({ uid: 'dragon___ios___2', userOnline: false,
    messageList: b64Json([entry(5, 'see you tomorrow', 'dragon___ios___2'),
                          { ...entry(6, 'see you tomorrow', '10002'), messageKey: 'k6' }]) }));
  assert.deepEqual(await page.evaluate(() => [...paneOf('dragon___ios___2').querySelectorAll('.say-line')]
    .map((l) => [l.dataset.kind, l.querySelectorAll('.translate-mark').length])), [['player', 1], ['own', 0]]);
  // Without the automatic flag nothing is asked for.
  assert.deepEqual(await takeTranslations(page), []);
});

test('a click asks once for the line\'s text in Chinese and shows the answer as text below it, at the pane\'s end', async () => {
  await pushLine('call <b>me</b> at 13812345678 please');
  for (let i = 0; i < 30; i++) await pushLine('你好');
  await page.evaluate((u) => { paneOf(u).scrollTop = 0; }, PLAYER);
  const mark = page.locator('.translate-mark');
  await mark.click();
  await waitForTranslations(page, 1);
  const [request, ...more] = await takeTranslations(page);
  assert.deepEqual(more, []);
  assert.deepEqual([request.q, request.to, request.timeoutMs], ['call me at 13812345678 please', 'zh', 10000]);
  assert.equal(await mark.count(), 0, 'the mark is spent');
  await page.evaluate((u) => { paneOf(u).scrollTop = 0; }, PLAYER);
  await answerTranslation(page, request.requestId, true, translated('<img src=x onerror="window.__ran=1">请打电话给我'));
  await page.waitForSelector('.say-translation');
  assert.deepEqual(await translationsOf(), [['call me at 13812345678 please', ['<img src=x onerror="window.__ran=1">请打电话给我']]]);
  assert.equal(await page.locator('.say-translation img').count(), 0);
  assert.equal(await page.evaluate((u) => {
    const pane = paneOf(u);
    return pane.scrollHeight > pane.clientHeight && pane.scrollTop + pane.clientHeight >= pane.scrollHeight - 1;
  }, PLAYER), true, 'the pane is at its end');
  assert.equal(await page.evaluate(() => window.__ran), undefined);
});

test('automatic: each foreign line is asked for once, also while an earlier answer is on its way', async () => {
  await call('setFanyiData', '20261216000012345', '', '1');
  await pushLine('good morning');
  await waitForTranslations(page, 1);
  const [first] = await takeTranslations(page);
  await pushLine('are you there');
  await pushLine('在吗');
  await waitForTranslations(page, 1);
  const second = await takeTranslations(page);
  assert.deepEqual(second.map((r) => [r.q, r.to]), [['are you there', 'zh']]);
  await answerTranslation(page, second[0].requestId, true, translated('你在吗'));
  await answerTranslation(page, first.requestId, true, translated('早上好'));
  await page.waitForFunction(() => document.querySelectorAll('.say-translation').length === 2);
  await pushLine('你好');
  await page.waitForTimeout(50);
  assert.deepEqual(await takeTranslations(page), []);
  assert.deepEqual(await translationsOf(), [['good morning', ['早上好']], ['are you there', ['你在吗']]]);

  // A pane's first history: handed over with the session, or fetched when the pane is selected.
  await call('createPlayer', b64Json({ uid: 'dragon___ios___2', userOnline: false,
    messageList: b64Json([entry(5, 'see you', 'dragon___ios___2'), entry(6, 'bye bye', 'dragon___ios___2')]) }));
  history['dragon___ios___3'] = [entry(7, 'anyone here', 'dragon___ios___3')];
  await call('selectPlayer', 'dragon___ios___3', '0');
  await waitForTranslations(page, 3);
  assert.deepEqual((await takeTranslations(page)).map((r) => r.q), ['see you', 'bye bye', 'anyone here']);
});

test('answers: the first translation, the service\'s error, or the timed-out text for anything else', async () => {
  // The secret stays with the workstation; even one handed over never goes out with a request.
  await call('setFanyiData', '20261216000012345', 'not-for-the-page', '0');
  const cases = [
    ['a translation', true, JSON.stringify({ from: 'zh', to: 'en', trans_result: [{ src: '你好', dst: 'Hello' }, { src: 'x', dst: 'y' }] }), 'Hello'],
    ['an error', true, JSON.stringify({ error_code: '52003', error_msg: 'UNAUTHORIZED USER' }), '翻译工具参数错误 : UNAUTHORIZED USER'],
    ['not JSON', true, 'cb_1({"trans_result":[]});', NO_ANSWER],
    ['no translation', true, JSON.stringify({ from: 'zh', to: 'en', trans_result: [] }), NO_ANSWER],
    ['a failed request', false, 'connection refused', NO_ANSWER],
  ];
  for (const [name, ok, body, text] of cases) {
    await call('fanyiWord', 'dragon___ios___7', 'en', '你好');
    await waitForTranslations(page, 1);
    const [request] = await takeTranslations(page);
    assert.deepEqual([request.q, request.to, request.timeoutMs], ['你好', 'en', 10000], name);
    await answerTranslation(page, request.requestId, ok, body);
    await waitForCalls(page, 1);
    assert.deepEqual(await takeCalls(page), [{ name: 'returnFanyiData', args: ['dragon___ios___7', text] }], name);
  }
  // The same texts below a line.
  await pushLine('thank you');
  await page.locator('.translate-mark').click();
  await waitForTranslations(page, 1);
  await answerTranslation(page, (await takeTranslations(page))[0].requestId, true,
                          JSON.stringify({ error_code: '54001', error_msg: 'Invalid Sign' }));
  await page.waitForSelector('.say-translation');
  assert.deepEqual(await translationsOf(), [['thank you', ['翻译工具参数错误 : Invalid Sign']]]);
  assert.deepEqual(browser.errors.filter((e) => !e.startsWith('Failed to load resource')), []);
});

test('service.translate: only text and target go to the host; no answer within 10 s is a failure', async () => {
  const bare = await openPage({ init: fakeChannel([], { translate: true }) });
  try {
    const p = bare.page;
    const outcome = (name) => p.evaluate((n) => window.__outcome[n], name);
    const ask = (name) => p.evaluate((n) => {
      window.__outcome = window.__outcome || {};
      window.__outcome[n] = 'pending';
      service.translate('good night', 'zh').then((t) => { window.__outcome[n] = 'answer: ' + t; },
                                                  (e) => { window.__outcome[n] = 'failed'; });
    }, name);
    await ask('before the channel');
    await p.waitForFunction(() => window.__outcome['before the channel'] !== 'pending');
    assert.equal(await outcome('before the channel'), 'failed');
    await p.clock.install();
    await p.clock.pauseAt(Date.now() + 60000);
    await openChannel(p);
    await ask('never answered');
    await ask('answered');
    const [silent, answered, ...more] = await takeTranslations(p);
    assert.deepEqual(more, []);
    assert.deepEqual([silent.q, silent.to, silent.timeoutMs], ['good night', 'zh', 10000]);
    assert.equal(typeof silent.requestId, 'number');
    assert.notEqual(silent.requestId, answered.requestId);
    await answerTranslation(p, answered.requestId, true, '{"trans_result":[{"dst":"晚安"}]}');
    await p.clock.runFor(9999);
    assert.equal(await outcome('never answered'), 'pending');
    await p.clock.runFor(2);
    assert.equal(await outcome('never answered'), 'failed');
    // A late answer changes nothing.
    await answerTranslation(p, silent.requestId, true, '{"trans_result":[{"dst":"晚安"}]}');
    assert.equal(await outcome('never answered'), 'failed');
    assert.equal(await outcome('answered'), 'answer: {"trans_result":[{"dst":"晚安"}]}');
    assert.deepEqual(bare.errors, []);
  } finally {
    await bare.close();
  }
});
