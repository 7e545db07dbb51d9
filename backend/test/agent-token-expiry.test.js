'use strict';
// A login token lasts while it is used: page requests and a live connection keep it; unused for longer
// than the setting it is refused everywhere, as is the token a newer login replaced.
const test = require('node:test');
const assert = require('node:assert/strict');
const { startSocketTest, postForm, loginAs } = require('./helpers/server');
const { ACCOUNTS } = require('./helpers/seed');
const { ScriptedAgent } = require('../support/scriptedAgent');
const { nowSeconds } = require('../src/domain/time');

const IDLE_SECONDS = 3600;
const EXPIRED = '登录已失效，请重新登录';

function usedAt(db, uid) {
  return db.prepare('SELECT tokenUsedAt FROM agents WHERE uid = ?').get(uid).tokenUsedAt;
}

function setUsedAt(db, uid, secondsAgo) {
  db.prepare('UPDATE agents SET tokenUsedAt = ? WHERE uid = ?').run(nowSeconds() - secondsAgo, uid);
}

test('a token unused for longer than the setting is refused by page requests, announces and uploads', async (t) => {
  const { server, url, track } = await startSocketTest(t, { tokenIdleSeconds: IDLE_SECONDS });
  const db = server.ctx.db;
  const alice = await loginAs(server, ACCOUNTS.alice);
  const page = () => postForm(server.baseUrl, 'api/getHSList', { uid: alice.uid, token: alice.token }).then((r) => r.json);
  const upload = () => postForm(server.baseUrl, 'apiForFile/receivePlayerFiles', {
    uid: alice.uid, token: alice.token, companyId: alice.companyId, playerUid: `server_${alice.uid}`, imgData: 'iVBORw0KGgo=',
  }).then((r) => r.json);
  const announce = async () => track(await ScriptedAgent.connect(url, alice)).accepted;

  const cases = [
    { name: 'just signed in', idle: 0, accepted: true },
    { name: 'idle a little under the limit', idle: IDLE_SECONDS - 60, accepted: true },
    { name: 'idle past the limit', idle: IDLE_SECONDS + 1, accepted: false },
    { name: 'idle for days', idle: 10 * IDLE_SECONDS, accepted: false },
  ];
  for (const c of cases) {
    setUsedAt(db, alice.uid, c.idle);
    const answer = await page();
    assert.equal(answer.result, c.accepted, `${c.name}: page request`);
    if (!c.accepted) {
      assert.equal(answer.error.message, EXPIRED, c.name);
      assert.equal((await upload()).error.message, EXPIRED, `${c.name}: upload`);
      assert.equal(await announce(), false, `${c.name}: announce`);
    } else {
      assert.ok(usedAt(db, alice.uid) >= nowSeconds() - 1, `${c.name}: the use is noted`);
    }
  }
});

test('a live connection keeps its token; idle time starts when it ends', async (t) => {
  const { server, url, track } = await startSocketTest(t, { tokenIdleSeconds: IDLE_SECONDS });
  const db = server.ctx.db;
  const alice = await loginAs(server, ACCOUNTS.alice);
  const page = () => postForm(server.baseUrl, 'api/getHSList', { uid: alice.uid, token: alice.token }).then((r) => r.json.result);
  // A colleague sees alice's connection end: by then the service has signed her out.
  const bob = track(await ScriptedAgent.connect(url, await loginAs(server, ACCOUNTS.bob)));
  const agent = track(await ScriptedAgent.connect(url, alice));
  assert.equal(agent.accepted, true);
  await bob.nextJson('CServiceListUpdate', (list) => list.some((a) => a.uid === alice.uid));
  setUsedAt(db, alice.uid, 10 * IDLE_SECONDS);
  assert.equal(await page(), true, 'connected all day, pages still answer');

  setUsedAt(db, alice.uid, 10 * IDLE_SECONDS);
  agent.close();
  await bob.nextJson('CServiceListUpdate', (list) => !list.some((a) => a.uid === alice.uid));
  assert.equal(await page(), true, 'the end of the connection counts as use');
  assert.equal(track(await ScriptedAgent.connect(url, alice)).accepted, true);
});

test('a newer login refuses the older token at once', async (t) => {
  const { server, url, track } = await startSocketTest(t, { tokenIdleSeconds: IDLE_SECONDS });
  const first = await loginAs(server, ACCOUNTS.alice);
  await loginAs(server, ACCOUNTS.alice);
  const answer = (await postForm(server.baseUrl, 'api/getHSList', { uid: first.uid, token: first.token })).json;
  assert.deepEqual([answer.result, answer.error.message], [false, EXPIRED]);
  assert.equal(track(await ScriptedAgent.connect(url, first)).accepted, false);
});
