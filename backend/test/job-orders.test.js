'use strict';
// Job orders belong to one company: an agent files them only for players of its own company's games,
// and a player's job-order count in the session data counts that company's orders only.
const test = require('node:test');
const assert = require('node:assert/strict');
const { startSocketTest, loginAs, postForm } = require('./helpers/server');
const { ACCOUNTS, COMPANY, PLAYERS } = require('./helpers/seed');
const { nowSeconds } = require('../src/domain/time');
const { ScriptedAgent } = require('../support/scriptedAgent');

// alice's company runs the dragon game; the farm game is another company's.
const OWN_PLAYER = PLAYERS.dragonAndroid;
const FOREIGN_PLAYER = PLAYERS.farm;

test('job orders are filed and counted within the agent\'s company only', async (t) => {
  const { server, url, track } = await startSocketTest(t);
  const db = server.ctx.db;
  const alice = await loginAs(server, ACCOUNTS.alice);
  const fileJobOrder = (playerUid) => postForm(server.baseUrl, 'api/addWorkJob', {
    uid: alice.uid, token: alice.token, productCode: 'dragon', playerUid, questionType: '充值未到账', questionDesc: '测试工单',
  });
  const jobOrdersOf = (playerUid) => db.prepare('SELECT companyId FROM job_orders WHERE playerUid = ?').all(playerUid);

  const foreign = (await fileJobOrder(FOREIGN_PLAYER)).json;
  assert.equal(foreign.result, false, 'a player of another company\'s game is refused');
  assert.ok(foreign.error.message);
  assert.deepEqual(jobOrdersOf(FOREIGN_PLAYER), []);
  assert.equal((await fileJobOrder(OWN_PLAYER)).json.result, true);
  const workView = (await postForm(server.baseUrl, 'portal/api/jobOrders', { uid: alice.uid, token: alice.token })).json.data;
  assert.ok(workView.some((j) => j.playerUid === OWN_PLAYER));
  assert.ok(!workView.some((j) => j.playerUid === FOREIGN_PLAYER));

  // An order another company filed for the player (as stores written before the check may hold)
  // does not count for the player's own company.
  db.prepare(`INSERT INTO job_orders (companyId, productCode, playerUid, agentUid, questionDesc, status, createdAt)
              VALUES (?, 'dragon', ?, ?, 'filed across companies', 1, ?)`).run(COMPANY.stars, FOREIGN_PLAYER, alice.uid, nowSeconds());
  const carol = track(await ScriptedAgent.connect(url, await loginAs(server, ACCOUNTS.carol)));
  carol.emit('SServiceGetPlayerData', { playerUid: FOREIGN_PLAYER });
  assert.equal((await carol.nextJson('CReturnPlayerData')).hasPutOrder, '0');
  const aliceAgent = track(await ScriptedAgent.connect(url, alice));
  aliceAgent.emit('SServiceGetPlayerData', { playerUid: OWN_PLAYER });
  assert.equal((await aliceAgent.nextJson('CReturnPlayerData')).hasPutOrder, String(jobOrdersOf(OWN_PLAYER).length));
});

test('a job order filed with a category id shows the category\'s name; other values as filed', async (t) => {
  const { server } = await startSocketTest(t);
  const alice = await loginAs(server, ACCOUNTS.alice);
  const me = { uid: alice.uid, token: alice.token };
  // 111 is a sub-category of the dragon game, 21 a main category of another game, 999 no category.
  const filed = [['111', '充值未到账'], ['11', '充值问题'], ['21', '21'], ['999', '999'], ['账号被盗', '账号被盗']];
  for (const [questionType, description] of filed.map(([q]) => [q, `类别 ${q}`])) {
    const answer = (await postForm(server.baseUrl, 'api/addWorkJob', { ...me, productCode: 'dragon', playerUid: OWN_PLAYER,
      questionType, questionDesc: description })).json;
    assert.equal(answer.result, true);
  }
  const shown = (list, descriptionOf) => filed.map(([q]) => list.find((j) => descriptionOf(j) === `类别 ${q}`).questionType);
  const workView = (await postForm(server.baseUrl, 'portal/api/jobOrders', me)).json.data;
  assert.deepEqual(shown(workView, (j) => j.questionDesc), filed.map(([, name]) => name));
  const [, channelCode, userId] = OWN_PLAYER.split('___');
  const log = (await postForm(server.baseUrl, 'api/getAskServiceLog', { ...me, productCode: 'dragon', channelCode, userId })).json;
  assert.deepEqual(shown(log.data.jobs, (j) => j.questionDesc), filed.map(([, name]) => name));
});
