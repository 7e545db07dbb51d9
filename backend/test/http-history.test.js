'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { startTestServer, postForm, loginAs } = require('./helpers/server');
const { ACCOUNTS, COMPANY, PLAYERS } = require('./helpers/seed');

const PLAYER = PLAYERS.stars;
// More than two pages of the history window, not a whole number of them.
const LINES = 45;
const LOG_PAGE = 20;
// The chat page offers older history only after a first answer of exactly one of these sizes.
const CHAT_PAGE_SIZES = [10, 50];

test('history pages walk back from the newest without gaps or overlaps', async (t) => {
  const srv = await startTestServer();
  t.after(() => srv.close());
  const alice = await loginAs(srv, ACCOUNTS.alice);
  const me = { uid: alice.uid, token: alice.token };
  const db = srv.ctx.db;
  db.prepare('DELETE FROM messages WHERE playerUid = ?').run(PLAYER);
  const insert = db.prepare(`INSERT INTO messages (kind, companyId, playerUid, sendUid, toUid, message, sendTime)
                             VALUES ('player', ?, ?, ?, ?, ?, ?)`);
  const firstTime = Math.floor(Date.now() / 1000) - LINES;
  const lines = Array.from({ length: LINES }, (_, i) => `line ${i + 1}`);
  lines.forEach((text, i) => insert.run(COMPANY.stars, PLAYER, PLAYER, ACCOUNTS.alice.uid, text, firstTime + i));

  // Chat page: newest last, each later page asked with the id of the oldest entry shown, until a
  // page comes back empty.
  const seen = [];
  let lastId = 0;
  for (let page = 1; ; page++) {
    const { list } = (await postForm(srv.baseUrl, 'api/loadMorePlayerChat', { ...me, page: String(page), lastId: String(lastId), playerUid: PLAYER })).json.data;
    seen.unshift(...list.map((m) => m.message));
    if (list.length === 0 || (page === 1 && !CHAT_PAGE_SIZES.includes(list.length))) break;
    lastId = list[0].id;
  }
  assert.deepEqual(seen, lines);

  // History window: page 1 is the newest, entries oldest first; getOffset finds the page of a message.
  const log = async (page, extra = {}) => (await postForm(srv.baseUrl, 'api/getChatLog', { ...me, messageUid: PLAYER, page: String(page), date: '0', searchKey: '', ...extra })).json.data;
  const pages = Math.ceil(LINES / LOG_PAGE);
  const first = await log(1);
  assert.equal(first.maxPage, pages);
  assert.equal(first.rows, LOG_PAGE);
  assert.deepEqual(first.list.map((m) => m.message), lines.slice(-LOG_PAGE));
  assert.equal(first.list[0].sendNickName, 'Star Walker', 'a player\'s lines carry its role name');
  assert.deepEqual((await log(pages)).list.map((m) => m.message), lines.slice(0, LINES % LOG_PAGE));
  const found = await log(1, { searchKey: 'line 7' });
  assert.deepEqual(found.list.map((m) => m.message), ['line 7']);
  const offset = await postForm(srv.baseUrl, 'api/getOffset', { ...me, messageUid: PLAYER, keyword: 'line 7', id: String(found.list[0].id), maxPage: String(first.rows) });
  assert.equal(offset.json.data.page, Math.ceil((LINES - 7 + 1) / LOG_PAGE));
  assert.equal((await log(1, { searchKey: '100%' })).list.length, 0, 'LIKE wildcards in the keyword are literal');
});

test('colleague conversations are visible to their two agents only', async (t) => {
  const srv = await startTestServer();
  t.after(() => srv.close());
  // The seed holds two lines between alice and bob.
  const SEEDED_LINES = 2;
  const read = async (account, contact) => {
    const a = await loginAs(srv, account);
    return (await postForm(srv.baseUrl, 'api/getChatLog', { uid: a.uid, token: a.token, messageUid: contact, page: '1', date: '0', searchKey: '' })).json;
  };
  assert.equal((await read(ACCOUNTS.alice, ACCOUNTS.bob.uid)).data.list.length, SEEDED_LINES);
  assert.equal((await read(ACCOUNTS.bob, ACCOUNTS.alice.uid)).data.list.length, SEEDED_LINES);
  assert.equal((await read(ACCOUNTS.boss, ACCOUNTS.bob.uid)).data.list.length, 0);
  assert.equal((await read(ACCOUNTS.carol, ACCOUNTS.alice.uid)).result, false, 'an agent of another company');
  assert.equal((await read(ACCOUNTS.carol, 'system')).data.list.length, 0, 'group chat of another company stays hidden');
});

test('keywords match the text the agent reads, never the markup', async (t) => {
  const srv = await startTestServer();
  t.after(() => srv.close());
  const alice = await loginAs(srv, ACCOUNTS.alice);
  const me = { uid: alice.uid, token: alice.token };
  const db = srv.ctx.db;
  db.prepare('DELETE FROM messages').run();
  const insert = db.prepare(`INSERT INTO messages (kind, companyId, playerUid, sendUid, toUid, message, sendTime)
                             VALUES ('player', ?, ?, ?, ?, ?, ?)`);
  const lines = [
    '<img class="openImage" src="http://127.0.0.1/apiForFile/getPlayerFiles?key=k1">',
    '我的img文件打不开 &lt;img&gt;',
    '<span style="color:red">充值</span>没有到账',
    'a&amp;b <b>class</b>',
  ];
  lines.forEach((text, i) => insert.run(COMPANY.stars, PLAYER, PLAYER, ACCOUNTS.alice.uid, text, Math.floor(Date.now() / 1000) + i));
  const found = async (searchKey) => (await postForm(srv.baseUrl, 'api/getChatLog', { ...me, messageUid: PLAYER, page: '1', date: '0', searchKey })).json.data.list.map((m) => m.message);
  const players = async (keyword) => (await postForm(srv.baseUrl, 'api/searchPlayer', { ...me, keyword, type: '2' })).json.data.map((p) => p.uid);
  const cases = [
    ['img', [lines[1]]],
    ['<img>', [lines[1]]],
    ['充值没有', [lines[2]]],
    ['color', []],
    ['openImage', []],
    ['a&b', [lines[3]]],
    ['class', [lines[3]]],
  ];
  for (const [keyword, expected] of cases) {
    assert.deepEqual(await found(keyword), expected, `record, keyword ${keyword}`);
    assert.deepEqual(await players(keyword), expected.length ? [PLAYER] : [], `search, keyword ${keyword}`);
  }
  // A line changed in place is searched by its new text.
  db.prepare('UPDATE messages SET message = ? WHERE message = ?').run('<i>改过的</i>', lines[3]);
  assert.deepEqual(await found('改过的'), ['<i>改过的</i>']);
  assert.deepEqual(await found('class'), []);
});

test('a store written before the text column gets it filled at the next start', async (t) => {
  const { openDatabase } = require('../src/db');
  const fs = require('node:fs');
  const os = require('node:os');
  const path = require('node:path');
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tarvo-migrate-'));
  t.after(() => fs.rmSync(dir, { recursive: true, force: true }));
  const settings = { dbPath: path.join(dir, 'store.db'), seedFile: '' };
  // The older store: the same table without the column and its triggers.
  let db = openDatabase(settings);
  db.exec('DROP TRIGGER messages_plain_insert; DROP TRIGGER messages_plain_update; ALTER TABLE messages DROP COLUMN plainText');
  db.prepare(`INSERT INTO messages (kind, playerUid, sendUid, message, sendTime) VALUES ('player', ?, ?, ?, 1)`)
    .run(PLAYER, PLAYER, '<img src="http://x/p.png">看这里');
  db.close();
  db = openDatabase(settings);
  t.after(() => db.close());
  assert.deepEqual(db.prepare('SELECT plainText FROM messages').all(), [{ plainText: '看这里' }]);
  db.prepare(`INSERT INTO messages (kind, playerUid, sendUid, message, sendTime) VALUES ('player', ?, ?, ?, 2)`)
    .run(PLAYER, PLAYER, 'x&lt;y');
  assert.equal(db.prepare('SELECT plainText FROM messages WHERE sendTime = 2').get().plainText, 'x<y');
});
