'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const net = require('node:net');
const { startTestServer, postForm, postRaw, loginAs } = require('./helpers/server');
const { ACCOUNTS, PLAYERS } = require('./helpers/seed');

// Larger than any form body the API takes.
const OVERSIZED_BODY = 200 * 1024;

function rawRequest(port, text) {
  return new Promise((resolve) => {
    const sock = net.connect(port, '127.0.0.1', () => sock.end(text));
    let out = '';
    sock.on('data', (d) => { out += d; });
    sock.on('close', () => resolve(out));
    sock.on('error', () => resolve(out));
  });
}

test('bad input to the HTTP API gets a quiet refusal and leaves the server and its data intact', async (t) => {
  const srv = await startTestServer();
  t.after(() => srv.close());
  const alice = await loginAs(srv, ACCOUNTS.alice);
  const me = { uid: alice.uid, token: alice.token };
  const jobOrders = () => srv.ctx.db.prepare('SELECT COUNT(*) AS n FROM job_orders').get().n;
  const before = jobOrders();

  const garbage = [
    ['api/addWorkJob', { ...me, productCode: 'dragon', playerUid: PLAYERS.dragonIos, catPics: 'bm90IGpzb24=' }],
    ['api/addWorkJob', { ...me, productCode: 'dragon', playerUid: PLAYERS.dragonIos, catPics: Buffer.from('{"a":1}').toString('base64') }],
    ['api/addWorkJob', { ...me, productCode: 'dragon', playerUid: 'not-a-player' }],
    ['api/addWorkJob', { ...me, productCode: 'farm', playerUid: PLAYERS.farm }],
    ['api/loadMorePlayerChat', { ...me, playerUid: PLAYERS.dragonIos, lastId: '1e999' }],
    ['api/getChatLog', { ...me, messageUid: PLAYERS.dragonIos, page: '-3' }],
    ['api/getChatLog', { ...me, messageUid: "x' OR 1=1 --", page: '1' }],
    ['api/getOffset', { ...me, messageUid: 'system', id: 'abc' }],
    ['api/getProblemTree', { ...me, caid: '[]' }],
    ['api/editHS', { ...me, sid: '1', content: 'not mine' }],
    ['api/changeNickName', { ...me, nickName: 'x'.repeat(500) }],
    ['api/changeUserData', { ...me, productList: '1,999' }],
    ['api/getTVToolsUserDetail', { ...me, productCode: 'dragon' }],
    ['api/ol', { ...me, type: '7' }],
    ['api/checkVersion', { versionNo: 'abc' }],
  ];
  for (const [p, fields] of garbage) {
    const { status, json } = await postForm(srv.baseUrl, p, fields);
    assert.equal(status, 200, p);
    assert.equal(json.result, false, `${p} ${JSON.stringify(fields).slice(0, 80)}`);
  }
  assert.equal(jobOrders(), before, 'no job order from bad input');
  assert.equal(srv.ctx.db.prepare('SELECT description FROM canned_replies WHERE id = 1').get().description, '您好，请问有什么可以帮您？');

  // Bodies that are not forms at all, broken escapes, oversized bodies and broken HTTP.
  for (const body of ['%E0%A4%A', '\u0000\u0001\u0002', '{"uid":1}', 'a'.repeat(OVERSIZED_BODY), Buffer.from([0xff, 0xfe, 0x00, 0x80])]) {
    const r = await postRaw(srv.baseUrl, 'api/getHSList', body);
    assert.equal(r.json.result, false);
  }
  await rawRequest(srv.httpPort, 'GARBAGE \r\n\r\n\r\n');
  await rawRequest(srv.httpPort, 'POST /api/getHSList HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\nuid=1');

  const { json } = await postForm(srv.baseUrl, 'api/getHSList', me);
  assert.equal(json.result, true);
  assert.ok(json.data.length > 0);
});
