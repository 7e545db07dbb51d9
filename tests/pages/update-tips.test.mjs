// The update prompt page with a stand-in for its window, and the action centre's version check:
// what the agent reads, what the buttons call, and that the service's change list cannot run
// script in the page.
import { test, describe, after } from 'node:test';
import assert from 'node:assert/strict';
import { openPage } from './support/browser.mjs';
import { fakeChannel, openChannel, takeCalls } from './support/bridge.mjs';

const b64 = (text) => Buffer.from(text, 'utf8').toString('base64');
const answerOf = (data) => b64(JSON.stringify({ result: true, data }));

// The picture of the hostile list does not load, on purpose: no page fault.
const scriptErrors = (browser) => browser.errors.filter((e) => !e.startsWith('Failed to load resource'));

const opened = [];
after(async () => { await Promise.all(opened.map((b) => b.close())); });

async function open(file, options = {}) {
  const browser = await openPage({ file, init: fakeChannel(file, options.post ? { post: '__servicePost' } : {}),
                                   expose: options.post ? { __servicePost: options.post } : {} });
  opened.push(browser);
  await openChannel(browser.page);
  browser.call = (name, ...args) => browser.page.evaluate(([n, a]) => window[n](...a), [name, args]);
  return browser;
}

describe('update prompt page', () => {
  const headline = (page) => page.locator('#headline').textContent();
  // The list as the agent reads it, one line per block.
  const changes = async (page) => (await page.locator('#changes').innerText()).replace(/\n+/g, '\n');

  test('shows the version, the kind of update and the change list; the buttons call the window', async () => {
    const browser = await open('updateTips.html');
    const { page } = browser;
    assert.equal(await page.locator('#headline').isVisible(), false);
    assert.equal(await page.locator('#changesEmpty').isVisible(), true);

    const cases = [
      // isMust as sent, the headline shown
      ['1', '发现新的客户端版本 1.0.128 (12.3MB)，强制升级！'],
      [1, '发现新的客户端版本 1.0.128 (12.3MB)，强制升级！'],
      ['0', '发现新的客户端版本 1.0.128 (12.3MB)，可选升级！'],
      [undefined, '发现新的客户端版本 1.0.128 (12.3MB)，可选升级！'],
    ];
    for (const [isMust, shown] of cases) {
      await browser.call('setUpdateData', answerOf({ isMust, versionName: '1.0.128', packSize: '12.3MB',
                                                     updateContent: b64('<ul><li>修复转接失败</li><li>新增表情</li></ul>') }));
      assert.equal(await headline(page), shown, `isMust ${isMust}`);
    }
    assert.equal(await changes(page), '修复转接失败\n新增表情');
    assert.equal(await page.locator('#changesEmpty').isVisible(), false);

    await page.click('#later');
    await page.click('#now');
    assert.deepEqual(await takeCalls(page), [{ name: 'closeClick', args: [] }, { name: 'beginDown', args: [''] }]);
    assert.deepEqual(browser.errors, []);
  });

  test('where the package manager brings new builds the page says so and offers no download', async () => {
    const browser = await open('updateTips.html', ['closeClick', 'beginDown']);
    const { page } = browser;
    const answer = answerOf({ isMust: '0', versionName: '1.0.128', packSize: '2MB', updateContent: b64('<p>新</p>') });
    await browser.call('setUpdateData', answer, 'package');
    assert.equal(await page.locator('#packageNote').innerText(), '新版本由管理员通过系统的软件包管理器安装，无需在此下载。');
    assert.equal(await page.locator('#now').isVisible(), false);
    assert.equal(await page.locator('#later').innerText(), '知道了');
    await page.click('#later');
    assert.deepEqual(await takeCalls(page), [{ name: 'closeClick', args: [] }]);
    // The self-updating installation keeps both buttons.
    await browser.call('setUpdateData', answer);
    assert.equal(await page.locator('#packageNote').isVisible(), false);
    assert.equal(await page.locator('#now').isVisible(), true);
    assert.equal(await page.locator('#later').innerText(), '以后再说');
    assert.deepEqual(browser.errors, []);
  });

  test('the change list runs no script; its text stays readable, the page keeps working', async () => {
    const browser = await open('updateTips.html');
    const { page } = browser;
    await page.evaluate(() => { window.__ran = []; });
    const hostile = '<p>修复<b>登录</b>问题</p>' +
      '<img src="x" onerror="window.__ran.push(\'onerror\')">' +
      '<script>window.__ran.push(\'script\')</script>' +
      '<svg><script>window.__ran.push(\'svg\')</script></svg>' +
      '<a href="javascript:window.__ran.push(\'link\')" id="bad">详情</a>' +
      '<style>#now { display: none }</style>' +
      '<iframe src="javascript:parent.__ran.push(\'frame\')"></iframe>';
    await browser.call('setUpdateData', answerOf({ isMust: '1', versionName: '<b>2.0</b>', packSize: '1MB',
                                                   updateContent: b64(hostile) }));
    // Ids from outside carry a prefix, so they never stand for the page's own.
    await page.click('#user-content-bad');
    await page.waitForTimeout(200);
    assert.deepEqual(await page.evaluate(() => window.__ran), []);
    assert.equal(await changes(page), '修复登录问题\n详情');
    assert.equal(await page.locator('#changes script, #changes iframe, #changes style, [onerror]').count(), 0);
    // The version name is text, markup and all.
    assert.equal(await headline(page), '发现新的客户端版本 <b>2.0</b> (1MB)，强制升级！');
    assert.equal(await page.locator('#now').isVisible(), true);
    await page.click('#now');
    assert.deepEqual(await takeCalls(page), [{ name: 'beginDown', args: [''] }]);
    assert.deepEqual(scriptErrors(browser), []);
  });

  test('a damaged answer leaves the page as it was', async () => {
    const browser = await open('updateTips.html');
    const { page } = browser;
    await browser.call('setUpdateData', answerOf({ isMust: '0', versionName: '1.0.128', packSize: '2MB',
                                                   updateContent: b64('<p>旧的</p>') }));
    const before = [await headline(page), await changes(page)];
    for (const argument of ['%%%%', b64('{"result":'), b64('null'), b64('[1]'), '', undefined]) {
      await browser.call('setUpdateData', argument);
      assert.deepEqual([await headline(page), await changes(page)], before, `setUpdateData(${argument})`);
    }
    // An answer without data or change list says there is nothing to list.
    await browser.call('setUpdateData', b64('{"result":true}'));
    assert.equal(await headline(page), '发现新的客户端版本  ()，可选升级！');
    assert.equal(await page.locator('#changesEmpty').isVisible(), true);
    assert.deepEqual(browser.errors, []);
  });
});

describe('version check of the action centre page', () => {
  test('hands the service\'s answer to the window as it came; a failed request hands nothing', async () => {
    const posts = [];
    let outcome = { ok: true, text: '{"result":false,"error":{"message":"当前版本已是最新"}}' };
    const browser = await open('actionCenter.html', { post: async (path, fields, ms) => {
      posts.push({ path, fields, ms });
      if (outcome instanceof Error) throw outcome;
      return outcome;
    } });
    const { page } = browser;
    await browser.call('loadSayTypeList', b64(JSON.stringify({ uid: 'u1', token: 't1' })));
    // The agent's identity also asks for the product list; only the version check is looked at here.
    posts.length = 0;

    await browser.call('checkVersion', '127');
    assert.deepEqual(posts, [{ path: 'api/checkVersion', ms: 3000, fields: [
      ['uid', 'u1'], ['token', 't1'], ['versionNo', '127'], ['marketos', '1'], ['format', 'json']] }]);
    assert.deepEqual(await takeCalls(page), [{ name: 'checkVersionUpdateResult', args: [outcome.text] }]);

    for (const failure of [{ ok: false, text: 'time-out' }, new Error('network down')]) {
      outcome = failure;
      await browser.call('checkVersion', '127');
      assert.deepEqual(await takeCalls(page), []);
    }
    assert.equal(posts.length, 3);
    assert.deepEqual(browser.errors, []);
  });
});
