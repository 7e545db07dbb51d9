'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const crypto = require('node:crypto');
const { startTestServer, postRaw, postForm, postFrom, unb64, loginAs } = require('./helpers/server');
const { buildLoginBody, signParams } = require('../src/http/loginBody');
const { makePasswordRecord } = require('../src/auth');
const { md5Hex } = require('../src/domain/digest');
const { ACCOUNTS, COMPANY } = require('./helpers/seed');

const { alice, boss, dave } = ACCOUNTS;
// An agent added for the test, with a name and password outside ASCII.
const JOSE = { uid: '10009', username: 'josé', password: 'olé' };
// One whose name holds the form's own separators.
const SEPARATORS = { uid: '10010', username: 'a&b=c+%', password: 'x&y=z' };
// The build number the workstation signs into its login.
const CLIENT_VERSION = '127';

test('login checks the signed body, the password and the account', async (t) => {
  const srv = await startTestServer();
  t.after(() => srv.close());
  const key = srv.ctx.settings.signKey;
  const good = buildLoginBody(alice.username, alice.password, key);
  srv.ctx.db.prepare(`INSERT INTO agents (uid, companyId, username, passwordSalt, passwordHash)
                      VALUES (@uid, @companyId, @username, @passwordSalt, @passwordHash)`)
    .run({ uid: JOSE.uid, companyId: COMPANY.stars, username: JOSE.username, ...makePasswordRecord(JOSE.password) });
  srv.ctx.db.prepare(`INSERT INTO agents (uid, companyId, username, passwordSalt, passwordHash)
                      VALUES (@uid, @companyId, @username, @passwordSalt, @passwordHash)`)
    .run({ uid: SEPARATORS.uid, companyId: COMPANY.stars, username: SEPARATORS.username, ...makePasswordRecord(SEPARATORS.password) });
  const plain = (account) => signParams({ username: account.username, password: md5Hex(account.password), version: CLIENT_VERSION, platform: '1' }, key);
  const cases = [
    { name: 'good body', body: good, result: true },
    // The workstation posts its body as Latin-1 text; the signature covers the UTF-8 of the name.
    { name: 'Latin-1 body', body: Buffer.from(buildLoginBody(JOSE.username, JOSE.password, key), 'latin1'), result: true },
    { name: 'UTF-8 body', body: buildLoginBody(JOSE.username, JOSE.password, key), result: true },
    // What the workstation sends: the form percent-encoded, the signature over the plain values.
    { name: 'name with & = + %, encoded', body: `password=${md5Hex(SEPARATORS.password)}&platform=1&username=a%26b%3Dc%2B%25&version=127&&sign=${md5Hex(`password=${md5Hex(SEPARATORS.password)}&platform=1&username=a&b=c+%&version=127&${key}`)}`, result: true, username: SEPARATORS.username },
    { name: 'name with & = + %, encoded, signed over the encoded text', body: `password=${md5Hex(SEPARATORS.password)}&platform=1&username=a%26b%3Dc%2B%25&version=127&&sign=${md5Hex(`password=${md5Hex(SEPARATORS.password)}&platform=1&username=a%26b%3Dc%2B%25&version=127&${key}`)}`, result: false },
    { name: 'built by buildLoginBody', body: buildLoginBody(SEPARATORS.username, SEPARATORS.password, key), result: true, username: SEPARATORS.username },
    { name: 'unencoded body of an older workstation', body: plain(alice), result: true, username: alice.username },
    { name: 'unencoded name with & = + %', body: plain(SEPARATORS), result: true, username: SEPARATORS.username },
    { name: 'encoded name given twice', body: buildLoginBody(alice.username, alice.password, key).replace('&version=', '&username=bob&version='), result: false },
    { name: 'altered after signing', body: good.replace('username=alice', 'username=bob'), result: false },
    { name: 'signed with another key', body: buildLoginBody(alice.username, alice.password, `${key}x`), result: false },
    { name: 'wrong password', body: buildLoginBody(alice.username, `${alice.password}x`, key), result: false },
    { name: 'unknown account', body: buildLoginBody('nobody', alice.password, key), result: false },
    { name: 'locked account', body: buildLoginBody(dave.username, dave.password, key), result: false },
    { name: 'signature missing', body: good.slice(0, good.indexOf('&sign=')), result: false },
    { name: 'one ampersand before sign', body: good.replace('&&sign=', '&sign='), result: false },
    { name: 'extra parameter, correctly signed', body: signParams({ username: alice.username, password: md5Hex(alice.password), version: CLIENT_VERSION, platform: '1', x: '1' }, key), result: false },
  ];
  for (const c of cases) {
    const { json } = await postRaw(srv.baseUrl, 'api/checkLogin', c.body);
    assert.equal(json.result, c.result, c.name);
    if (!c.result) assert.ok(json.error.message, `${c.name}: a message`);
    if (c.username) assert.equal(unb64(json.data.username), c.username, c.name);
  }
});

test('login answer carries the members the login window reads, in their encodings', async (t) => {
  const srv = await startTestServer();
  t.after(() => srv.close());
  const { json } = await postRaw(srv.baseUrl, 'api/checkLogin', buildLoginBody(alice.username, alice.password, srv.ctx.settings.signKey));
  const d = json.data;
  assert.equal(unb64(d.uid), alice.uid);
  assert.equal(unb64(d.username), alice.username);
  assert.equal(unb64(d.nickName), '小爱');
  assert.equal(unb64(d.groupName), '一线客服组');
  assert.equal(unb64(d.welcomeSay), '您好，我是客服小爱，请问有什么可以帮您？');
  assert.match(unb64(d.avatarUrl), /^http:\/\/127\.0\.0\.1:\d+\/static\/avatar\/alice\.png$/);
  assert.equal(unb64(d.socketHost), '127.0.0.1');
  assert.equal(unb64(d.socketPort), String(srv.socketPort));
  assert.deepEqual([d.companyId, d.isTopUser, d.autoGetPlayerNum, d.mustPutOrder, d.productList], [COMPANY.stars, '0', '2', '1', '1,2']);
  assert.ok(d.rightArray.includes('tools@clickGetPlayer'));
  assert.deepEqual(d.vipCodes.find((v) => v.code === 'service@supportOrder'), { code: 'service@supportOrder', val: '1' });
  // The issued token opens page requests; a second login replaces it.
  const token = unb64(d.token);
  assert.equal((await postForm(srv.baseUrl, 'api/getHSList', { uid: alice.uid, token })).json.result, true);
  await postRaw(srv.baseUrl, 'api/checkLogin', buildLoginBody(alice.username, alice.password, srv.ctx.settings.signKey));
  assert.equal((await postForm(srv.baseUrl, 'api/getHSList', { uid: alice.uid, token })).json.result, false);
});

test('login is refused while every seat of the company is taken', async (t) => {
  const srv = await startTestServer();
  t.after(() => srv.close());
  const db = srv.ctx.db;
  db.prepare('UPDATE companies SET maxSeats = 1 WHERE id = ?').run(COMPANY.stars);
  const setConnected = (connected) => db.prepare('UPDATE agents SET connected = ? WHERE uid = ?').run(connected ? 1 : 0, boss.uid);
  setConnected(true);
  const body = buildLoginBody(alice.username, alice.password, srv.ctx.settings.signKey);
  assert.equal((await postRaw(srv.baseUrl, 'api/checkLogin', body)).json.result, false);
  setConnected(false);
  assert.equal((await postRaw(srv.baseUrl, 'api/checkLogin', body)).json.result, true);
});

// An unknown account must not be answered sooner than a known one with a wrong password: both pay
// for exactly one password hash, so the answer time tells nothing about which accounts exist.
test('login hashes the password once whether or not the account exists', async (t) => {
  const srv = await startTestServer();
  t.after(() => srv.close());
  const key = srv.ctx.settings.signKey;
  const hash = t.mock.method(crypto, 'scrypt');
  const cases = [
    { name: 'known account, wrong password', username: alice.username },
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

// Limits small enough to reach in a test; the pause is none unless a case is about it.
const LIMITS = { windowSeconds: 60, maxAttemptsPerAccount: 3, maxAttemptsPerAddress: 7, refusalDelayMs: 0 };
const OTHER_ADDRESS = '127.0.0.2';

// Attempts past a limit get the answer of a wrong password, without a password hash (a flood costs no
// hashing), even when the password is right; other accounts and other addresses are not held back.
test('login attempts are limited per account and per address, with the answer of a wrong password', async (t) => {
  const srv = await startTestServer({ loginLimits: LIMITS });
  t.after(() => srv.close());
  const key = srv.ctx.settings.signKey;
  const hash = t.mock.method(crypto, 'scrypt');
  const attempt = (username, password, from = '127.0.0.1') => postFrom(from, srv.baseUrl, 'api/checkLogin',
    buildLoginBody(username, password, key)).then((r) => r.json);
  const wrong = (account) => attempt(account.username, `${account.password}x`);
  const right = (account, from) => attempt(account.username, account.password, from);

  // A login that succeeds is not counted: two wrong ones, a right one, two wrong ones again.
  for (const a of [wrong, wrong, right, wrong, wrong]) await a(alice);
  assert.equal((await wrong(alice)).error.message, '账号或密码错误', 'the third failure in a row is still checked');
  hash.mock.resetCalls();
  const held = await right(alice);
  assert.deepEqual([held.result, held.error.message, hash.mock.callCount()], [false, '账号或密码错误', 0], 'account held back, unhashed');
  assert.equal((await right(alice, OTHER_ADDRESS)).result, false, 'the account is held back from every address');

  // The address holds alice's five failures (held-back attempts do not count): two more reach its limit.
  assert.equal((await right(boss)).result, true, 'another account from the same address');
  for (const name of ['nobody1', 'nobody2']) assert.equal((await attempt(name, 'x')).result, false);
  hash.mock.resetCalls();
  const heldAddress = await right(boss);
  assert.deepEqual([heldAddress.result, heldAddress.error.message, hash.mock.callCount()], [false, '账号或密码错误', 0], 'address held back');
  assert.equal((await right(boss, OTHER_ADDRESS)).result, true, 'another address is not held back');

  // Once the window has passed, both may try again.
  t.mock.timers.enable({ apis: ['Date'], now: Date.now() });
  t.mock.timers.tick(LIMITS.windowSeconds * 1000 + 1);
  assert.equal((await right(alice)).result, true);
});

test('an attempt held back is answered after the pause of the settings', async (t) => {
  const refusalDelayMs = 300;
  const srv = await startTestServer({ loginLimits: { ...LIMITS, maxAttemptsPerAccount: 1, refusalDelayMs } });
  t.after(() => srv.close());
  const body = buildLoginBody(alice.username, 'wrong', srv.ctx.settings.signKey);
  const first = Date.now();
  await postRaw(srv.baseUrl, 'api/checkLogin', body);
  const checkedMs = Date.now() - first;
  const started = Date.now();
  const { json } = await postRaw(srv.baseUrl, 'api/checkLogin', body);
  assert.equal(json.error.message, '账号或密码错误');
  assert.ok(Date.now() - started >= refusalDelayMs, `held back ${Date.now() - started} ms (a checked one took ${checkedMs} ms)`);
});

// The password hash runs beside the event loop: while a login waits for it, other requests are served.
test('a login waiting for its password hash holds up no other request', { timeout: 20000 }, async (t) => {
  const srv = await startTestServer();
  t.after(() => srv.close());
  const agent = await loginAs(srv, ACCOUNTS.bob);
  const realScrypt = crypto.scrypt;
  let release;
  const hashing = new Promise((started) => {
    t.mock.method(crypto, 'scrypt', (...args) => {
      release = () => realScrypt(...args);
      started();
    });
  });
  const pending = postRaw(srv.baseUrl, 'api/checkLogin', buildLoginBody(alice.username, alice.password, srv.ctx.settings.signKey));
  await hashing;
  assert.equal((await postForm(srv.baseUrl, 'api/getHSList', { uid: agent.uid, token: agent.token })).json.result, true);
  release();
  assert.equal((await pending).json.result, true);
});

// Hashes beyond the setting wait their turn, in order, and each login still gets its own answer.
test('password hashes run as many at a time as the settings allow', { timeout: 20000 }, async (t) => {
  const srv = await startTestServer({ loginLimits: { concurrentHashes: 1 } });
  t.after(() => srv.close());
  const agent = await loginAs(srv, ACCOUNTS.bob);
  const realScrypt = crypto.scrypt;
  const held = [];
  let arrived = () => {};
  t.mock.method(crypto, 'scrypt', (...args) => {
    held.push(() => realScrypt(...args));
    arrived();
  });
  const hashesHeld = (n) => new Promise((resolve) => {
    arrived = () => { if (held.length >= n) resolve(); };
    arrived();
  });
  const key = srv.ctx.settings.signKey;
  const logins = [[alice.username, alice.password, true], ['nobody', 'x', false], [boss.username, boss.password, true]]
    .map(([u, p, result]) => postRaw(srv.baseUrl, 'api/checkLogin', buildLoginBody(u, p, key)).then((r) => [u, r.json.result, result]));
  await hashesHeld(1);
  // A request answered meanwhile: by then the other logins have arrived and wait, unhashed.
  assert.equal((await postForm(srv.baseUrl, 'api/getHSList', { uid: agent.uid, token: agent.token })).json.result, true);
  assert.equal(held.length, 1, 'one hash at a time');
  for (let n = 1; n <= 3; n++) {
    held[n - 1]();
    if (n < 3) await hashesHeld(n + 1);
  }
  for (const [name, got, expected] of await Promise.all(logins)) assert.equal(got, expected, name);
});
