'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { startTestServer, postForm, postRaw, loginAs } = require('./helpers/server');
const { ACCOUNTS, COMPANY, PLAYERS } = require('./helpers/seed');
const { md5Hex } = require('../src/domain/digest');

// The start of a PNG file: enough for the upload to be taken for one.
const PNG = Buffer.from('89504e470d0a1a0a0000000d4948445200000001000000010806000000', 'hex');
const TOKEN_LENGTH = 48;

test('agent requests are refused without the agent\'s current token', async (t) => {
  const srv = await startTestServer();
  t.after(() => srv.close());
  const alice = await loginAs(srv, ACCOUNTS.alice);
  const bob = await loginAs(srv, ACCOUNTS.bob);
  const requests = [
    ['api/getHSList', {}],
    ['api/getCompProduct', { version: '2' }],
    ['api/loadMorePlayerChat', { page: '1', lastId: '0', playerUid: PLAYERS.dragonIos }],
    ['api/ol', { companyId: COMPANY.stars, type: '0' }],
    ['portal/api/jobOrders', {}],
  ];
  for (const [p, fields] of requests) {
    for (const [label, ident] of [['no token', { uid: alice.uid }], ['other agent\'s token', { uid: alice.uid, token: bob.token }],
      ['made-up token', { uid: alice.uid, token: 'x'.repeat(TOKEN_LENGTH) }]]) {
      const { json } = await postForm(srv.baseUrl, p, { ...fields, ...ident });
      assert.equal(json.result, false, `${p}: ${label}`);
      assert.ok(json.error.message);
    }
    assert.equal((await postForm(srv.baseUrl, p, { ...fields, uid: alice.uid, token: alice.token })).json.result, true, p);
  }
  // The user list names the agent "nowUid".
  const more = { productCode: 'dragon', uid: PLAYERS.dragonIos, token: alice.token };
  assert.equal((await postForm(srv.baseUrl, 'api/getMorePlayerData', { ...more, nowUid: bob.uid })).json.result, false);
  assert.equal((await postForm(srv.baseUrl, 'api/getMorePlayerData', { ...more, nowUid: alice.uid })).json.data.vipLevelName, 'VIP5');
});

test('player data is answered for the agent\'s own company only', async (t) => {
  const srv = await startTestServer();
  t.after(() => srv.close());
  const alice = await loginAs(srv, ACCOUNTS.alice);
  const carol = await loginAs(srv, ACCOUNTS.carol);
  const player = { productCode: 'dragon', channelCode: 'ios', userId: '90001', page: '1' };
  const orders = (await postForm(srv.baseUrl, 'api/getTVToolsOrder', { ...player, uid: alice.uid, token: alice.token })).json;
  assert.equal(orders.status, true);
  assert.deepEqual(orders.data.list.map((o) => o.serial_no),
                   ['DR202512140002', 'DR202512100001', '88620151214000000000003002', '88620151210000000000064801']);
  assert.deepEqual(orders.data.count, { count: 4, amount: 1074 });
  assert.equal(orders.data.list[1].game_role_info.level, '68');
  const foreign = (await postForm(srv.baseUrl, 'api/getTVToolsOrder', { ...player, uid: carol.uid, token: carol.token })).json;
  assert.equal(foreign.result, false);
});

// The chat page turns such numbers into order links (three digits, "201", a digit, eighteen digits,
// a digit 0-3): the seed player's history names one, and the look-up window finds both orders.
test('the seed player\'s history names an order the chat recognises and the look-up finds', async (t) => {
  const srv = await startTestServer();
  t.after(() => srv.close());
  const alice = await loginAs(srv, ACCOUNTS.alice);
  const me = { uid: alice.uid, token: alice.token };
  const recogniser = /(\D|^)(\d{3})201(\d)(\d{18})([0-3])/;
  const { list } = (await postForm(srv.baseUrl, 'api/loadMorePlayerChat',
    { ...me, page: '1', lastId: '0', playerUid: PLAYERS.dragonIos })).json.data;
  const named = list.map((m) => recogniser.exec(m.message)).filter(Boolean);
  assert.equal(named.length, 1);
  assert.match(list.find((m) => recogniser.test(m.message)).message, /(\D|^)1\d{10}(\D|$)/);

  const orderNo = named[0][0].replace(/^\D/, '');
  const detail = async (no) => (await postForm(srv.baseUrl, 'api/getOrderDetail', { ...me, productCode: 'dragon', orderNo: no })).json;
  const statuses = [];
  for (const no of ['88620151210000000000064801', '88620151214000000000003002']) {
    assert.match(no, recogniser);
    const answer = await detail(no);
    assert.equal(answer.result, true, no);
    statuses.push(answer.data.status);
  }
  assert.deepEqual(statuses, [4, 2]);
  assert.equal((await detail(orderNo)).data.status, 2);
});

test('account values change only with the right that unlocks them', async (t) => {
  const srv = await startTestServer();
  t.after(() => srv.close());
  // boss is a top user (every right), alice may change the refill count and her games, bob nothing.
  const wanted = { autoGetPlayerNum: '7', productList: '2', mustPutOrder: '1' };
  const cases = [
    { account: ACCOUNTS.boss, expect: wanted },
    { account: ACCOUNTS.alice, expect: wanted },
    { account: ACCOUNTS.bob, expect: { autoGetPlayerNum: '0', productList: '1', mustPutOrder: '0' } },
  ];
  for (const c of cases) {
    const a = await loginAs(srv, c.account);
    await postForm(srv.baseUrl, 'api/changeUserData', { uid: a.uid, token: a.token, nickName: 'N', ...wanted });
    const row = srv.ctx.db.prepare('SELECT autoGetPlayerNum, productList, mustPutOrder, nickName FROM agents WHERE uid = ?').get(c.account.uid);
    assert.deepEqual({ autoGetPlayerNum: row.autoGetPlayerNum, productList: row.productList, mustPutOrder: row.mustPutOrder }, c.expect, c.account.username);
    assert.equal(row.nickName, 'N');
  }
});

test('a refused account value changes none of the others', async (t) => {
  const srv = await startTestServer();
  t.after(() => srv.close());
  const a = await loginAs(srv, ACCOUNTS.alice);
  const row = () => srv.ctx.db.prepare('SELECT autoGetPlayerNum, productList, nickName FROM agents WHERE uid = ?').get(a.uid);
  const before = row();
  for (const wanted of [{ autoGetPlayerNum: '123' }, { autoGetPlayerNum: '-1' }, { productList: '1,3' }]) {
    const { json } = await postForm(srv.baseUrl, 'api/changeUserData', { uid: a.uid, token: a.token, nickName: 'X', ...wanted });
    assert.equal(json.result, false, JSON.stringify(wanted));
    assert.ok(json.error.message, JSON.stringify(wanted));
    assert.deepEqual(row(), before, JSON.stringify(wanted));
  }
  // An empty nick name leaves the name as it is.
  const { json } = await postForm(srv.baseUrl, 'api/changeUserData', { uid: a.uid, token: a.token, nickName: ' ', autoGetPlayerNum: '4' });
  assert.equal(json.result, true);
  assert.deepEqual(row(), { ...before, autoGetPlayerNum: '4' });
});

test('picture upload is stored, read back, and refused above the size limit', async (t) => {
  const srv = await startTestServer();
  t.after(() => srv.close());
  const alice = await loginAs(srv, ACCOUNTS.alice);
  // The fields the workstation sends.
  const upload = (fields) => postForm(srv.baseUrl, 'apiForFile/receivePlayerFiles', {
    companyId: COMPANY.stars, playerUid: `server_${alice.uid}`, uid: alice.uid, token: alice.token, ...fields });

  const original = Buffer.concat([PNG, Buffer.alloc(3000, 7)]);
  const small = Buffer.concat([PNG, Buffer.alloc(10, 1)]);
  const { json } = await upload({ imgData: original.toString('base64'), smallData: small.toString('base64') });
  assert.equal(json.result, true);
  const url = `${srv.baseUrl}apiForFile/getPlayerFiles?key=${json.data.imageKey}`;
  assert.equal(json.data.url, url);
  const read = async (u) => Buffer.from(await (await fetch(u)).arrayBuffer());
  assert.deepEqual(await read(url), small);
  assert.deepEqual(await read(`${url}&showHd=1`), original);
  assert.equal((await fetch(url)).headers.get('content-type'), 'image/png');

  const limit = srv.ctx.settings.maxUploadBytes;
  const refused = [
    ['over the limit', { imgData: Buffer.alloc(limit + 1, 1).toString('base64') }],
    ['not Base64', { imgData: '%%%not-base64%%%' }],
    ['empty', { imgData: '' }],
  ];
  for (const [name, fields] of refused) {
    const r = await upload({ imgData: PNG.toString('base64'), ...fields });
    assert.equal(r.json.result, false, name);
  }
  assert.equal(fs.readdirSync(srv.ctx.settings.uploadDir).length, 2, 'the picture and its reduced copy; refused uploads leave no file');
  assert.equal((await fetch(`${srv.baseUrl}apiForFile/getPlayerFiles?key=../../store.db`)).status, 404);
});

test('translation stand-in checks appid and sign and answers like the public API, always as JSON', async (t) => {
  const srv = await startTestServer();
  t.after(() => srv.close());
  const { appId, secret } = srv.ctx.settings.translate;
  const ask = async (q, to, { appid = appId, key = secret, callback } = {}) => {
    const salt = '123456';
    const fields = { q, from: 'auto', to, appid, salt, sign: md5Hex(appid + q + salt + key) };
    if (callback) fields.callback = callback;
    const res = await fetch(`${srv.baseUrl}api/trans/vip/translate`, { method: 'POST', body: new URLSearchParams(fields) });
    assert.match(res.headers.get('content-type'), /^application\/json/);
    return JSON.parse(await res.text());
  };
  assert.deepEqual((await ask('你好', 'en')).trans_result, [{ src: '你好', dst: 'Hello' }]);
  assert.equal((await ask('Thank you!', 'zh')).trans_result[0].dst, '谢谢');
  assert.equal((await ask('你好', 'en', { key: 'wrong' })).error_code, '54001');
  assert.equal((await ask('你好', 'en', { appid: '1' })).error_code, '52003');
  // A callback asks for a script answer; there is none.
  assert.deepEqual(await ask('hello', 'zh', { callback: 'cb_1' }), { from: 'en', to: 'zh', trans_result: [{ src: 'hello', dst: '你好' }] });
});

test('version check answers from settings and the patch archive is served', async (t) => {
  const LATEST = 130;
  const INSTALLED = 127;
  const srv = await startTestServer({ version: { latest: LATEST, isMust: '1', updateUrl: `patches/tarvo-${LATEST}.zip`, versionName: 'Standard 1.3.0', packSize: '12MB', updateContent: '<li>新功能</li>' } });
  t.after(() => srv.close());
  const check = async (versionNo) => (await postForm(srv.baseUrl, 'api/checkVersion', { versionNo: String(versionNo), marketos: '1' })).json;
  assert.equal((await check(LATEST)).result, false);
  const answer = await check(INSTALLED);
  assert.equal(answer.result, true);
  assert.equal(answer.data.isMust, '1');
  assert.equal(answer.data.updateUrl, `${srv.baseUrl}patches/tarvo-${LATEST}.zip`);
  assert.equal(Buffer.from(answer.data.updateContent, 'base64').toString('utf8'), '<li>新功能</li>');
  fs.mkdirSync(srv.ctx.settings.patchDir, { recursive: true });
  fs.writeFileSync(path.join(srv.ctx.settings.patchDir, `tarvo-${LATEST}.zip`), 'PK-archive');
  assert.equal(await (await fetch(answer.data.updateUrl)).text(), 'PK-archive');
  assert.equal((await fetch(`${srv.baseUrl}patches/..%2fstore.db`)).status, 404);
});

test('portal pages and work views are served at the addresses the workstation builds', async (t) => {
  const srv = await startTestServer();
  t.after(() => srv.close());
  for (const p of ['login.html?token=t&uid=u', 'register.html', 'base/findPwd', 'vip.html', 'point.html', 'argeement.html', 'help.html',
    'client/serviceGongdan?platform=1&uid=u&token=t', 'client/serviceCheck?platform=1&uid=u&token=t', 'client/serviceData?platform=1&uid=u&token=t']) {
    const res = await fetch(`${srv.baseUrl}portal/${p}`);
    assert.equal(res.status, 200, p);
    assert.match(res.headers.get('content-type'), /^text\/html/, p);
    // The addresses carry the agent's token: no referrer takes it elsewhere, no cache keeps the page.
    assert.equal(res.headers.get('referrer-policy'), 'no-referrer', p);
    assert.equal(res.headers.get('cache-control'), 'no-store', p);
  }
  const pictures = { 'imageClick.png': 'image/png', 'imageLoading.jpg': 'image/jpeg', 'imageerror.png': 'image/png', 'saveForm.png': 'image/png' };
  for (const [name, type] of Object.entries(pictures)) {
    // The protocol page joins the base URL and "/static/..." with two slashes.
    assert.equal((await fetch(`${srv.baseUrl}/static/im_image/${name}`)).headers.get('content-type'), type, name);
  }
});

test('test control resets the store to the seed, and is absent unless asked for', async (t) => {
  const srv = await startTestServer();
  const plain = await startTestServer({}, { testControl: false });
  t.after(async () => { await srv.close(); await plain.close(); });
  const alice = await loginAs(srv, ACCOUNTS.alice);
  await postForm(srv.baseUrl, 'api/addHSInfo', { uid: alice.uid, token: alice.token, hsContent: '临时话术', cateId: '-1' });
  let resetSeen = false;
  srv.ctx.bus.once('reset', () => { resetSeen = true; });
  assert.equal((await postRaw(srv.baseUrl, 'test/reset', '')).json.result, true);
  assert.ok(resetSeen);
  const again = await loginAs(srv, ACCOUNTS.alice);
  const replies = (await postForm(srv.baseUrl, 'api/getHSList', { uid: again.uid, token: again.token })).json.data;
  assert.ok(!replies.some((r) => r.description === '临时话术'));
  assert.equal((await postRaw(plain.baseUrl, 'test/reset', '')).status, 404);
});
