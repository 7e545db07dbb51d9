'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const crypto = require('node:crypto');
const { startTestServer, postRaw, postForm, unb64 } = require('./helpers/server');
const { buildLoginBody, signParams } = require('../src/http/loginBody');
const { makePasswordRecord } = require('../src/auth');
const { md5Hex } = require('../src/domain/digest');

test('login checks the signed body, the password and the account', async (t) => {
  const srv = await startTestServer();
  t.after(() => srv.close());
  const key = srv.ctx.settings.signKey;
  const good = buildLoginBody('alice', 'alice123', key);
  srv.ctx.db.prepare(`INSERT INTO agents (uid, companyId, username, passwordSalt, passwordHash)
                      VALUES ('10009', '1001', 'josé', @passwordSalt, @passwordHash)`).run(makePasswordRecord('olé'));
  const cases = [
    { name: 'good body', body: good, result: true },
    // The workstation posts its body as Latin-1 text; the signature covers the UTF-8 of the name.
    { name: 'Latin-1 body', body: Buffer.from(buildLoginBody('josé', 'olé', key), 'latin1'), result: true },
    { name: 'UTF-8 body', body: buildLoginBody('josé', 'olé', key), result: true },
    { name: 'altered after signing', body: good.replace('username=alice', 'username=bob'), result: false },
    { name: 'signed with another key', body: buildLoginBody('alice', 'alice123', `${key}x`), result: false },
    { name: 'wrong password', body: buildLoginBody('alice', 'alice124', key), result: false },
    { name: 'unknown account', body: buildLoginBody('nobody', 'alice123', key), result: false },
    { name: 'locked account', body: buildLoginBody('dave', 'dave123', key), result: false },
    { name: 'signature missing', body: good.slice(0, good.indexOf('&sign=')), result: false },
    { name: 'one ampersand before sign', body: good.replace('&&sign=', '&sign='), result: false },
    { name: 'extra parameter, correctly signed', body: signParams({ username: 'alice', password: md5Hex('alice123'), version: '127', platform: '1', x: '1' }, key), result: false },
  ];
  for (const c of cases) {
    const { json } = await postRaw(srv.baseUrl, 'api/checkLogin', c.body);
    assert.equal(json.result, c.result, c.name);
    if (!c.result) assert.ok(json.error.message, `${c.name}: a message`);
  }
});

test('login answer carries the members the login window reads, in their encodings', async (t) => {
  const srv = await startTestServer();
  t.after(() => srv.close());
  const { json } = await postRaw(srv.baseUrl, 'api/checkLogin', buildLoginBody('alice', 'alice123', srv.ctx.settings.signKey));
  const d = json.data;
  assert.equal(unb64(d.uid), '10002');
  assert.equal(unb64(d.username), 'alice');
  assert.equal(unb64(d.nickName), '小爱');
  assert.equal(unb64(d.groupName), '一线客服组');
  assert.equal(unb64(d.welcomeSay), '您好，我是客服小爱，请问有什么可以帮您？');
  assert.match(unb64(d.avatarUrl), /^http:\/\/127\.0\.0\.1:\d+\/static\/avatar\/alice\.png$/);
  assert.equal(unb64(d.socketHost), '127.0.0.1');
  assert.equal(unb64(d.socketPort), String(srv.socketPort));
  assert.deepEqual([d.companyId, d.isTopUser, d.autoGetPlayerNum, d.mustPutOrder, d.productList], ['1001', '0', '2', '1', '1,2']);
  assert.ok(d.rightArray.includes('tools@clickGetPlayer'));
  assert.deepEqual(d.vipCodes.find((v) => v.code === 'service@supportOrder'), { code: 'service@supportOrder', val: '1' });
  // The issued token opens page requests; a second login replaces it.
  const token = unb64(d.token);
  assert.equal((await postForm(srv.baseUrl, 'api/getHSList', { uid: '10002', token })).json.result, true);
  await postRaw(srv.baseUrl, 'api/checkLogin', buildLoginBody('alice', 'alice123', srv.ctx.settings.signKey));
  assert.equal((await postForm(srv.baseUrl, 'api/getHSList', { uid: '10002', token })).json.result, false);
});

test('login is refused while every seat of the company is taken', async (t) => {
  const srv = await startTestServer();
  t.after(() => srv.close());
  srv.ctx.db.prepare("UPDATE companies SET maxSeats = 1 WHERE id = '1001'").run();
  srv.ctx.db.prepare("UPDATE agents SET connected = 1 WHERE uid = '10001'").run();
  const body = buildLoginBody('alice', 'alice123', srv.ctx.settings.signKey);
  assert.equal((await postRaw(srv.baseUrl, 'api/checkLogin', body)).json.result, false);
  srv.ctx.db.prepare("UPDATE agents SET connected = 0 WHERE uid = '10001'").run();
  assert.equal((await postRaw(srv.baseUrl, 'api/checkLogin', body)).json.result, true);
});

// An unknown account must not be answered sooner than a known one with a wrong password: both pay
// for exactly one password hash, so the answer time tells nothing about which accounts exist.
test('login hashes the password once whether or not the account exists', async (t) => {
  const srv = await startTestServer();
  t.after(() => srv.close());
  const key = srv.ctx.settings.signKey;
  const hash = t.mock.method(crypto, 'scryptSync');
  const cases = [
    { name: 'known account, wrong password', username: 'alice' },
    { name: 'unknown account', username: 'nobody' },
  ];
  const messages = [];
  for (const c of cases) {
    hash.mock.resetCalls();
    const { json } = await postRaw(srv.baseUrl, 'api/checkLogin', buildLoginBody(c.username, 'not-the-password', key));
    assert.equal(json.result, false, c.name);
    assert.equal(hash.mock.callCount(), 1, `${c.name}: password hashes`);
    messages.push(json.error.message);
  }
  assert.equal(messages[0], messages[1], 'the same answer text');
});
