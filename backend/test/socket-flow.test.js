'use strict';
// One working day on the real-time service, end to end over loopback: two agents, scripted players.
const test = require('node:test');
const assert = require('node:assert/strict');
const { startSocketTest, login, postForm } = require('./helpers/server');
const { ScriptedAgent } = require('../support/scriptedAgent');
const { ScriptedPlayer } = require('../support/scriptedPlayer');
const { checkWireForms } = require('./helpers/wireForms');

const key = (n) => String(n).padStart(32, '0');

function agentLine(toUid, message, n) {
  return { messageType: '1', sendTime: 1765000000 + n, toUid, message, md5Key: key(n), showType: '1' };
}

async function online(agent) {
  agent.emit('SServiceChangeStatus', { serviceUid: agent.identity.uid, serviceStatus: '1', message: '' });
  await agent.nextJson('CServiceUpdateStatus', (d) => d.uid === agent.identity.uid && d.userStatus === 1);
}

async function away(agent) {
  agent.emit('SServiceChangeStatus', { serviceUid: agent.identity.uid, serviceStatus: '2', message: 'lunch' });
  await agent.nextJson('CServiceUpdateStatus', (d) => d.uid === agent.identity.uid && d.userStatus === 2);
}

test('queue, distribution, messages, receipts, recall, transfer, assignment, end and restore', async (t) => {
  const { server, url, track } = await startSocketTest(t);

  const boss = track(await ScriptedAgent.connect(url, await login(server, 'boss', 'boss123')));
  const alice = track(await ScriptedAgent.connect(url, await login(server, 'alice', 'alice123')));
  assert.equal(boss.accepted, true);
  assert.equal(alice.accepted, true);
  const openBefore = server.ctx.db.prepare("SELECT COUNT(*) AS n FROM sessions WHERE agentUid = ? AND endTime = 0").get(alice.identity.uid).n;
  assert.deepEqual(await alice.nextJson('CGetUnEndPlayerNum'), { unEndPlayerNum: openBefore });

  // Both agents are away: players wait, and the queue is visible.
  const p1 = track(await ScriptedPlayer.join(url, { productCode: 'dragon', channelCode: 'ios', playerId: 'p1', roleName: '勇者' }));
  const p2 = track(await ScriptedPlayer.join(url, { productCode: 'stars', channelCode: 'web', playerId: 'p2', roleName: 'Nova' }));
  assert.equal((await p1.say('你好,充值没到账')).status, 'waiting');
  alice.emit('SServiceGetWaitListNum', { token: alice.identity.token });
  assert.equal(await alice.inbox.next('CServiceUpdateWaitList', (n) => n === 2), 2);
  const waiting = await boss.nextJson('CServiceUserOnWait', (d) => d.uid === p2.uid);
  assert.equal(waiting.status, 1);

  // Alice goes online: she is asked for as many players as she has places (2), boss is not.
  await online(alice);
  assert.equal(await alice.inbox.next('CServiceNeedGetUser'), 2);
  alice.emit('SServiceGetUser', { playerUid: '' });
  alice.emit('SServiceGetUser', { playerUid: '' });
  const first = await alice.nextJson('CServiceGetUser');
  const second = await alice.nextJson('CServiceGetUser');
  assert.deepEqual([first.uid, second.uid], [p1.uid, p2.uid], 'oldest waiting player first');
  assert.equal(first.needSelect, true);
  assert.equal(first.messageNum, 1);
  assert.equal(first.isRecing, true);
  assert.equal(first.userRoleName, '勇者');
  assert.equal(boss.inbox.all('CServiceNeedGetUser').length, 0);

  // Confirming the pane brings the line written while waiting; then lines go both ways.
  alice.emit('SServiceGetUserConfirm', { playerUid: p1.uid });
  const waited = await alice.nextJson('CServiceGetPlayerMessage', (m) => m.uid === p1.uid);
  assert.equal(waited.message, '你好,充值没到账');
  await p1.say('<img src=x onerror=alert(1)>');
  const escaped = await alice.nextJson('CServiceGetPlayerMessage', (m) => m.uid === p1.uid);
  assert.equal(escaped.message, '&lt;img src=x onerror=alert(1)&gt;');
  // Reading the pane clears the unread count, the line written while waiting included.
  alice.emit('SServiceGetPlayerData', { playerUid: p1.uid });
  assert.equal((await alice.nextJson('CReturnPlayerData')).hasNoRead, 2);
  await postForm(server.baseUrl, 'api/clearMessage', { uid: alice.identity.uid, token: alice.identity.token, suid: p1.uid });
  alice.emit('SServiceGetPlayerData', { playerUid: p1.uid });
  assert.equal((await alice.nextJson('CReturnPlayerData')).hasNoRead, 0);
  alice.emit('SServiceMessage', agentLine(p1.uid, '您好 [s:1]', 1));
  const receipt = await alice.nextJson('CServiceMessageRec', (r) => r.messageKey === key(1));
  assert.equal(receipt.status, 'online');
  assert.equal(receipt.playerUid, p1.uid);
  assert.equal((await p1.inbox.next('PAgentMessage', (m) => m.md5Key === key(1))).message, '您好 [s:1]');

  // A player who is away gets the line later; the receipt says it was stored.
  const p2Key = p2.playerKey;
  p2.close();
  assert.deepEqual(await alice.nextJson('CServiceUserOffine'), { offlineUid: p2.uid });
  alice.emit('SServiceMessage', agentLine(p2.uid, 'are you there?', 2));
  assert.equal((await alice.nextJson('CServiceMessageRec', (r) => r.messageKey === key(2))).status, 'offline');
  await assert.rejects(ScriptedPlayer.join(url, { productCode: 'stars', channelCode: 'web', playerId: 'p2' }), /key/);
  const p2again = track(await ScriptedPlayer.join(url, { productCode: 'stars', channelCode: 'web', playerId: 'p2', playerKey: p2Key }));
  assert.equal((await p2again.inbox.next('PAgentMessage', (m) => m.md5Key === key(2))).message, 'are you there?');
  assert.deepEqual(await alice.nextJson('CServiceUserOnline'), { onlineUid: p2.uid });

  // Recall: only a line of her own, once.
  alice.emit('SServiceCallbackMessage', { messageKey: key(1), playerUid: p1.uid });
  assert.deepEqual(await alice.nextJson('CCallbackMessageStatus'), { status: true, playerUid: p1.uid, messageKey: key(1) });
  assert.equal((await p1.inbox.next('PRecall')).md5Key, key(1));
  alice.emit('SServiceCallbackMessage', { messageKey: key(1), playerUid: p1.uid });
  assert.equal((await alice.nextJson('CCallbackMessageStatus')).status, false);
  boss.emit('SServiceCallbackMessage', { messageKey: key(2), playerUid: p2.uid });
  assert.equal((await boss.nextJson('CCallbackMessageStatus')).status, false, 'nobody recalls a colleague\'s line');

  // Transfer of p1 to boss: refused, then accepted.
  alice.emit('SChangeService', { playerUid: p1.uid, toServiceUid: boss.identity.uid, changeNote: '充值问题 "急"' });
  const request = await boss.nextJson('CServiceChangeConfirm');
  assert.equal(request.changeNote, '充值问题 "急"');
  assert.equal(request.serviceNickName, '小爱');
  boss.emit('SChangeServiceConfirm', { ...request, recStatus: '0' });
  assert.deepEqual(await alice.nextJson('CServiceChangeRecStatus'), { recStatus: '0', toServiceNickName: '主管小星', playerUid: p1.uid });
  boss.emit('SChangeServiceConfirm', { ...request, recStatus: '1' });
  alice.emit('SChangeService', { playerUid: p1.uid, toServiceUid: boss.identity.uid, changeNote: '' });
  const again = await boss.nextJson('CServiceChangeConfirm');
  boss.emit('SChangeServiceConfirm', { ...again, recStatus: '1' });
  assert.equal((await alice.nextJson('CServiceChangeRecStatus')).recStatus, '1');
  const moved = await boss.nextJson('CServiceGetUser', (d) => d.uid === p1.uid);
  assert.equal(moved.needSelect, true);
  assert.ok(Buffer.from(moved.messageList, 'base64').toString('utf8').includes('充值没到账'), 'history travels with the player');
  alice.emit('SServiceMessage', agentLine(p1.uid, 'still mine?', 3));
  assert.equal((await alice.nextJson('CServiceMessageRec', (r) => r.messageKey === key(3))).status, 'playerEnd');

  // Assignment by the supervisor of a player waiting while alice is away.
  await away(alice);
  const p3 = track(await ScriptedPlayer.join(url, { productCode: 'dragon', channelCode: 'ios', playerId: 'p3', roleName: '三号' }));
  await boss.nextJson('CServiceUserOnWait', (d) => d.uid === p3.uid && d.status === 1);
  boss.emit('SAssignServiceGetUser', { uid: boss.identity.uid, token: boss.identity.token, playerUid: p3.uid, wantServiceUid: alice.identity.uid });
  assert.deepEqual(await alice.nextJson('CAssignGetPlayer'), { commandNickName: '主管小星', playerUid: p3.uid });
  alice.emit('SServiceGetUser', { playerUid: p3.uid, nowPlayerNum: '3' });
  assert.equal((await alice.nextJson('CServiceGetUser', (d) => d.uid === p3.uid)).needSelect, true);
  boss.emit('SServiceGetUser', { playerUid: p3.uid });
  assert.equal(await boss.inbox.next('CServiceNoMatchWaitPlayer'), p3.uid);
  assert.equal((await p3.inbox.next('PServiceStart')).agentNickName, '小爱');

  // The player ends the conversation.
  await p2again.end();
  assert.deepEqual(await alice.inbox.next('CPlayerEndSession'), { playerUid: p2.uid });
  alice.emit('SServiceMessage', agentLine(p2.uid, 'bye', 4));
  assert.equal((await alice.nextJson('CServiceMessageRec', (r) => r.messageKey === key(4))).status, 'playerEnd');

  // A second connection of the account signs the first out; so does a new login elsewhere, whose
  // connection then gets the open session (p3) back.
  const twin = track(await ScriptedAgent.connect(url, alice.identity));
  assert.equal(twin.accepted, true);
  await alice.inbox.next('COtherLogined');
  await alice.inbox.next('disconnect');
  const relogin = await login(server, 'alice', 'alice123');
  await twin.inbox.next('COtherLogined');
  const alice2 = track(await ScriptedAgent.connect(url, relogin));
  assert.equal(alice2.accepted, true);
  assert.deepEqual(await alice2.nextJson('CGetUnEndPlayerNum'), { unEndPlayerNum: openBefore + 1 });
  assert.equal(twin.inbox.all('CGetUnEndPlayerNum').length, 1);
  alice2.emit('SRestartLastUnEndPlayer', {});
  const restored = await alice2.nextJson('CServiceGetUser', (d) => d.uid === p3.uid);
  assert.equal(restored.uid, p3.uid);
  assert.equal(restored.needSelect, false);
  assert.equal(restored.isRecing, true);

  const stored = server.ctx.db.prepare('SELECT md5Key, backTime FROM messages WHERE md5Key IN (?, ?, ?, ?) ORDER BY id')
    .all(key(1), key(2), key(3), key(4));
  assert.deepEqual(stored.map((m) => [m.md5Key, m.backTime > 0]), [[key(1), true], [key(2), false]]);

  for (const [label, agent] of Object.entries({ boss, alice, twin, alice2 })) checkWireForms(agent.inbox, label);
});
