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
