// The message box page with a fake window, its requests answered by the reference back end, where
// a scripted player has written 45 lines to alice's company (three pages of 20: 26–45, 6–25, 1–5).
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { openPage } from './support/browser.mjs';
import { fakeChannel, openChannel, takeCalls } from './support/bridge.mjs';
import { requireFromBackend } from './support/protocol.mjs';

const { startTestServer, loginAs } = requireFromBackend('./test/helpers/server.js');
const { ACCOUNTS, PLAYERS, seededPlayer } = requireFromBackend('./test/helpers/seed.js');
const { ScriptedPlayer } = requireFromBackend('./support/scriptedPlayer.js');

const sourceDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const b64 = (text) => Buffer.from(text, 'utf8').toString('base64');
const PLAYER = PLAYERS.stars;
const LINES = 45;
const PICTURE_LINE = 30;
const DEFAULT_CHANNEL = 'qrc:/Icon/Resources/icon/defaultChannel.png';

// The player's lines: line 10 in Chinese, line 20 mentions "img" as text, line 30 is a picture.
const lineText = (i) => (i === 10 ? '充值没有到账 第10行' : i === 20 ? 'my img is lost 20' : `line ${i}`);

let server;
let agent;
before(async () => {
  server = await startTestServer();
  agent = await loginAs(server, ACCOUNTS.alice);
  // Only the scripted lines: the seed's own lines of this player go.
  server.ctx.db.prepare('DELETE FROM messages WHERE playerUid = ?').run(PLAYER);
  const player = await ScriptedPlayer.join(`http://127.0.0.1:${server.socketPort}`, seededPlayer(PLAYER));
  const picture = await readFile(path.join(sourceDir, 'resources/icons/defaultAvatar.png'));
  for (let i = 1; i <= LINES; i++) {
    const ack = i === PICTURE_LINE ? await player.sendPicture(picture) : await player.say(lineText(i));
    assert.equal(ack.result, true, `line ${i}`);
  }
  player.close();
});
after(async () => { await server?.close(); });

async function backendPost(p, fields) {
  const res = await fetch(server.baseUrl + p, {
    method: 'POST',
    headers: { 'Content-Type': 'application/x-www-form-urlencoded; charset=utf-8' },
    body: new URLSearchParams(fields).toString(),
  });
  return { ok: res.ok, text: await res.text() };
}

function recorder() {
  const posts = [];
  const state = { answer: backendPost };
  return {
    posts,
    state,
    post: async (p, fields, timeoutMs) => {
      posts.push({ path: p, fields: Object.fromEntries(fields), order: fields.map((f) => f[0]), timeoutMs });
      return state.answer(p, fields);
    },
  };
}

async function openHistory(rec) {
  const browser = await openPage({ file: 'messageManage.html', init: fakeChannel('messageManage.html', { post: '__servicePost' }),
                                   expose: { __servicePost: rec.post }, loopback: true });
  await openChannel(browser.page);
  browser.call = (name, ...args) => browser.page.evaluate(([n, a]) => window[n](...a), [name, args]);
  return browser;
}

const recent = (extra = []) => JSON.stringify([
  { uid: PLAYERS.dragonIos, avatarUrl: DEFAULT_CHANNEL, productCode: 'dragon', nickName: '傲天战神' },
  { uid: 'system', avatarUrl: DEFAULT_CHANNEL, productCode: '', nickName: '群聊' },
  { uid: ACCOUNTS.bob.uid, avatarUrl: 'http://127.0.0.1:1/bob.png', productCode: '', nickName: '小博' },
  { uid: PLAYER, avatarUrl: DEFAULT_CHANNEL, productCode: 'stars', nickName: 'Star Walker' },
  ...extra,
]);

// What the pane shows: the first and last line texts and the number of blocks.
async function shown(page) {
  return page.evaluate(() => {
    const bodies = $('#messageList .entry-body').map((i, b) => b.textContent).get();
    return { first: bodies[0], last: bodies[bodies.length - 1], count: bodies.length,
             notice: $('#messageList .tv-empty').text() };
  });
}
const settled = (page) => page.waitForFunction(() => $('#messageList .loading').length === 0);
const logPosts = (rec) => rec.posts.filter((p) => p.path === 'api/getChatLog');

describe('message box', () => {
  let browser;
  let page;
  const rec = recorder();
  const start = async (first = PLAYER, firstName = 'Star Walker', entries = '[]', recentText = recent()) => {
    rec.posts.length = 0;
    await browser.call('loadUserList', entries, agent.uid, agent.token, first, recentText, firstName);
    await settled(page);
  };
  const click = async (selector) => { await page.locator(selector).first().click(); await settled(page); };
  before(async () => {
    browser = await openHistory(rec);
    page = browser.page;
  });
  after(async () => { await browser?.close(); });

  test('entries and recent contacts, then page 1 of the first conversation at the bottom', async () => {
    const entry = JSON.stringify([{ uid: PLAYERS.farm, nickName: '开心农夫', avatarUrl: DEFAULT_CHANNEL }]);
    await start(PLAYER, 'Star Walker', entry);
    const lines = await page.evaluate(() => $('#userList .contact').map((i, l) =>
      [[l.dataset.uid, $(l).find('.name').text(), l.classList.contains('is-selected')]]).get());
    assert.deepEqual(lines, [
      [PLAYERS.farm, '开心农夫', false],
      [PLAYERS.dragonIos, '傲天战神', false],
      [ACCOUNTS.bob.uid, '小博', false],
      [PLAYER, 'Star Walker', true],
    ]);
    assert.deepEqual(rec.posts, [{
      path: 'api/getChatLog', timeoutMs: 15000,
      fields: { uid: agent.uid, token: agent.token, messageUid: PLAYER, page: '1', date: '0', searchKey: '', format: 'json' },
      order: ['uid', 'token', 'messageUid', 'page', 'date', 'searchKey', 'format'],
    }]);
    assert.deepEqual(await shown(page), { first: 'line 26', last: 'line 45', count: 20, notice: '' });
    const heading = await page.evaluate(() => [$('.entry-head').first().text(), $('.entry-head').first().attr('class')]);
    assert.match(heading[0], /^Star Walker \d{4}-\d\d-\d\d \d\d:\d\d:\d\d$/);
    assert.match(heading[1], /from-contact/);
    const atBottom = await page.evaluate(() => { const m = $('#messageList')[0]; return m.scrollTop + m.clientHeight >= m.scrollHeight - 2; });
    assert.equal(atBottom, true);

    // The product icons reach the pictures still showing the default.
    await browser.call('setProductList', b64(JSON.stringify([{ productCode: 'dragon', icon: 'http://127.0.0.1:1/d.png', grayIcon: '' }])));
    const icon = await page.evaluate((uid) => $(`#userList .contact[data-uid="${uid}"] img`).attr('src'), PLAYERS.dragonIos);
    assert.equal(icon, 'http://127.0.0.1:1/d.png');

    // The first conversation need not be listed: it is put at the top, selected.
    await start(PLAYERS.dragonAndroid, '小雨点', '[]', '[]');
    assert.deepEqual(await page.evaluate(() => $('#userList .contact').map((i, l) => [[l.dataset.uid, $(l).text(), l.classList.contains('is-selected')]]).get()),
                     [[PLAYERS.dragonAndroid, '小雨点', true]]);
  });

  test('paging: first, previous on the oldest, next down to page 1, last', async () => {
    await start();
    // [button, page asked for (null: nothing asked), first and last line shown]
    const steps = [
      ['#firstPage', 3, 'line 1', 'line 5'],
      ['#prevPage', null, 'line 1', 'line 5'],
      ['#nextPage', 2, 'line 6', 'line 25'],
      ['#nextPage', 1, 'line 26', 'line 45'],
      ['#nextPage', 1, 'line 26', 'line 45'],
      ['#prevPage', 2, 'line 6', 'line 25'],
      ['#lastPage', 1, 'line 26', 'line 45'],
    ];
    for (const [button, asked, first, last] of steps) {
      rec.posts.length = 0;
      await click(button);
      const posts = logPosts(rec);
      assert.deepEqual(posts.map((p) => [p.fields.page, p.fields.searchKey]), asked === null ? [] : [[String(asked), '']], button);
      const got = await shown(page);
      assert.deepEqual([got.first, got.last], [first, last], `${button} → page ${asked}`);
    }
    // A failed answer leaves the no-more mark: "上一页" then asks nothing.
    rec.state.answer = async () => ({ ok: false, text: 'timeout' });
    await click('#nextPage');
    assert.equal((await shown(page)).notice, '加载聊天记录失败');
    rec.state.answer = backendPost;
    rec.posts.length = 0;
    await click('#prevPage');
    assert.deepEqual(rec.posts, []);
  });

  test('a keyword is sent for page 1 only and highlighted in the text, never in markup', async () => {
    await page.selectOption('#searchType', '2');
    for (const [keyword, line] of [['充值', '充值没有到账 第10行'], ['IMG', 'my img is lost 20']]) {
      await page.fill('#searchKey', keyword);
      rec.posts.length = 0;
      await click(`#userList .contact[data-uid="${PLAYER}"]`);
      assert.deepEqual(logPosts(rec).map((p) => [p.fields.page, p.fields.searchKey]), [['1', keyword]]);
      const got = await page.evaluate(() => ({
        bodies: $('.entry-body').map((i, b) => b.textContent).get(),
        marks: $('.highlight').map((i, m) => m.textContent).get(),
        links: $('.entry-head .around').map((i, a) => a.textContent).get(),
      }));
      assert.deepEqual(got.bodies, [line], keyword);
      assert.deepEqual(got.marks, [line.match(new RegExp(keyword, 'i'))[0]], keyword);
      assert.deepEqual(got.links, ['查看前后消息']);
    }
    // Paging sends no keyword but keeps marking it; the picture on page 1 keeps its attributes.
    rec.posts.length = 0;
    await click('#lastPage');
    assert.deepEqual(logPosts(rec).map((p) => p.fields.searchKey), ['']);
    const picture = await page.evaluate(() => {
      const img = $('#messageList img.openImage')[0];
      return { html: img.outerHTML, marks: $('.highlight').map((i, m) => m.textContent).get() };
    });
    assert.match(picture.html, /^<img class="openImage" style="max-width:100%;" src="http:\/\/127\.0\.0\.1:\d+\/apiForFile\/getPlayerFiles\?key=[^"]+">$/);
    assert.deepEqual(picture.marks, []);
    rec.posts.length = 0;
    await click('#prevPage');
    assert.deepEqual(await page.evaluate(() => $('.highlight').map((i, m) => m.closest('.entry-body').textContent).get()),
                     ['my img is lost 20']);
    await page.fill('#searchKey', '');
    await page.selectOption('#searchType', '1');
  });

  test('"查看前后消息" opens the page that holds the line, marked', async () => {
    await page.selectOption('#searchType', '2');
    await page.fill('#searchKey', '第10行');
    await click(`#userList .contact[data-uid="${PLAYER}"]`);
    rec.posts.length = 0;
    await page.locator('.around').click();
    await page.waitForFunction(() => $('.entry').length > 1);
    await settled(page);
    const [offset, log] = rec.posts;
    assert.equal(offset.path, 'api/getOffset');
    assert.deepEqual(offset.order, ['uid', 'token', 'messageUid', 'keyword', 'id', 'maxPage', 'format']);
    assert.deepEqual([offset.fields.messageUid, offset.fields.keyword, offset.fields.maxPage], [PLAYER, '第10行', '20']);
    assert.deepEqual([log.fields.page, log.fields.searchKey], ['2', '']);
    const got = await shown(page);
    assert.deepEqual([got.first, got.last], ['line 6', 'line 25']);
    assert.deepEqual(await page.evaluate(() => $('.highlight').map((i, m) => m.textContent).get()), ['第10行']);
    await page.fill('#searchKey', '');
    await page.selectOption('#searchType', '1');
  });

  test('an answer for an earlier click is dropped', async () => {
    await start();
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    rec.state.answer = async (p, fields) => {
      const answer = await backendPost(p, fields);
      if (Object.fromEntries(fields).messageUid === ACCOUNTS.bob.uid) await held;
      return answer;
    };
    await page.locator(`#userList .contact[data-uid="${ACCOUNTS.bob.uid}"]`).click();
    await click(`#userList .contact[data-uid="${PLAYER}"]`);
    release();
    await page.waitForTimeout(300);
    rec.state.answer = backendPost;
    assert.deepEqual(await shown(page), { first: 'line 26', last: 'line 45', count: 20, notice: '' });
  });

  test('searching the service for users and for messages', async () => {
    await start();
    let release;
    rec.state.answer = async (p, fields) => {
      if (p === 'api/searchPlayer') await new Promise((resolve) => { release = resolve; });
      return backendPost(p, fields);
    };
    // [selector, keyword, result names]
    const cases = [
      ['1', 'Star', ['Star Walker']],
      ['2', '充值没有', ['Star Walker']],
      ['2', 'openImage', []],
      ['1', '不存在的玩家', []],
    ];
    for (const [type, keyword, names] of cases) {
      await page.selectOption('#searchType', type);
      await page.fill('#searchKey', keyword);
      rec.posts.length = 0;
      await page.press('#searchKey', 'Enter');
      await page.waitForFunction(() => $('#resultList .loading').text() === '正在努力加载...');
      assert.equal(await page.locator('#messageList .entry').count(), 0);
      release();
      await page.waitForFunction(() => $('#resultList .loading').length === 0);
      assert.deepEqual(rec.posts.map((p) => [p.path, p.fields.keyword, p.fields.type]), [['api/searchPlayer', keyword, type]]);
      const got = await page.evaluate(() => ({ names: $('#resultList .contact').map((i, l) => $(l).text()).get(),
                                              empty: $('#resultList .tv-empty').text() }));
      assert.deepEqual(got, { names, empty: names.length ? '' : '没有找到相近的结果' }, `${type} ${keyword}`);
    }
    rec.state.answer = backendPost;
    await page.selectOption('#searchType', '1');
    await page.fill('#searchKey', 'Star');
    await page.press('#searchKey', 'Enter');
    await page.waitForSelector('#resultList .contact');
    await click('#resultList .contact');
    assert.equal((await shown(page)).last, 'line 45');
    assert.equal(await page.locator('#userList .contact.is-selected').count(), 0);
    await page.fill('#searchKey', '');
    assert.equal(await page.locator('#results').isVisible(), false);
  });

  test('reopen sends the uid the pane shows; a picture opens in the viewer', async () => {
    const entry = JSON.stringify([{ uid: PLAYERS.farm, nickName: '开心农夫', avatarUrl: DEFAULT_CHANNEL }]);
    await start(PLAYERS.farm, '开心农夫', entry);
    await click(`#userList .contact[data-uid="${PLAYERS.dragonIos}"]`);
    await click(`#userList .contact[data-uid="${PLAYER}"]`);
    await takeCalls(page);
    await page.locator('#reopen').click();
    assert.deepEqual(await takeCalls(page), [{ name: 'reStartPlayer', args: [PLAYER] }]);

    const src = await page.evaluate(() => $('#messageList img.openImage').attr('src'));
    await page.locator('#messageList img.openImage').dblclick();
    assert.deepEqual(await takeCalls(page), [{ name: 'openImage', args: [src] }]);
  });
});

describe('message box with hostile names and lines', () => {
  // Texts that would run script if a page inserted them as HTML or into an attribute unquoted.
  const HOSTILE = [
    '<script>window.__ran = "script"</script>',
    '<img src=x onerror="window.__ran = \'onerror\'">',
    '<a href="javascript:window.__ran = \'link\'">点我</a>',
    '<svg onload="window.__ran = \'svg\'"></svg>',
    '<img src="data:text/html,x" truesrc="javascript:window.__ran=1" onload="window.__ran=\'load\'">',
    '" onmouseover="window.__ran = \'attribute\'" data-x="',
    '<span class="around" data-id="1">假链接</span>',
  ];

  test('nothing runs from a line, a nick name or a role name', async (t) => {
    const victim = PLAYERS.dragonAndroid;
    const db = server.ctx.db;
    const insert = db.prepare(`INSERT INTO messages (kind, companyId, playerUid, sendUid, toUid, message, sendTime)
                               VALUES ('player', '1001', ?, ?, ?, ?, ?)`);
    const now = Math.floor(Date.now() / 1000);
    for (const [i, text] of HOSTILE.entries()) {
      insert.run(victim, victim, agent.uid, text, now + i);
      insert.run(victim, agent.uid, victim, `回复 ${i}`, now + i);
    }
    const nick = db.prepare('SELECT nickName FROM agents WHERE uid = ?').get(agent.uid).nickName;
    const role = db.prepare('SELECT userRoleName FROM players WHERE uid = ?').get(victim).userRoleName;
    t.after(() => {
      db.prepare('UPDATE agents SET nickName = ? WHERE uid = ?').run(nick, agent.uid);
      db.prepare('UPDATE players SET userRoleName = ? WHERE uid = ?').run(role, victim);
    });
    const rec = recorder();
    const browser = await openHistory(rec);
    t.after(() => browser.close());
    const { page } = browser;
    for (const hostile of HOSTILE) {
      db.prepare('UPDATE agents SET nickName = ? WHERE uid = ?').run(hostile, agent.uid);
      db.prepare('UPDATE players SET userRoleName = ? WHERE uid = ?').run(`dragon___android ${hostile}`, victim);
      const entries = JSON.stringify([{ uid: victim, nickName: hostile, avatarUrl: hostile }]);
      const recentText = JSON.stringify([{ uid: `${hostile}___x___1`, nickName: hostile, avatarUrl: hostile }]);
      await browser.call('loadUserList', entries, agent.uid, agent.token, victim, recentText, hostile);
      await settled(page);
      await page.evaluate(() => $('#messageList *').each((i, el) => el.dispatchEvent(new MouseEvent('mouseover', { bubbles: true }))));
      await page.waitForTimeout(200);
      const got = await page.evaluate(() => ({
        ran: window.__ran,
        names: $('#userList .contact .name').map((i, n) => n.textContent).get(),
        senders: $('.entry-head .sender').map((i, s) => s.textContent.replace(/ \d{4}-.*$/, '')).get(),
        scripts: $('#messageList script, #messageList .around, #messageList [onerror], #messageList [onload], #messageList a[href^="javascript"]').length,
        truesrc: $('#messageList img[truesrc]').length,
      }));
      // The search lists the role name.
      await page.selectOption('#searchType', '1');
      await page.fill('#searchKey', 'dragon___android');
      await page.press('#searchKey', 'Enter');
      await page.waitForSelector('#resultList .contact');
      got.result = await page.evaluate(() => $('#resultList .contact').text());
      got.ran = await page.evaluate(() => window.__ran);
      assert.equal(got.ran, undefined, hostile);
      assert.deepEqual(got.names, [hostile, hostile], hostile);
      assert.equal(got.result, `dragon___android ${hostile}`, hostile);
      assert.ok(got.senders.includes(hostile), `${hostile}: ${JSON.stringify(got.senders)}`);
      assert.equal(got.scripts, 0, hostile);
      assert.equal(got.truesrc, 0, hostile);
    }
  });
});
