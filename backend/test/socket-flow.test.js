'use strict';
// One working day on the real-time service, end to end over loopback: two agents, scripted players.
// The steps build on each other, so they are parts of one test.
const test = require('node:test');
const assert = require('node:assert/strict');
const { startSocketTest, loginAs, postForm, unb64 } = require('./helpers/server');
const { ACCOUNTS } = require('./helpers/seed');
const { messageKey: key, agentLine } = require('./helpers/agentLines');
const { ScriptedAgent } = require('../support/scriptedAgent');
const { ScriptedPlayer } = require('../support/scriptedPlayer');
const { checkWireForms } = require('./helpers/wireForms');
const { STATUS_ONLINE, STATUS_AWAY } = require('../src/socket/presence');

async function setStatus(agent, status) {
  agent.emit('SServiceChangeStatus', { serviceUid: agent.identity.uid, serviceStatus: String(status), message: '' });
  await agent.nextJson('CServiceUpdateStatus', (d) => d.uid === agent.identity.uid && d.userStatus === status);
}

test('a working day: players wait, are handed out, talk, move between agents and come back', async (t) => {
  const { server, url, track } = await startSocketTest(t);
  const openSessionsOf = (uid) => server.ctx.db.prepare('SELECT COUNT(*) AS n FROM sessions WHERE agentUid = ? AND endTime = 0').get(uid).n;

  const boss = track(await ScriptedAgent.connect(url, await loginAs(server, ACCOUNTS.boss)));
  const alice = track(await ScriptedAgent.connect(url, await loginAs(server, ACCOUNTS.alice)));
  assert.equal(boss.accepted, true);
  assert.equal(alice.accepted, true);
  const openBefore = openSessionsOf(alice.identity.uid);
  assert.deepEqual(await alice.nextJson('CGetUnEndPlayerNum'), { unEndPlayerNum: openBefore });
  let p1;
  let p2;
  let p2again;
  let p3;
  let twin;
  let alice2;

  await t.test('players wait while every agent is away, and the overview sees them', async () => {
    p1 = track(await ScriptedPlayer.join(url, { productCode: 'dragon', channelCode: 'ios', playerId: 'p1', roleName: '勇者' }));
    p2 = track(await ScriptedPlayer.join(url, { productCode: 'stars', channelCode: 'web', playerId: 'p2', roleName: 'Nova' }));
    assert.equal((await p1.say('你好,充值没到账')).status, 'waiting');
    alice.emit('SServiceGetWaitListNum', { token: alice.identity.token });
    assert.equal(await alice.inbox.next('CServiceUpdateWaitList', (n) => n === 2), 2);
    const waiting = await boss.nextJson('CServiceUserOnWait', (d) => d.uid === p2.uid);
    assert.equal(waiting.status, 1);
  });

  await t.test('an agent going online is asked for as many players as it has places, oldest first', async () => {
    const places = Number(ACCOUNTS.alice.autoGetPlayerNum);
    await setStatus(alice, STATUS_ONLINE);
    assert.equal(await alice.inbox.next('CServiceNeedGetUser'), places);
    for (let i = 0; i < places; i++) alice.emit('SServiceGetUser', { playerUid: '' });
    const first = await alice.nextJson('CServiceGetUser');
    const second = await alice.nextJson('CServiceGetUser');
    assert.deepEqual([first.uid, second.uid], [p1.uid, p2.uid]);
    assert.equal(first.needSelect, true);
    assert.equal(first.messageNum, 1, 'the line written while waiting');
    assert.equal(first.isRecing, true);
    assert.equal(first.userRoleName, '勇者');
    assert.equal(boss.inbox.all('CServiceNeedGetUser').length, 0, 'boss is away');
  });

  await t.test('lines go both ways, escaped from players, with receipts and unread counts', async () => {
    // Confirming the pane brings the line written while waiting.
    alice.emit('SServiceGetUserConfirm', { playerUid: p1.uid });
    assert.equal((await alice.nextJson('CServiceGetPlayerMessage', (m) => m.uid === p1.uid)).message, '你好,充值没到账');
    await p1.say('<img src=x onerror=alert(1)>');
    const escaped = await alice.nextJson('CServiceGetPlayerMessage', (m) => m.uid === p1.uid);
    assert.equal(escaped.message, '&lt;img src=x onerror=alert(1)&gt;');
    // The line carries its stored id, so a page that also fetched the history can tell it is the same line.
    const history = await postForm(server.baseUrl, 'api/loadMorePlayerChat', {
      uid: alice.identity.uid, token: alice.identity.token, playerUid: p1.uid, page: 1, lastId: 0, format: 'json' });
    assert.equal(history.json.data.list.at(-1).id, escaped.id);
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
  });

  await t.test('a line to a player who left is kept and handed over at the player\'s next join, with its key', async () => {
    const p2Key = p2.playerKey;
    p2.close();
    assert.deepEqual(await alice.nextJson('CServiceUserOffine'), { offlineUid: p2.uid });
    alice.emit('SServiceMessage', agentLine(p2.uid, 'are you there?', 2));
    assert.equal((await alice.nextJson('CServiceMessageRec', (r) => r.messageKey === key(2))).status, 'offline');
    await assert.rejects(ScriptedPlayer.join(url, { productCode: 'stars', channelCode: 'web', playerId: 'p2' }), /key/);
    p2again = track(await ScriptedPlayer.join(url, { productCode: 'stars', channelCode: 'web', playerId: 'p2', playerKey: p2Key }));
    assert.equal((await p2again.inbox.next('PAgentMessage', (m) => m.md5Key === key(2))).message, 'are you there?');
    assert.deepEqual(await alice.nextJson('CServiceUserOnline'), { onlineUid: p2.uid });
  });

  await t.test('an agent recalls only a line of its own, once', async () => {
    alice.emit('SServiceCallbackMessage', { messageKey: key(1), playerUid: p1.uid });
    assert.deepEqual(await alice.nextJson('CCallbackMessageStatus'), { status: true, playerUid: p1.uid, messageKey: key(1) });
    assert.equal((await p1.inbox.next('PRecall')).md5Key, key(1));
    alice.emit('SServiceCallbackMessage', { messageKey: key(1), playerUid: p1.uid });
    assert.equal((await alice.nextJson('CCallbackMessageStatus')).status, false);
    boss.emit('SServiceCallbackMessage', { messageKey: key(2), playerUid: p2.uid });
    assert.equal((await boss.nextJson('CCallbackMessageStatus')).status, false, 'nobody recalls a colleague\'s line');
  });

  await t.test('a transfer is refused, then accepted, and the history travels with the player', async () => {
    alice.emit('SChangeService', { playerUid: p1.uid, toServiceUid: boss.identity.uid, changeNote: '充值问题 "急"' });
    const request = await boss.nextJson('CServiceChangeConfirm');
    assert.equal(request.changeNote, '充值问题 "急"');
    assert.equal(request.serviceNickName, '小爱');
    // The receiving agent learns which player: its role and its game.
    assert.deepEqual([request.userRoleName, request.productCode, request.productName], ['勇者', 'dragon', '龙之远征']);
    boss.emit('SChangeServiceConfirm', { ...request, recStatus: '0' });
    assert.deepEqual(await alice.nextJson('CServiceChangeRecStatus'), { recStatus: '0', toServiceNickName: '主管小星', playerUid: p1.uid });
    // A request once refused stays refused: accepting it later moves nothing.
    boss.emit('SChangeServiceConfirm', { ...request, recStatus: '1' });
    alice.emit('SChangeService', { playerUid: p1.uid, toServiceUid: boss.identity.uid, changeNote: '' });
    const again = await boss.nextJson('CServiceChangeConfirm');
    boss.emit('SChangeServiceConfirm', { ...again, recStatus: '1' });
    assert.equal((await alice.nextJson('CServiceChangeRecStatus')).recStatus, '1');
    const moved = await boss.nextJson('CServiceGetUser', (d) => d.uid === p1.uid);
    assert.equal(moved.needSelect, true);
    assert.ok(unb64(moved.messageList).includes('充值没到账'));
    // The lines alice wrote keep her head picture; the player's name none.
    const heads = JSON.parse(unb64(moved.messageList)).map((m) => [m.sendUid, m.sendAvatarUrl]);
    assert.ok(heads.some(([uid]) => uid === alice.identity.uid));
    for (const [uid, avatar] of heads) {
      if (uid === p1.uid) assert.equal(avatar, undefined);
      else assert.match(avatar, /static\/avatar\/alice\.png$/);
    }
    const page = (await postForm(server.baseUrl, 'api/loadMorePlayerChat', { uid: boss.identity.uid, token: boss.identity.token,
      playerUid: p1.uid, page: '1', lastId: '0', format: 'json' })).json.data.list;
    const alicesLines = page.filter((m) => m.sendUid === alice.identity.uid);
    assert.ok(alicesLines.length > 0);
    for (const m of alicesLines) assert.match(m.sendAvatarUrl, /static\/avatar\/alice\.png$/);
    alice.emit('SServiceMessage', agentLine(p1.uid, 'still mine?', 3));
    assert.equal((await alice.nextJson('CServiceMessageRec', (r) => r.messageKey === key(3))).status, 'playerEnd');
  });

  await t.test('a supervisor assigns a waiting player to an agent who is away', async () => {
    await setStatus(alice, STATUS_AWAY);
    p3 = track(await ScriptedPlayer.join(url, { productCode: 'dragon', channelCode: 'ios', playerId: 'p3', roleName: '三号' }));
    await boss.nextJson('CServiceUserOnWait', (d) => d.uid === p3.uid && d.status === 1);
    boss.emit('SAssignServiceGetUser', { uid: boss.identity.uid, token: boss.identity.token, playerUid: p3.uid, wantServiceUid: alice.identity.uid });
    assert.deepEqual(await alice.nextJson('CAssignGetPlayer'), { commandNickName: '主管小星', playerUid: p3.uid });
    alice.emit('SServiceGetUser', { playerUid: p3.uid, nowPlayerNum: '3' });
    assert.equal((await alice.nextJson('CServiceGetUser', (d) => d.uid === p3.uid)).needSelect, true);
    boss.emit('SServiceGetUser', { playerUid: p3.uid });
    assert.equal(await boss.inbox.next('CServiceNoMatchWaitPlayer'), p3.uid, 'taken already');
    assert.equal((await p3.inbox.next('PServiceStart')).agentNickName, '小爱');
  });

  await t.test('a player ends the conversation; lines after it are not delivered', async () => {
    await p2again.end();
    assert.deepEqual(await alice.inbox.next('CPlayerEndSession'), { playerUid: p2.uid });
    alice.emit('SServiceMessage', agentLine(p2.uid, 'bye', 4));
    assert.equal((await alice.nextJson('CServiceMessageRec', (r) => r.messageKey === key(4))).status, 'playerEnd');
  });

  await t.test('a second connection or a new login signs the first out and gets the open sessions back', async () => {
    twin = track(await ScriptedAgent.connect(url, alice.identity));
    assert.equal(twin.accepted, true);
    await alice.inbox.next('COtherLogined');
    await alice.inbox.next('disconnect');
    const relogin = await loginAs(server, ACCOUNTS.alice);
    await twin.inbox.next('COtherLogined');
    alice2 = track(await ScriptedAgent.connect(url, relogin));
    assert.equal(alice2.accepted, true);
    assert.deepEqual(await alice2.nextJson('CGetUnEndPlayerNum'), { unEndPlayerNum: openBefore + 1 }, 'p3 is still open');
    assert.equal(twin.inbox.all('CGetUnEndPlayerNum').length, 1);
    alice2.emit('SRestartLastUnEndPlayer', {});
    const restored = await alice2.nextJson('CServiceGetUser', (d) => d.uid === p3.uid);
    assert.equal(restored.needSelect, false);
    assert.equal(restored.isRecing, true);
  });

  await t.test('the store holds each line once, recalls marked, undeliverable lines never stored', async () => {
    const stored = server.ctx.db.prepare('SELECT md5Key, backTime FROM messages WHERE md5Key IN (?, ?, ?, ?) ORDER BY id')
      .all(key(1), key(2), key(3), key(4));
    assert.deepEqual(stored.map((m) => [m.md5Key, m.backTime > 0]), [[key(1), true], [key(2), false]]);
    for (const [label, agent] of Object.entries({ boss, alice, twin, alice2 })) checkWireForms(agent.inbox, label);
  });
});
