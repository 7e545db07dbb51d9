'use strict';
// Work between agents and the extras inside a session: group chat and its pages, colleague lines
// kept for an offline colleague, presence and colleague list, overview, tags, forms, rating,
// job-order urges and broadcasts.
const test = require('node:test');
const assert = require('node:assert/strict');
const { startSocketTest, login } = require('./helpers/server');
const { ScriptedAgent } = require('../support/scriptedAgent');
const { ScriptedPlayer } = require('../support/scriptedPlayer');
const { checkWireForms } = require('./helpers/wireForms');
const { PLAYERS, seededPlayer } = require('./helpers/seed');

const key = (n) => String(n).padStart(32, 'c');
const line = (toUid, message, n) => ({ messageType: '1', sendTime: 1765000000 + n, toUid, message, md5Key: key(n), showType: '1' });
const unb64 = (s) => Buffer.from(s, 'base64').toString('utf8');

test('group, colleagues, overview, tags, forms, rating, urges and broadcasts', async (t) => {
  const { server, url, track } = await startSocketTest(t);
  const bossId = await login(server, 'boss', 'boss123');
  const aliceId = await login(server, 'alice', 'alice123');
  const boss = track(await ScriptedAgent.connect(url, bossId));

  // A colleague line to alice while she is not connected is kept and handed over at her announce.
  boss.emit('SServiceToService', line(aliceId.uid, '早班交接: 注意月卡问题', 1));
  assert.equal((await boss.nextJson('CServiceMessageRec', (r) => r.messageKey === key(1))).status, 'offline');
  const alice = track(await ScriptedAgent.connect(url, aliceId));
  const kept = await alice.nextJson('CServiceGetServiceMessage');
  assert.equal(kept.sendUid, bossId.uid);
  assert.equal(kept.message, '早班交接: 注意月卡问题');
  const colleagues = await boss.nextJson('CServiceListUpdate', (list) => list.length === 2);
  assert.deepEqual(colleagues.map((c) => [c.uid, c.userStatus]), [[bossId.uid, 2], [aliceId.uid, 2]]);
  const carol = track(await ScriptedAgent.connect(url, await login(server, 'carol', 'carol123')));
  boss.emit('SServiceToService', line('10004', 'other company', 2));
  alice.emit('SServiceChangeStatus', { serviceUid: aliceId.uid, serviceStatus: '4', message: '' });
  assert.deepEqual(await boss.nextJson('CServiceUpdateStatus', (d) => d.uid === aliceId.uid), { uid: aliceId.uid, userStatus: 4 });
  alice.emit('SServiceChangeStatus', { serviceUid: aliceId.uid, serviceStatus: '7', message: '' });
  assert.equal((await boss.nextJson('CServiceUpdateStatus', (d) => d.uid === aliceId.uid)).userStatus, 7);
  boss.emit('SServiceChangeStatus', { serviceUid: bossId.uid, serviceStatus: '2', message: '' });
  await boss.nextJson('CServiceUpdateStatus', (d) => d.uid === bossId.uid);
  assert.equal(carol.inbox.all('CServiceUpdateStatus').filter((d) => JSON.parse(d).uid !== '10004').length, 0, 'presence stays in the company');
  assert.equal(carol.inbox.all('CServiceGetServiceMessage').length, 0, 'no lines across companies');

  // Group chat: others get it live, everyone pages through the history (newest page first).
  for (let i = 1; i <= 25; i++) boss.emit('SServiceGroup', line('system', `群消息${i}`, 100 + i));
  await boss.nextJson('CServiceMessageRec', (r) => r.messageKey === key(125));
  await alice.nextJson('CServiceGroup', (m) => m.message === '群消息25');
  assert.equal(alice.inbox.all('CServiceGroup').length, 25);
  assert.equal(boss.inbox.all('CServiceGroup').length, 0, 'the writer already shows its own line');
  assert.equal(carol.inbox.all('CServiceGroup').length, 0);
  alice.emit('SLoadGroupMessage', { page: '1' });
  const page1 = await alice.nextJson('CRecGroupMessageList');
  assert.equal(page1.page, 1);
  assert.deepEqual(page1.list.map((e) => unb64(e.content)).slice(-2), ['群消息24', '群消息25']);
  assert.equal(page1.list.length, 20);
  alice.emit('SLoadGroupMessage', { page: '2' });
  assert.deepEqual((await alice.nextJson('CRecGroupMessageList')).list.map((e) => unb64(e.content)).slice(-5),
    ['群消息1', '群消息2', '群消息3', '群消息4', '群消息5']);

  // Overview: only with the right (boss is a top user, alice has no overview right).
  const player = track(await ScriptedPlayer.join(url, seededPlayer(PLAYERS.dragonIos)));
  boss.emit('SGetServiceManage', { time: 'rand' });
  const overview = await boss.nextJson('CGetServiceManage');
  assert.deepEqual(overview.waitUserList.map((w) => [w.uid, w.userRoleName, w.userOnline]), [[player.uid, '傲天战神', true]]);
  assert.deepEqual(overview.productGroup, [{ productCode: 'dragon', num: 1 }]);
  assert.deepEqual(overview.serviceList.map((s) => s.uid).sort(), [bossId.uid, aliceId.uid]);
  alice.emit('SGetServiceManage', { time: 'rand' });
  await assert.rejects(alice.inbox.next('CGetServiceManage', () => true, 300));

  // Alice takes the player by name, tags it, sends a form, asks for a rating, urges its job order.
  alice.emit('SServiceGetUser', { playerUid: player.uid, nowPlayerNum: '1' });
  const data = await alice.nextJson('CServiceGetUser');
  assert.equal(data.noteName, '月卡补发-傲天', 'the agent\'s note on the player');
  assert.equal(data.isVip, '1');
  assert.ok(unb64(data.iconUrl).endsWith('player1.png'));
  const change = await boss.nextJson('CServiceGetUserChange');
  assert.deepEqual([change.status, change.playerUid, change.serviceUid], [1, player.uid, aliceId.uid]);
  alice.emit('SServiceUnTagPlayer', { playerUid: player.uid });
  await alice.inbox.next('CReloadTagPlayer');
  alice.emit('SServiceTagPlayer', { playerUid: 'farm___android___50001' });
  await assert.rejects(alice.inbox.next('CReloadTagPlayer', () => true, 300), 'no tags on another company\'s player');
  assert.equal(server.ctx.db.prepare('SELECT COUNT(*) AS n FROM tags WHERE agentUid = ?').get(aliceId.uid).n, 0);

  const form = server.ctx.db.prepare("SELECT id, formName FROM forms WHERE companyId = '1001' ORDER BY id LIMIT 1").get();
  alice.emit('SSendForm', { playerUid: player.uid, formId: String(form.id), formName: form.formName });
  assert.match((await alice.nextJson('CSendFormConfirm')).message, new RegExp(form.formName));
  const sentForm = await player.inbox.next('PForm');
  assert.equal(sentForm.formId, form.id);
  assert.equal((await player.answerForm(form.id, { order: 'DR1<script>', amount: '30' })).result, true);
  const answered = await alice.nextJson('CServiceGetPlayerMessage', (m) => m.showType === 5);
  assert.ok(answered.message.includes('DR1&lt;script&gt;'));
  assert.equal((await player.answerForm(form.id, { order: 'again' })).result, false, 'a form is answered once');

  alice.emit('SServiceWantScore', { playerUid: player.uid });
  await player.inbox.next('PRateRequest');
  assert.equal((await player.rate(4)).result, true);
  assert.deepEqual(
    (({ showType, message }) => ({ showType, message }))(await alice.nextJson('CServiceGetPlayerMessage', (m) => m.showType === 3)),
    { showType: 3, message: '4' });

  const job = server.ctx.db.prepare('SELECT id FROM job_orders WHERE playerUid = ?').get(player.uid);
  alice.emit('SServiceReminderOrder', { ggid: String(job.id), playerUid: player.uid });
  const urged = await alice.nextJson('CServiceReminderOrderRec');
  assert.equal(urged.playerUid, player.uid);
  assert.match(urged.md5Key, /^[0-9a-f]{32}$/);
  assert.equal((await player.inbox.next('PAgentMessage', (m) => m.md5Key === urged.md5Key)).message, urged.say);
  server.ctx.bus.emit('jobOrderUrge', { agentUid: aliceId.uid, jobOrderId: job.id, playerUid: player.uid });
  assert.match((await alice.nextJson('CServiceGetPlayerMessage', (m) => m.showType === 2)).message, new RegExp(String(job.id)));

  // Broadcast to the players of chosen products of the own company only.
  const farmer = track(await ScriptedPlayer.join(url, seededPlayer(PLAYERS.farm)));
  boss.emit('SServiceBroadcast', { productList: '1,3', content: '今晚维护', uid: bossId.uid, token: bossId.token });
  assert.equal((await player.inbox.next('PBroadcast')).content, '今晚维护');
  await assert.rejects(farmer.inbox.next('PBroadcast', () => true, 300));

  // Any player's data on request; a player who comes back is offered to the agent who served it last.
  alice.emit('SServiceGetPlayerData', { playerUid: farmer.uid });
  await assert.rejects(alice.inbox.next('CReturnPlayerData', () => true, 300), 'only players of the own company');
  alice.emit('SServiceGetPlayerData', { playerUid: player.uid });
  assert.equal((await alice.nextJson('CReturnPlayerData')).uid, player.uid);
  await player.end();
  await alice.inbox.next('CPlayerEndSession');
  alice.emit('SServiceChangeStatus', { serviceUid: aliceId.uid, serviceStatus: '1', message: '' });
  await alice.nextJson('CServiceUpdateStatus', (d) => d.uid === aliceId.uid && d.userStatus === 1);
  await player.say('又来了');
  assert.deepEqual(await alice.nextJson('CServiceGetWhichUser'), { uid: player.uid });

  for (const [label, agent] of Object.entries({ boss, alice, carol })) checkWireForms(agent.inbox, label);
});
