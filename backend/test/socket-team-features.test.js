'use strict';
// Work between agents behind the company's features, and a transfer whose receiver goes away.
const test = require('node:test');
const assert = require('node:assert/strict');
const { startSocketTest, loginAs, QUIET_MS } = require('./helpers/server');
const { ACCOUNTS, COMPANY, PLAYERS, seededPlayer } = require('./helpers/seed');
const { ScriptedAgent } = require('../support/scriptedAgent');
const { ScriptedPlayer } = require('../support/scriptedPlayer');

test('transfers and the overview follow the company features; a receiver gone answers for itself', async (t) => {
  const { server, url, track } = await startSocketTest(t);
  const setFeature = (code, val) => server.ctx.db
    .prepare('UPDATE company_features SET val = ? WHERE companyId = ? AND code = ?').run(val, COMPANY.stars, code);
  const bossId = await loginAs(server, ACCOUNTS.boss);
  const aliceId = await loginAs(server, ACCOUNTS.alice);
  const boss = track(await ScriptedAgent.connect(url, bossId));
  let alice = track(await ScriptedAgent.connect(url, aliceId));
  let player;

  await t.test('without the overview feature no overview, queue push or assignment goes out', async () => {
    setFeature('service@serviceManageViews', '0');
    player = track(await ScriptedPlayer.join(url, seededPlayer(PLAYERS.dragonIos)));
    await player.say('在吗');
    boss.emit('SGetServiceManage', { time: 'rand' });
    boss.emit('SAssignServiceGetUser', { playerUid: player.uid, wantServiceUid: aliceId.uid });
    await assert.rejects(boss.inbox.next('CGetServiceManage', () => true, QUIET_MS));
    assert.equal(boss.inbox.all('CServiceUserOnWait').length, 0);
    assert.equal(alice.inbox.all('CAssignGetPlayer').length, 0);

    setFeature('service@serviceManageViews', '1');
    boss.emit('SAssignServiceGetUser', { playerUid: player.uid, wantServiceUid: aliceId.uid });
    assert.equal((await alice.nextJson('CAssignGetPlayer')).playerUid, player.uid);
    alice.emit('SServiceGetUser', { playerUid: player.uid, nowPlayerNum: '1' });
    assert.equal((await alice.nextJson('CServiceGetUser')).uid, player.uid);
    assert.equal((await boss.nextJson('CServiceGetUserChange')).serviceUid, aliceId.uid);
  });

  await t.test('without the transfer feature a request reaches nobody', async () => {
    setFeature('service@supportChangeService', '0');
    alice.emit('SChangeService', { playerUid: player.uid, toServiceUid: bossId.uid, changeNote: '' });
    await assert.rejects(boss.inbox.next('CServiceChangeConfirm', () => true, QUIET_MS));
    setFeature('service@supportChangeService', '1');
  });

  await t.test('a receiver whose connection ends answers "3"; one replaced keeps the request', async () => {
    alice.emit('SChangeService', { playerUid: player.uid, toServiceUid: bossId.uid, changeNote: '交接' });
    const pending = await boss.nextJson('CServiceChangeConfirm');
    // The same account connecting again replaces the connection: the request stays open.
    const bossAgain = track(await ScriptedAgent.connect(url, bossId));
    await assert.rejects(alice.inbox.next('CServiceChangeRecStatus', () => true, QUIET_MS));
    bossAgain.close();
    assert.deepEqual(await alice.nextJson('CServiceChangeRecStatus'),
      { recStatus: '3', toServiceNickName: '主管小星', playerUid: player.uid });
    const settled = server.ctx.db.prepare('SELECT status FROM transfers WHERE id = ?').get(pending.transferId);
    assert.equal(settled.status, 'void');
    assert.equal(server.ctx.db.prepare('SELECT agentUid FROM sessions WHERE playerUid = ? AND endTime = 0')
      .get(player.uid).agentUid, aliceId.uid, 'the player stays with the requester');
  });

  await t.test('a transfer accepted after the player left tells both agents so, and moves nobody', async () => {
    const receiver = track(await ScriptedAgent.connect(url, bossId)); // the boss of above went away
    const left = track(await ScriptedPlayer.join(url, seededPlayer(PLAYERS.dragonAndroid)));
    await left.say('转人工');
    alice.emit('SServiceGetUser', { playerUid: left.uid, nowPlayerNum: '1' });
    assert.equal((await alice.nextJson('CServiceGetUser', (p) => p.uid === left.uid)).uid, left.uid);
    alice.emit('SChangeService', { playerUid: left.uid, toServiceUid: bossId.uid, changeNote: '' });
    const request = await receiver.nextJson('CServiceChangeConfirm', (r) => r.playerUid === left.uid);
    assert.equal((await left.request('PEnd', {})).result, true);
    receiver.emit('SChangeServiceConfirm', { ...request, recStatus: '1' });
    const told = { recStatus: '4', toServiceNickName: '主管小星', playerUid: left.uid };
    assert.deepEqual(await alice.nextJson('CServiceChangeRecStatus', (o) => o.playerUid === left.uid), told);
    assert.deepEqual(await receiver.nextJson('CServiceChangeRecStatus', (o) => o.playerUid === left.uid), told);
    assert.equal(receiver.inbox.all('CServiceNoMatchWaitPlayer').length, 0);
    assert.equal(server.ctx.db.prepare('SELECT status FROM transfers WHERE id = ?').get(request.transferId).status, 'void');
  });
});
