// The action centre's canned replies and knowledge base against the reference back end: the
// personal switch, the filter with its F-key numbers, choosing by click and by F-key, adding and
// editing the agent's own replies, a list that cannot be loaded, the knowledge base search, and
// texts from outside that must stay text.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import {
  startTestServer, loginAs, ACCOUNTS, openServedPage, scriptErrors, b64Json,
} from './support/servedPages.mjs';

let server;
let alice;
before(async () => {
  server = await startTestServer();
  alice = await loginAs(server, ACCOUNTS.alice);
});
after(async () => { await server?.close(); });

const db = () => server.ctx.db;
const addCompanyReply = (companyId, ownerUid, description) =>
  db().prepare('INSERT INTO canned_replies (companyId, ownerUid, cateId, description) VALUES (?, ?, ?, ?)')
    .run(companyId, ownerUid, '-1', description);
const replyRow = (id) => db().prepare('SELECT ownerUid, description FROM canned_replies WHERE id = ?').get(Number(id));

// The page as the main window prepares it, with a player selected so the player panel shows.
async function openCentre(agent) {
  const browser = await openServedPage('actionCenter.html', server);
  await browser.call('loadSayTypeList', b64Json({ uid: agent.uid, token: agent.token }));
  await browser.call('selectPlayer', 'dragon___ios___90001', '0');
  await browser.calls();
  return browser;
}

// The shown lines: [F-key prefix, text], in list order.
const shownLines = (page) => page.$$eval('#replyList .reply-line', (ls) => ls.filter((l) => !l.hidden)
  .map((l) => [l.querySelector('.reply-choice').textContent, l.querySelector('.reply-text').textContent]));
const lineWith = (page, text) => page.locator('#replyList .reply-line', { hasText: text });

describe('canned replies', { timeout: 120000 }, () => {
  test('the personal switch, the filter and its F-key numbers, choosing by click and by F-key', async () => {
    // Nine company replies about refunds: more than F1 to F8 can number.
    for (let i = 1; i <= 9; i++) addCompanyReply('1001', '0', `退款说明第${i}条`);
    const browser = await openCentre(alice);
    try {
      const { page } = browser;
      // The replies are the last of the lists (the company notice follows them).
      assert.deepEqual(browser.requests.filter((r) => r.path !== 'api/getSystemCast')
        .map((r) => [r.path, r.fields, r.timeoutMs]).slice(-1),
                       [['api/getHSList', [['uid', alice.uid], ['token', alice.token], ['format', 'json']], 5000]]);
      await page.locator('#actionTabs .action-tab', { hasText: '话术' }).click();
      const own = '小爱已经记录您的问题，会尽快给您回复哦~';
      // Alice has a reply of her own, so her own show first, with the editing hint.
      assert.deepEqual(await shownLines(page), [['', own]]);
      assert.equal(await lineWith(page, own).getAttribute('title'), `[右击可编辑此话术]${own}`);
      assert.equal(await page.locator('#replyScope .is-selected').textContent(), '个人话术');
      assert.equal(await page.locator('#replyFilter').getAttribute('placeholder'), '聊天框输入#关键字...');
      await page.locator('#replyScope .reply-scope', { hasText: '全部话术' }).click();
      assert.equal((await shownLines(page)).length, 14);
      assert.equal(await lineWith(page, '感谢您的耐心等待').getAttribute('title'), '感谢您的耐心等待，祝您游戏愉快！');
      // Another agent's own reply is not hers to see.
      assert.equal(await lineWith(page, '稍等，我帮您转给').count(), 0);

      const recharge = '充值到账可能有延迟，请您稍等5分钟后重新登录游戏查看。';
      const thanks = '感谢您的耐心等待，祝您游戏愉快！';
      const refunds = (n) => Array.from({ length: n }, (_, i) => `退款说明第${i + 1}条`);
      const cases = [
        // typed into the filter box, the lines shown with their prefixes
        ['充值', [['[按F1选择]', recharge]]],
        ['充值 感谢', [['[按F1选择]', recharge], ['[按F2选择]', thanks]]],
        // Doubled and trailing spaces add no word that would match every line.
        ['充值  感谢 ', [['[按F1选择]', recharge], ['[按F2选择]', thanks]]],
        ['退款', refunds(9).map((t, i) => [i < 8 ? `[按F${i + 1}选择]` : '', t])],
        ['没有这样的话术', []],
      ];
      for (const [typed, lines] of cases) {
        await page.locator('#replyFilter').fill(typed);
        assert.deepEqual(await shownLines(page), lines, typed);
      }
      assert.equal(await page.locator('#replyEmpty').isVisible(), true);
      // Emptied again under the personal switch: only her own, the marks gone.
      await page.locator('#replyScope .reply-scope', { hasText: '个人话术' }).click();
      await page.locator('#replyFilter').fill('');
      assert.deepEqual(await shownLines(page), [['', own]]);

      // The chat input's look-up fills the box; F-keys there and from the chat input choose.
      await browser.call('searchHs', '退款');
      assert.equal(await page.locator('#replyFilter').inputValue(), '退款');
      await page.locator('#replyFilter').press('F3');
      assert.deepEqual(await browser.calls(), [{ name: 'selectHs', args: ['退款说明第3条', '1'] }]);
      for (const [code, chosen] of [['112', '退款说明第1条'], ['119', '退款说明第8条']]) {
        assert.equal(await browser.call('selectHsFast', code), true, code);
        assert.deepEqual(await browser.calls(), [{ name: 'selectHs', args: [chosen, '1'] }], code);
      }
      // Outside F1 to F8, or a number no line has, chooses nothing.
      await browser.call('searchHs', '充值');
      for (const code of ['111', '113', '120', 'F1', '']) assert.equal(await browser.call('selectHsFast', code), false, code);
      assert.deepEqual(await browser.calls(), []);
      // A click appends the line's text without its prefix.
      await lineWith(page, '充值到账').click();
      assert.deepEqual(await browser.calls(), [{ name: 'selectHs', args: [recharge] }]);
      assert.deepEqual(scriptErrors(browser), []);
    } finally {
      await browser.close();
    }
  });

  test('adding and editing her own replies; another agent\'s reply cannot be edited', async () => {
    const browser = await openCentre(alice);
    try {
      const { page } = browser;
      await page.locator('#actionTabs .action-tab', { hasText: '话术' }).click();
      assert.equal(await page.locator('#replyAdd').getAttribute('placeholder'), '快速添加话术...');
      const add = async (text) => {
        await page.locator('#replyAdd').fill(text);
        browser.requests.length = 0;
        await page.locator('#replyAddButton').click();
        await page.waitForTimeout(300);
      };
      // Blank adds nothing.
      await add('   ');
      assert.deepEqual(browser.requests, []);
      // Without an answer the text stays in the field for another try.
      browser.network = 'down';
      await add('请稍等片刻');
      assert.equal(browser.requests.length, 1);
      assert.equal(await page.locator('#replyAdd').inputValue(), '请稍等片刻');
      assert.equal(await lineWith(page, '请稍等片刻').count(), 0);
      browser.network = 'up';
      await add('请稍等片刻');
      assert.deepEqual(browser.requests.map((r) => [r.path, r.fields, r.timeoutMs]), [['api/addHSInfo',
        [['uid', alice.uid], ['token', alice.token], ['hsContent', '请稍等片刻'], ['cateId', '-1'], ['format', 'json']],
        3000]]);
      const added = lineWith(page, '请稍等片刻');
      await added.waitFor();
      assert.equal(await page.locator('#replyAdd').inputValue(), '');
      const id = await added.getAttribute('data-id');
      assert.deepEqual(replyRow(id), { ownerUid: alice.uid, description: '请稍等片刻' });
      assert.equal(await added.getAttribute('title'), '[右击可编辑此话术]请稍等片刻');

      // Right click edits; leaving the field stores the change.
      const edit = async (line, text) => {
        await line.click({ button: 'right' });
        const field = line.locator('.reply-edit');
        await field.fill(text);
        browser.requests.length = 0;
        await field.evaluate((f) => f.blur());
        await page.waitForTimeout(300);
      };
      await edit(added, '请稍等，马上为您查询');
      assert.deepEqual(browser.requests.map((r) => [r.path, r.fields, r.timeoutMs]), [['api/editHS',
        [['uid', alice.uid], ['token', alice.token], ['format', 'json'], ['sid', id], ['content', '请稍等，马上为您查询']],
        5000]]);
      assert.equal(await page.locator(`#replyList .reply-line[data-id="${id}"] .reply-text`).textContent(),
                   '请稍等，马上为您查询');
      assert.deepEqual(replyRow(id), { ownerUid: alice.uid, description: '请稍等，马上为您查询' });
      // Emptied, the line goes and so does the reply.
      await edit(page.locator(`#replyList .reply-line[data-id="${id}"]`), '');
      assert.deepEqual(browser.requests.map((r) => r.fields.slice(3)), [[['sid', id], ['content', '']]]);
      assert.equal(await page.locator(`#replyList .reply-line[data-id="${id}"]`).count(), 0);
      assert.equal(replyRow(id), undefined);

      // A company reply has no edit field.
      await page.locator('#replyScope .reply-scope', { hasText: '全部话术' }).click();
      await lineWith(page, '感谢您的耐心等待').click({ button: 'right' });
      assert.equal(await page.locator('#replyList .reply-edit').count(), 0);
      assert.deepEqual(scriptErrors(browser), []);
    } finally {
      await browser.close();
    }
  });

  test('a list that cannot be loaded offers to load it again', async () => {
    for (const failure of ['down', 'refused']) {
      const browser = await openServedPage('actionCenter.html', server);
      try {
        const { page } = browser;
        browser.network = failure === 'down' ? (path) => path === 'api/getHSList' : 'up';
        const token = failure === 'refused' ? 'not-the-token' : alice.token;
        await browser.call('loadSayTypeList', b64Json({ uid: alice.uid, token }));
        await browser.call('selectPlayer', 'dragon___ios___90001', '0');
        await page.locator('#actionTabs .action-tab', { hasText: '话术' }).click();
        const reload = page.locator('#replyReload');
        assert.equal(await reload.textContent(), '请求超时,重新加载', failure);
        assert.equal(await reload.isVisible(), true, failure);
        assert.equal(await page.locator('#replyEmpty').isVisible(), false, failure);
        if (failure === 'down') {
          browser.network = 'up';
          await reload.click();
          await lineWith(page, '小爱已经记录').waitFor();
          assert.equal(await reload.isVisible(), false);
        }
        assert.deepEqual(scriptErrors(browser), []);
      } finally {
        await browser.close();
      }
    }
  });
});

describe('knowledge base', { timeout: 120000 }, () => {
  test('searching, answers opening and closing, nothing found, a failed search, the chat page\'s look-up',
       async () => {
    const browser = await openCentre(alice);
    try {
      const { page } = browser;
      const titles = () => page.$$eval('#knowledgeList .knowledge-title', (ts) => ts.map((t) => t.textContent));
      const searches = () => browser.requests.filter((r) => r.path === 'api/getCQList');
      // Waits for the nth search and gives its answer time to be drawn.
      const waitForSearches = async (n) => {
        for (let i = 0; i < 100 && searches().length < n; i++) await page.waitForTimeout(50);
        await page.waitForTimeout(300);
      };
      assert.equal(await page.locator('#knowledgeField').getAttribute('placeholder'), '输入关键字...');
      assert.equal(await page.locator('#knowledgeSearch').getAttribute('title'), '开始检索');
      // The first opening searches with no words.
      await page.locator('#actionTabs .action-tab', { hasText: '知识库' }).click();
      await waitForSearches(1);
      assert.deepEqual(searches().map((r) => [r.fields, r.timeoutMs]),
                       [[[['uid', alice.uid], ['token', alice.token], ['kw', ''], ['format', 'json']], 3000]]);
      assert.deepEqual(await titles(), ['充值未到账怎么办', '账号被盗如何处理', '忘记密码']);
      // A title opens and closes its answer.
      const entry = page.locator('#knowledgeList .knowledge-entry', { hasText: '忘记密码' });
      await entry.locator('.knowledge-title').click();
      assert.equal(await entry.locator('.knowledge-answer').textContent(),
                   '引导玩家在登录界面点击“忘记密码”，通过绑定手机找回。!');
      assert.equal(await entry.locator('.knowledge-answer').isVisible(), true);
      await entry.locator('.knowledge-title').click();
      assert.equal(await entry.locator('.knowledge-answer').isVisible(), false);
      // Opening the tab again does not search again; typing does.
      await page.locator('#actionTabs .action-tab', { hasText: '话术' }).click();
      await page.locator('#actionTabs .action-tab', { hasText: '知识库' }).click();
      await page.locator('#knowledgeField').fill('密码');
      await waitForSearches(2);
      assert.equal(searches().length, 2);
      assert.deepEqual(await titles(), ['忘记密码']);
      await page.locator('#knowledgeField').fill('没有这回事');
      await waitForSearches(3);
      assert.deepEqual(await titles(), []);
      assert.equal(await page.locator('#knowledgeEmpty').textContent(), '没有找到与此有关的内容');
      assert.equal(await page.locator('#knowledgeEmpty').isVisible(), true);
      // A search that fails leaves the list as it was; the icon searches again.
      await page.locator('#knowledgeField').fill('账号');
      await waitForSearches(4);
      browser.network = 'down';
      await page.locator('#knowledgeField').fill('未到账');
      await waitForSearches(5);
      assert.deepEqual(await titles(), ['账号被盗如何处理']);
      browser.network = 'up';
      await page.locator('#knowledgeSearch').click();
      await waitForSearches(6);
      assert.deepEqual(await titles(), ['充值未到账怎么办']);

      // From the chat page: the tab comes forward with the text in the field.
      await page.locator('#actionTabs .action-tab', { hasText: '工单' }).click();
      await browser.call('searchProblem', '忘记');
      assert.equal(await page.locator('.action-page[data-page=knowledge]').isVisible(), true);
      assert.equal(await page.locator('#knowledgeField').inputValue(), '忘记');
      assert.deepEqual(await titles(), ['忘记密码']);
      assert.deepEqual(scriptErrors(browser), []);
    } finally {
      await browser.close();
    }
  });
});

describe('texts from outside', { timeout: 120000 }, () => {
  test('reply texts and knowledge entries stay text, and nothing in them runs', async () => {
    const payloads = [
      '<script>window.__ran = "script"</script>',
      '<img src=x onerror="window.__ran = \'img\'">',
      '<svg onload="window.__ran = \'svg\'"><circle r="5"/></svg>',
      '<a href="javascript:window.__ran=\'link\'">点我</a>',
      '<iframe srcdoc="<script>parent.__ran=\'iframe\'</script>"></iframe>',
      '"><img src=x onerror=window.__ran=1>[按F1选择]',
    ];
    // In Carol's company, so that the other tests' lists stay as the seed has them.
    for (const p of payloads) {
      addCompanyReply('1002', '0', p);
      db().prepare('INSERT INTO knowledge_base (companyId, problemName, problemAnswer) VALUES (?, ?, ?)')
        .run('1002', p, p);
    }
    const carol = await loginAs(server, ACCOUNTS.carol);
    const browser = await openCentre(carol);
    try {
      const { page } = browser;
      await page.locator('#actionTabs .action-tab', { hasText: '话术' }).click();
      // Her own replies, added and edited through the page, carry payloads as well.
      await page.locator('#replyAdd').fill(payloads[1]);
      await page.locator('#replyAddButton').click();
      const added = page.locator('#replyList .reply-line.is-personal');
      await added.waitFor();
      await added.click({ button: 'right' });
      await added.locator('.reply-edit').fill(payloads[2]);
      await added.locator('.reply-edit').evaluate((f) => f.blur());
      await page.locator('#replyScope .reply-scope', { hasText: '全部话术' }).click();
      const texts = await page.$$eval('#replyList .reply-text', (ts) => ts.map((t) => t.textContent));
      assert.deepEqual(texts.filter((t) => payloads.includes(t)), [...payloads, payloads[2]]);
      // Each line goes to the chat input as its characters, escaped, brackets and all.
      await page.locator('#replyFilter').fill('onerror');
      await page.locator('#replyFilter').press('F1');
      const [chosen] = await browser.calls();
      assert.equal(chosen.args[0], '&lt;img src=x onerror="window.__ran = \'img\'"&gt;');

      await page.locator('#actionTabs .action-tab', { hasText: '知识库' }).click();
      await page.locator('#knowledgeList .knowledge-title').first().waitFor();
      for (const title of await page.locator('#knowledgeList .knowledge-title').all()) await title.click();
      const answers = await page.$$eval('#knowledgeList .knowledge-answer', (as) => as.map((a) => a.textContent));
      assert.deepEqual(answers.filter((a) => payloads.includes(a.slice(0, -1))), payloads.map((p) => `${p}!`));
      await page.waitForTimeout(300);
      const planted = await page.evaluate(() => ({
        ran: window.__ran,
        elements: document.querySelectorAll('#replyList script, #replyList img, #replyList svg, #replyList iframe, ' +
          '#replyList a, #knowledgeList script, #knowledgeList img, #knowledgeList svg, #knowledgeList iframe, ' +
          '#knowledgeList a').length,
      }));
      assert.deepEqual(planted, { ran: undefined, elements: 0 });
      assert.deepEqual(scriptErrors(browser), []);
    } finally {
      await browser.close();
    }
  });
});
