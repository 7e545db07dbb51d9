// The pages of the small windows: the notice and the form list against the reference back end
// (and a stalled one), the picture viewer, the pickers, the help page, and outside text that
// tries to run script in any of them.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { openPage, ORIGIN } from './support/browser.mjs';
import { fakeChannel, openChannel, takeCalls, waitForCalls } from './support/bridge.mjs';
import { requireFromBackend, b64 } from './support/protocol.mjs';

const { startTestServer, loginAs } = requireFromBackend('./test/helpers/server.js');
const { ACCOUNTS } = requireFromBackend('./test/helpers/seed.js');

const opened = [];
after(async () => { await Promise.all(opened.map((b) => b.close())); });

// The page as its window hosts it; `post` answers service.post: (path, fields, timeoutMs) → { ok, text }.
async function open(file, post) {
  const browser = await openPage({ file, init: fakeChannel(file, post ? { post: '__servicePost' } : {}),
                                   expose: post ? { __servicePost: (...a) => browser.post(...a) } : {} });
  browser.post = post;
  opened.push(browser);
  await openChannel(browser.page);
  browser.call = (name, ...args) => browser.page.evaluate(([n, a]) => window[n](...a), [name, args]);
  return browser;
}

// What the native host does with a request that gets no answer: it gives up after the page's time-out.
const stall = (posts) => (path, fields, timeoutMs) => {
  posts.push({ path, fields, timeoutMs });
  return new Promise((resolve, reject) => setTimeout(() => reject(new Error('time-out')), timeoutMs));
};
const answer = (value) => async () => ({ ok: true, text: JSON.stringify(value) });

// Outside text that would run script if it were inserted as markup or spliced into it.
const INJECTIONS = [
  ['script tag', '<script>window.__xss = 1<\/script>'],
  ['onerror', '<img src="nowhere.png" onerror="window.__xss = 2">'],
  ['javascript: link', '<a id="bad" href="javascript:window.__xss = 3">看这里</a>'],
  ['SVG onload', '<svg onload="window.__xss = 4"></svg>'],
  ['iframe srcdoc', '<iframe srcdoc="<script>parent.__xss = 5<\/script>"></iframe>'],
  ['quote breaking an attribute', 'x" onerror="window.__xss = 6" y="'],
];

async function expectNothingRan(page, what) {
  // Long enough for a failed picture's error handler or a frame's script.
  await page.waitForTimeout(300);
  const link = page.locator('#bad');
  if (await link.count()) await link.click().catch(() => {});
  assert.equal(await page.evaluate(() => window.__xss), undefined, what);
}

describe('pages against the reference back end', { timeout: 120000 }, () => {
  let server;
  const login = {};
  const viaBackend = async (path, fields) => {
    const res = await fetch(server.baseUrl + path, {
      method: 'POST',
      headers: { 'Content-Type': 'application/x-www-form-urlencoded; charset=utf-8' },
      body: new URLSearchParams(fields).toString(),
    });
    return { ok: res.ok, text: await res.text() };
  };
  before(async () => {
    server = await startTestServer();
    for (const name of ['alice', 'carol']) login[name] = await loginAs(server, ACCOUNTS[name]);
  });
  after(async () => { await server?.close(); });

  test('the notice: fetched, handed over, failed, stalled and loaded again', async () => {
    const posts = [];
    const browser = await open('centerTips.html', async (...request) => {
      posts.push(request);
      return viaBackend(...request);
    });
    const { page } = browser;
    await browser.call('setUser', login.alice.uid, login.alice.token);
    await browser.call('setContent', '');
    await waitForCalls(page, 1);
    assert.deepEqual(await takeCalls(page), [{ name: 'showLoad', args: ['2'] }]);
    assert.match(await page.locator('#notice').innerText(), /本周六 02:00-06:00 龙之远征停服维护/);
    assert.equal(await page.locator('#notice b').innerText(), '客服公告');
    assert.deepEqual(posts[0].slice(0, 2), ['api/getSystemCast',
      [['uid', login.alice.uid], ['token', login.alice.token], ['format', 'json']]]);
    assert.equal(posts[0][2], 3000);

    // Handed over by the action centre: shown without asking the back end.
    posts.length = 0;
    await browser.call('setContent', b64('<p>今晚 8 点全员会议</p>'));
    assert.equal(await page.locator('#notice').innerText(), '今晚 8 点全员会议');
    assert.equal(posts.length, 0);

    // A refused answer and a request that never gets one both end on the link.
    for (const [name, post] of [['refused', answer({ result: false, error: { message: 'token 失效' } })],
                                ['stalled', stall(posts)]]) {
      browser.post = post;
      await browser.call('setContent', '');
      await waitForCalls(page, 1, 8000);
      assert.deepEqual(await takeCalls(page), [{ name: 'showLoad', args: ['2'] }], name);
      assert.equal(await page.locator('#retry').innerText(), '哎哟加载失败了，点击重新加载', name);
      assert.equal(await page.locator('#retry img').getAttribute('src'), '/qrc/Icon/Resources/icon/loginErrorTips.png');
    }
    assert.equal(posts.at(-1).timeoutMs, 3000);

    // The link: loading shown at once, the notice once the answer is there.
    browser.post = viaBackend;
    await page.locator('#retry').click();
    await waitForCalls(page, 2);
    assert.deepEqual(await takeCalls(page), [{ name: 'showLoad', args: ['1'] }, { name: 'showLoad', args: ['2'] }]);
    assert.match(await page.locator('#notice').innerText(), /龙之远征停服维护/);
    assert.deepEqual(browser.errors, []);
  });

  test('the form list: alice has her company\'s forms, carol none, a failure offers to load again', async () => {
    const posts = [];
    const browser = await open('selectForm.html', async (...request) => {
      posts.push(request);
      return viaBackend(...request);
    });
    const { page } = browser;
    const names = () => page.locator('#forms .form:visible').allInnerTexts();

    await browser.call('loadFormList', login.alice.uid, login.alice.token);
    await page.waitForSelector('#forms .form');
    assert.deepEqual(await names(), ['充值问题反馈表', '账号申诉表', '满意度调查']);
    assert.deepEqual(posts[0], ['api/getFormList',
      [['uid', login.alice.uid], ['token', login.alice.token], ['format', 'json']], 10000]);

    // The search is case-sensitive and an empty field shows all.
    for (const [typed, shown] of [['申诉', ['账号申诉表']], ['表', ['充值问题反馈表', '账号申诉表']], ['调 查', []],
                                  ['', ['充值问题反馈表', '账号申诉表', '满意度调查']]]) {
      await page.locator('#search').fill(typed);
      assert.deepEqual(await names(), shown, `search "${typed}"`);
    }
    await page.locator('#forms .form', { hasText: '账号申诉表' }).click();
    const [sent] = await takeCalls(page);
    assert.equal(sent.name, 'sendPlayerForm');
    assert.equal(sent.args[1], '账号申诉表');
    assert.match(sent.args[0], /^\d+$/);

    await browser.call('loadFormList', login.carol.uid, login.carol.token);
    await page.locator('#state', { hasText: '没有表单,需至后台添加表单' }).waitFor();
    assert.deepEqual(await names(), []);

    // Failed, then loaded again with the kept agent.
    browser.post = answer({ result: false, error: { message: 'busy' } });
    await browser.call('loadFormList', login.alice.uid, login.alice.token);
    await page.locator('#retry', { hasText: '重新加载' }).waitFor();
    browser.post = viaBackend;
    await page.locator('#retry').click();
    await page.waitForSelector('#forms .form');
    assert.equal((await names()).length, 3);
    assert.deepEqual(browser.errors, []);
  });

  test('the form list gives up on a silent back end after its time-out', { timeout: 30000 }, async () => {
    const posts = [];
    const browser = await open('selectForm.html', stall(posts));
    await browser.call('loadFormList', login.alice.uid, login.alice.token);
    await browser.page.locator('#retry', { hasText: '重新加载' }).waitFor({ timeout: 15000 });
    assert.equal(posts[0].timeoutMs, 10000);
  });
});

describe('picture viewer page', () => {
  const picture = (name) => `${ORIGIN}/qrc/Icon/Resources/icon/${name}`;

  test('shows the clicked picture once and first, the others after it', async () => {
    const browser = await open('showImage.html');
    const { page } = browser;
    const clicked = picture('noRight.png');
    const list = [picture('tipsIcon.png'), clicked, picture('box_bg.png?size=2')];
    await browser.call('showImage', clicked, b64(JSON.stringify(list)));

    const originals = await page.locator('#pictures img').evaluateAll((all) => all.map((i) => i.getAttribute('data-original')));
    assert.deepEqual(originals, [`${clicked}?showHd=1`, `${list[0]}?showHd=1`, `${picture('box_bg.png')}?size=2&showHd=1`]);
    await page.locator('.viewer-canvas img').waitFor();
    assert.equal(await page.locator('.viewer-canvas img').getAttribute('src'), `${clicked}?showHd=1`);
    assert.equal(await page.locator('.viewer-navbar').isVisible().catch(() => false), false);

    // The viewer's own close: the page resets itself and asks to be hidden.
    await page.locator('.viewer-close').click();
    await waitForCalls(page, 1);
    assert.deepEqual(await takeCalls(page), [{ name: 'closeSelf', args: [''] }]);
    assert.deepEqual(await page.locator('#pictures img').evaluateAll((all) => all.map((i) => i.getAttribute('src'))),
                     ['/qrc/Icon/Resources/icon/loading.gif']);
    assert.deepEqual(browser.errors.filter((e) => !/404|Failed to load/.test(e)), []);
  });
});

describe('outside text never runs as script', () => {
  // One page of each kind, given every payload in turn as the back end or the window would.
  test('notices, form names, error texts and picture addresses', { timeout: 120000 }, async () => {
    let served = null;
    const notice = await open('centerTips.html', async () => served);
    const forms = await open('selectForm.html', async () => served);
    const viewer = await open('showImage.html');
    for (const [name, payload] of INJECTIONS) {
      await notice.call('setContent', b64(payload));
      await expectNothingRan(notice.page, `handed-over notice: ${name}`);
      served = { ok: true, text: JSON.stringify({ result: true, data: { cast: payload } }) };
      await notice.call('setContent', '');
      await waitForCalls(notice.page, 1);
      await takeCalls(notice.page);
      await expectNothingRan(notice.page, `fetched notice: ${name}`);

      served = { ok: true, text: JSON.stringify({ result: true, data: [{ id: payload, formName: payload }] }) };
      await forms.call('loadFormList', 'u', 't');
      await forms.page.locator('#forms .form').first().waitFor();
      // A name is shown as the text it is.
      assert.equal(await forms.page.locator('#forms .form').innerText(), payload);
      await expectNothingRan(forms.page, `form name: ${name}`);
      served = { ok: true, text: JSON.stringify({ result: false, error: { message: payload } }) };
      await forms.call('loadFormList', 'u', 't');
      await forms.page.locator('#retry').waitFor();
      await expectNothingRan(forms.page, `form error: ${name}`);

      await viewer.call('showImage', payload, b64(JSON.stringify([payload, 'javascript:window.__xss=7', payload + '2'])));
      await expectNothingRan(viewer.page, `picture address: ${name}`);
    }
  });
});

describe('pickers and the help pages', () => {
  test('the face panel: 104 named faces, 13 to a row, animated under the pointer', async () => {
    const browser = await open('facePanel.html');
    const { page } = browser;
    const faces = page.locator('.face');
    assert.equal(await faces.count(), 104);
    const boxes = await faces.evaluateAll((all) => all.map((f) => {
      const r = f.getBoundingClientRect();
      return [r.left, r.top, r.width, r.height];
    }));
    assert.deepEqual(boxes[0].slice(2), [34, 34]);
    assert.equal(boxes[12][1], boxes[0][1]);
    assert.equal(boxes[13][1], boxes[0][1] + 34);
    assert.equal(boxes[103][0] + boxes[103][2], 443 - 1 + boxes[0][0] - 1 + 1);
    const titles = await faces.evaluateAll((all) => all.map((f) => f.title));
    assert.equal(new Set(titles).size, 104);
    assert.ok(titles.every((t) => /^[\u4e00-\u9fff]+$/.test(t)), 'Chinese tool tips');
    assert.ok(await page.evaluate(() => [...document.images].every((i) => i.complete && i.naturalWidth > 0)),
              'every face picture loads');

    const face = faces.nth(27);
    assert.equal(await face.locator('img').getAttribute('src'), '/qrc/Icon/Resources/icon/face/27.jpg');
    await face.hover();
    assert.equal(await face.locator('img').getAttribute('src'), '/qrc/Icon/Resources/icon/face/27.gif');
    await face.click();
    assert.deepEqual(await takeCalls(page), [{ name: 'selectFaceSlot', args: ['27'] }]);
    await faces.nth(0).hover();
    assert.equal(await face.locator('img').getAttribute('src'), '/qrc/Icon/Resources/icon/face/27.jpg');
    assert.deepEqual(browser.errors, []);
  });

  test('the language picker offers the 28 languages under six headings', async () => {
    const browser = await open('language.html');
    const { page } = browser;
    assert.deepEqual(await page.locator('.language-heading').allInnerTexts(),
                     ['ABC', 'DEFG', 'HIJKLMN', 'OPQRST', 'UVWX', 'YZ']);
    const codes = await page.locator('.language').evaluateAll((all) => all.map((l) => l.dataset.lang));
    assert.deepEqual(codes, ['ara', 'est', 'bul', 'pl', 'dan', 'de', 'ru', 'fra', 'fin', 'kor', 'nl', 'cs', 'rom',
                             'pt', 'jp', 'swe', 'slo', 'th', 'wyw', 'spa', 'el', 'hu', 'zh', 'en', 'it', 'vie', 'yue', 'cht']);
    await page.locator('.language', { hasText: '繁体中文' }).click();
    await page.locator('.language', { hasText: '日语' }).click();
    assert.deepEqual(await takeCalls(page), [{ name: 'selectLanguage', args: ['cht'] }, { name: 'selectLanguage', args: ['jp'] }]);
  });

  test('the help and no-rights pages show their texts as text and report their buttons', async () => {
    const help = await open('copyright.html');
    await help.call('setVersion', 'Standard 1.2.7', '201802');
    await help.call('setPublisher', 'Tarvo <b>科技</b>', '© 2026 \'Tarvo\' \\ "版权所有"');
    assert.equal(await help.page.locator('.about-version').innerText(), '版本号 : Standard 1.2.7(201802)');
    assert.equal(await help.page.locator('#publisherName').innerText(), 'Tarvo <b>科技</b>');
    assert.equal(await help.page.locator('#publisherCopyright').innerText(), '© 2026 \'Tarvo\' \\ "版权所有"');
    for (const text of ['《Tarvo云客服使用协议》', '《使用手册和帮助文档》', '升级套餐', '检查更新']) {
      await help.page.getByText(text).click();
    }
    assert.deepEqual((await takeCalls(help.page)).map((c) => c.args[0]), ['agreement', 'helpCenter', 'buyNow', 'checkVersion']);

    const noRights = await open('noRights.html');
    assert.equal(await noRights.page.locator('.no-rights-text').innerText(), '您当前的版本不包含此项功能');
    await noRights.page.getByText('了解功能').click();
    await noRights.page.getByText('开通功能').click();
    assert.deepEqual((await takeCalls(noRights.page)).map((c) => c.args[0]), ['seeNow', 'buyNow']);
    assert.ok(await noRights.page.evaluate(() => document.images[0].naturalWidth > 0), 'the picture loads');
  });
});
