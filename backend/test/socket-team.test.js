'use strict';
// Work between agents and the extras inside a session: group chat and its pages, colleague lines
// kept for an offline colleague, presence and colleague list, overview, tags, forms, rating,
// job-order urges and broadcasts. The steps build on each other, so they are parts of one test.
const test = require('node:test');
const assert = require('node:assert/strict');
const { startSocketTest, loginAs, unb64, QUIET_MS } = require('./helpers/server');
const { ACCOUNTS, COMPANY, PLAYERS, seededPlayer } = require('./helpers/seed');
const { messageKey, agentLine } = require('./helpers/agentLines');
const { ScriptedAgent } = require('../support/scriptedAgent');
const { ScriptedPlayer } = require('../support/scriptedPlayer');
const { checkWireForms } = require('./helpers/wireForms');
const { GROUP_PAGE_SIZE } = require('../src/socket/store');
const { STATUS_ONLINE, STATUS_AWAY, STATUS_VIP } = require('../src/socket/presence');

// This test's message keys, apart from those of other tests.
const KEY_FILL = 'c';
const key = (n) => messageKey(n, KEY_FILL);
const line = (toUid, message, n) => agentLine(toUid, message, n, KEY_FILL);
const STATUS_MEETING = 4;
const GROUP_LINES = GROUP_PAGE_SIZE + 5;
const RATING = 4;

test('agents work together and serve a player with the extras of a session', async (t) => {
  const { server, url, track } = await startSocketTest(t);
  const bossId = await loginAs(server, ACCOUNTS.boss);
  const aliceId = await loginAs(server, ACCOUNTS.alice);
  const boss = track(await ScriptedAgent.connect(url, bossId));
  let alice;
  let carol;
  let player;
  let farmer;
  const setStatus = (agent, status) => agent.emit('SServiceChangeStatus', { serviceUid: agent.identity.uid, serviceStatus: String(status), message: '' });

  await t.test('a colleague line to an agent who is not connected is handed over at its announce', async () => {
    boss.emit('SServiceToService', line(aliceId.uid, '早班交接: 注意月卡问题', 1));
    assert.equal((await boss.nextJson('CServiceMessageRec', (r) => r.messageKey === key(1))).status, 'offline');
    alice = track(await ScriptedAgent.connect(url, aliceId));
    const kept = await alice.nextJson('CServiceGetServiceMessage');
    assert.equal(kept.sendUid, bossId.uid);
    assert.equal(kept.message, '早班交接: 注意月卡问题');
  });

  await t.test('presence and colleague lines stay within the company', async () => {
    const colleagues = await boss.nextJson('CServiceListUpdate', (list) => list.length === 2);
    assert.deepEqual(colleagues.map((c) => [c.uid, c.userStatus]), [[bossId.uid, STATUS_AWAY], [aliceId.uid, STATUS_AWAY]]);
    carol = track(await ScriptedAgent.connect(url, await loginAs(server, ACCOUNTS.carol)));
    boss.emit('SServiceToService', line(ACCOUNTS.carol.uid, 'other company', 2));
    setStatus(alice, STATUS_MEETING);
    assert.deepEqual(await boss.nextJson('CServiceUpdateStatus', (d) => d.uid === aliceId.uid), { uid: aliceId.uid, userStatus: STATUS_MEETING });
    setStatus(alice, STATUS_VIP);
    assert.equal((await boss.nextJson('CServiceUpdateStatus', (d) => d.uid === aliceId.uid)).userStatus, STATUS_VIP, 'alice has the VIP right');
    setStatus(boss, STATUS_AWAY);
    await boss.nextJson('CServiceUpdateStatus', (d) => d.uid === bossId.uid);
    assert.equal(carol.inbox.all('CServiceUpdateStatus').filter((d) => JSON.parse(d).uid !== ACCOUNTS.carol.uid).length, 0);
    assert.equal(carol.inbox.all('CServiceGetServiceMessage').length, 0);
  });

  await t.test('group lines reach the other agents live and page from the newest', async () => {
    for (let i = 1; i <= GROUP_LINES; i++) boss.emit('SServiceGroup', line('system', `群消息${i}`, 100 + i));
    await boss.nextJson('CServiceMessageRec', (r) => r.messageKey === key(100 + GROUP_LINES));
    await alice.nextJson('CServiceGroup', (m) => m.message === `群消息${GROUP_LINES}`);
    assert.equal(alice.inbox.all('CServiceGroup').length, GROUP_LINES);
    assert.equal(boss.inbox.all('CServiceGroup').length, 0, 'the writer already shows its own line');
    assert.equal(carol.inbox.all('CServiceGroup').length, 0);
    const texts = (page) => page.list.map((e) => unb64(e.content));
    alice.emit('SLoadGroupMessage', { page: '1' });
    const page1 = await alice.nextJson('CRecGroupMessageList');
    assert.equal(page1.page, 1);
    assert.equal(page1.list.length, GROUP_PAGE_SIZE);
    assert.deepEqual(texts(page1).slice(-2), [`群消息${GROUP_LINES - 1}`, `群消息${GROUP_LINES}`]);
    alice.emit('SLoadGroupMessage', { page: '2' });
    assert.deepEqual(texts(await alice.nextJson('CRecGroupMessageList')).slice(-(GROUP_LINES - GROUP_PAGE_SIZE)),
      Array.from({ length: GROUP_LINES - GROUP_PAGE_SIZE }, (_, i) => `群消息${i + 1}`));
  });

  await t.test('the overview is given only with its right', async () => {
    player = track(await ScriptedPlayer.join(url, seededPlayer(PLAYERS.dragonIos)));
    boss.emit('SGetServiceManage', { time: 'rand' });
    const overview = await boss.nextJson('CGetServiceManage');
    assert.deepEqual(overview.waitUserList.map((w) => [w.uid, w.userRoleName, w.userOnline]), [[player.uid, '傲天战神', true]]);
    assert.deepEqual(overview.productGroup, [{ productCode: 'dragon', num: 1 }]);
    assert.deepEqual(overview.serviceList.map((s) => s.uid).sort(), [bossId.uid, aliceId.uid]);
    alice.emit('SGetServiceManage', { time: 'rand' });
    await assert.rejects(alice.inbox.next('CGetServiceManage', () => true, QUIET_MS));
  });

  await t.test('an agent takes a player by name and tags only players of its company', async () => {
    alice.emit('SServiceGetUser', { playerUid: player.uid, nowPlayerNum: '1' });
    const data = await alice.nextJson('CServiceGetUser');
    assert.equal(data.noteName, '月卡补发-傲天', 'the agent\'s note on the player');
    assert.equal(data.isVip, '1');
    assert.ok(unb64(data.iconUrl).endsWith('player1.png'));
    const change = await boss.nextJson('CServiceGetUserChange');
    assert.deepEqual([change.status, change.playerUid, change.serviceUid], [1, player.uid, aliceId.uid]);
    alice.emit('SServiceUnTagPlayer', { playerUid: player.uid });
    await alice.inbox.next('CReloadTagPlayer');
    alice.emit('SServiceTagPlayer', { playerUid: PLAYERS.farm });
    await assert.rejects(alice.inbox.next('CReloadTagPlayer', () => true, QUIET_MS), 'no tags on another company\'s player');
    assert.equal(server.ctx.db.prepare('SELECT COUNT(*) AS n FROM tags WHERE agentUid = ?').get(aliceId.uid).n, 0);
  });

  await t.test('a form is answered once, escaped', async () => {
    const form = server.ctx.db.prepare('SELECT id, formName FROM forms WHERE companyId = ? ORDER BY id LIMIT 1').get(COMPANY.stars);
    alice.emit('SSendForm', { playerUid: player.uid, formId: String(form.id), formName: form.formName });
    assert.match((await alice.nextJson('CSendFormConfirm')).message, new RegExp(form.formName));
    assert.equal((await player.inbox.next('PForm')).formId, form.id);
    assert.equal((await player.answerForm(form.id, { order: 'DR1<script>', amount: '30' })).result, true);
    const answered = await alice.nextJson('CServiceGetPlayerMessage', (m) => m.showType === 5);
    assert.ok(answered.message.includes('DR1&lt;script&gt;'));
    assert.equal((await player.answerForm(form.id, { order: 'again' })).result, false);
  });

  await t.test('a rating asked for reaches the agent', async () => {
    alice.emit('SServiceWantScore', { playerUid: player.uid });
    await player.inbox.next('PRateRequest');
    assert.equal((await player.rate(RATING)).result, true);
    const rated = await alice.nextJson('CServiceGetPlayerMessage', (m) => m.showType === 3);
    assert.equal(rated.message, String(RATING));
  });

  await t.test('job-order urges reach the player, and the agent from the work view', async () => {
    const job = server.ctx.db.prepare('SELECT id FROM job_orders WHERE playerUid = ?').get(player.uid);
    alice.emit('SServiceReminderOrder', { ggid: String(job.id), playerUid: player.uid });
    const urged = await alice.nextJson('CServiceReminderOrderRec');
    assert.equal(urged.playerUid, player.uid);
    assert.match(urged.md5Key, /^[0-9a-f]{32}$/);
    assert.equal((await player.inbox.next('PAgentMessage', (m) => m.md5Key === urged.md5Key)).message, urged.say);
    server.ctx.bus.emit('jobOrderUrge', { agentUid: aliceId.uid, jobOrderId: job.id, playerUid: player.uid });
    assert.match((await alice.nextJson('CServiceGetPlayerMessage', (m) => m.showType === 2)).message, new RegExp(String(job.id)));
  });

  await t.test('a broadcast reaches the players of the chosen products of the own company only', async () => {
    farmer = track(await ScriptedPlayer.join(url, seededPlayer(PLAYERS.farm)));
    const dragonAndFarm = '1,3'; // product ids; farm is another company's
    boss.emit('SServiceBroadcast', { productList: dragonAndFarm, content: '今晚维护', uid: bossId.uid, token: bossId.token });
    assert.equal((await player.inbox.next('PBroadcast')).content, '今晚维护');
    await assert.rejects(farmer.inbox.next('PBroadcast', () => true, QUIET_MS));
  });

  await t.test('player data is given for the own company, and a returning player is offered to its last agent', async () => {
    alice.emit('SServiceGetPlayerData', { playerUid: farmer.uid });
    await assert.rejects(alice.inbox.next('CReturnPlayerData', () => true, QUIET_MS));
    alice.emit('SServiceGetPlayerData', { playerUid: player.uid });
    assert.equal((await alice.nextJson('CReturnPlayerData')).uid, player.uid);
    await player.end();
    await alice.inbox.next('CPlayerEndSession');
    setStatus(alice, STATUS_ONLINE);
    await alice.nextJson('CServiceUpdateStatus', (d) => d.uid === aliceId.uid && d.userStatus === STATUS_ONLINE);
    await player.say('又来了');
    assert.deepEqual(await alice.nextJson('CServiceGetWhichUser'), { uid: player.uid });
    for (const [label, agent] of Object.entries({ boss, alice, carol })) checkWireForms(agent.inbox, label);
  });
});
