'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { startTestServer, postForm, login } = require('./helpers/server');

const PLAYER = 'stars___official___70001';

test('history pages walk back from the newest without gaps or overlaps', async (t) => {
  const srv = await startTestServer();
  t.after(() => srv.close());
  const alice = await login(srv, 'alice', 'alice123');
  const me = { uid: alice.uid, token: alice.token };
  const db = srv.ctx.db;
  db.prepare('DELETE FROM messages WHERE playerUid = ?').run(PLAYER);
  const insert = db.prepare(`INSERT INTO messages (kind, companyId, playerUid, sendUid, toUid, message, sendTime)
                             VALUES ('player', '1001', ?, ?, '10002', ?, ?)`);
  const now = Math.floor(Date.now() / 1000);
  for (let i = 1; i <= 45; i++) insert.run(PLAYER, PLAYER, `line ${i}`, now - 1000 + i);

  // Chat page: newest last, each later page asked with the id of the oldest entry shown. The page
  // offers older history only when the first answer holds exactly 10 or 50 entries, and walks on
  // until a page comes back empty.
  const seen = [];
  let lastId = 0;
  for (let page = 1; ; page++) {
    const { list } = (await postForm(srv.baseUrl, 'api/loadMorePlayerChat', { ...me, page: String(page), lastId: String(lastId), playerUid: PLAYER })).json.data;
    seen.unshift(...list.map((m) => m.message));
    if (list.length === 0 || (page === 1 && list.length !== 10 && list.length !== 50)) break;
    lastId = list[0].id;
  }
  assert.deepEqual(seen, Array.from({ length: 45 }, (_, i) => `line ${i + 1}`));

  // History window: page 1 is the newest, entries oldest first; getOffset finds the page of a message.
  const log = async (page, extra = {}) => (await postForm(srv.baseUrl, 'api/getChatLog', { ...me, messageUid: PLAYER, page: String(page), date: '0', searchKey: '', ...extra })).json.data;
  const first = await log(1);
  assert.equal(first.maxPage, 3);
  assert.deepEqual([first.list[0].message, first.list[19].message], ['line 26', 'line 45']);
  assert.equal(first.list[0].sendNickName, 'Star Walker');
  const last = await log(3);
  assert.deepEqual(last.list.map((m) => m.message), ['line 1', 'line 2', 'line 3', 'line 4', 'line 5']);
  const found = await log(1, { searchKey: 'line 7' });
  assert.deepEqual(found.list.map((m) => m.message), ['line 7']);
  const offset = await postForm(srv.baseUrl, 'api/getOffset', { ...me, messageUid: PLAYER, keyword: 'line 7', id: String(found.list[0].id), maxPage: String(first.rows) });
  assert.equal(offset.json.data.page, 2);
  assert.equal((await log(1, { searchKey: '100%' })).list.length, 0, 'LIKE wildcards in the keyword are literal');
});

test('colleague conversations are visible to their two agents only', async (t) => {
  const srv = await startTestServer();
  t.after(() => srv.close());
  const read = async (who, contact) => {
    const a = await login(srv, ...who);
    return (await postForm(srv.baseUrl, 'api/getChatLog', { uid: a.uid, token: a.token, messageUid: contact, page: '1', date: '0', searchKey: '' })).json;
  };
  assert.equal((await read(['alice', 'alice123'], '10003')).data.list.length, 2);
  assert.equal((await read(['bob', 'bob123'], '10002')).data.list.length, 2);
  assert.equal((await read(['boss', 'boss123'], '10003')).data.list.length, 0);
  assert.equal((await read(['carol', 'carol123'], '10002')).result, false);
  assert.equal((await read(['carol', 'carol123'], 'system')).data.list.length, 0, 'group chat of another company stays hidden');
});
