'use strict';
// Broken, hostile or mistaken input on both sides of the socket port: dropped or refused, never a
// crash, never a change of stored data; afterwards ordinary work goes on.
const test = require('node:test');
const assert = require('node:assert/strict');
const { startSocketTest, loginAs, QUIET_MS } = require('./helpers/server');
const { ACCOUNTS, PLAYERS, seededPlayer } = require('./helpers/seed');
const { messageKey } = require('./helpers/agentLines');
const { ScriptedAgent } = require('../support/scriptedAgent');
const { ScriptedPlayer } = require('../support/scriptedPlayer');
const { ANNOUNCE, JOIN, AGENT_EVENTS: AGENT_HANDLERS, PLAYER_EVENTS: PLAYER_HANDLERS } = require('../src/socket/events');

// Longer than any text member a handler takes, within what the socket lets through.
const OVERSIZED_TEXT = 'x'.repeat(300 * 1000);
const MAX_SCORE = 5;
const ONE_PIXEL_PNG = Buffer.from('89504e470d0a1a0a0000000d49484452000000010000000108060000001f15c4890000000d4944415478da63f8cfc0f01f0005000201a6ee58a10000000049454e44ae426082', 'hex');

const GARBAGE = [
  'not json', '{"toUid":', '', 42, true, null, [], ['a'], { toUid: 5 }, { message: {}, toUid: 'x' },
  { playerUid: { $ne: '' } }, { serviceStatus: '99' }, { page: -1 }, { page: 'x' }, { playerUid: "' OR 1=1 --" },
  { messageKey: 'zz', playerUid: 'a___b___c' }, { toUid: 'dragon___ios___1', message: 'x', md5Key: 'short' },
  OVERSIZED_TEXT, JSON.stringify({ a: JSON.stringify({ b: 1 }) }),
];

// Every event the service handles, from its own table: a handler added there is tried here too.
const AGENT_EVENTS = [ANNOUNCE, ...Object.keys(AGENT_HANDLERS)];
const PLAYER_EVENTS = [JOIN, ...Object.keys(PLAYER_HANDLERS)];

function tableCounts(db) {
  const out = {};
  for (const t of ['sessions', 'messages', 'tags', 'transfers', 'players', 'agents']) {
    out[t] = db.prepare(`SELECT COUNT(*) AS n FROM ${t}`).get().n;
  }
  out.agentStatus = db.prepare('SELECT uid, status FROM agents ORDER BY uid').all();
  return out;
}

test('garbage on every event of both namespaces changes nothing and breaks nothing', async (t) => {
  const { server, url, track } = await startSocketTest(t);
  const alice = await ScriptedAgent.connect(url, await loginAs(server, ACCOUNTS.alice));
  const stranger = await ScriptedAgent.connect(url, { uid: ACCOUNTS.boss.uid, token: 'forged' }, { announce: false });
  const bystander = await ScriptedPlayer.join(url, { productCode: 'farm', channelCode: 'a', playerId: 'b' });
  const rawPlayer = await ScriptedPlayer.join(url, { productCode: 'dragon', channelCode: 'raw', playerId: '1' });
  [alice, stranger, bystander, rawPlayer].forEach(track);
  const before = tableCounts(server.ctx.db);
  const aliceEventsBefore = alice.inbox.items.length;

  for (const event of AGENT_EVENTS) {
    for (const payload of GARBAGE) {
      alice.emit(event, payload);
      stranger.emit(event, payload);
    }
  }
  for (const event of PLAYER_EVENTS) {
    for (const payload of GARBAGE) rawPlayer.socket.emit(event, payload, () => {});
  }
  // A round trip on each connection shows everything before it was handled.
  const ROUND_TRIP_PAGE = 777;
  alice.emit('SLoadGroupMessage', { page: ROUND_TRIP_PAGE });
  // The flood above takes a while on a busy machine; the round trip only has to come eventually.
  await alice.nextJson('CRecGroupMessageList', (d) => d.page === ROUND_TRIP_PAGE, 60000);
  assert.equal((await rawPlayer.say('ping')).result, true);

  assert.deepEqual(tableCounts(server.ctx.db).agentStatus, before.agentStatus);
  const after = tableCounts(server.ctx.db);
  assert.equal(after.sessions, before.sessions);
  assert.equal(after.transfers, before.transfers);
  assert.equal(after.tags, before.tags);
  assert.equal(after.messages, before.messages + 1, 'only the ping was stored');
  const strangerAnswers = stranger.inbox.all('CGetAuthResult');
  assert.ok(strangerAnswers.length >= GARBAGE.length, 'every malformed announce is answered');
  assert.equal(strangerAnswers.every((v) => v === false), true);
  const answered = alice.inbox.items.slice(aliceEventsBefore).map((i) => i.event);
  const harmless = new Set(['CServiceNoMatchWaitPlayer', 'CServiceUpdateWaitList', 'CRecGroupMessageList']);
  assert.deepEqual(answered.filter((e) => !harmless.has(e)), [], 'garbage got no answer but "no such player"');
  assert.equal(alice.socket.connected, true);
  assert.equal(rawPlayer.socket.connected, true);

  // Ordinary work afterwards.
  alice.emit('SServiceChangeStatus', { serviceUid: ACCOUNTS.boss.uid, serviceStatus: 1, message: '' });
  const status = await alice.nextJson('CServiceUpdateStatus', (d) => d.userStatus === 1);
  assert.equal(status.uid, alice.identity.uid, 'the payload cannot speak for another agent');
  assert.equal(await alice.inbox.next('CServiceNeedGetUser'), 1, 'asked for the one waiting player of her games');
  alice.emit('SServiceGetUser', JSON.stringify({ playerUid: '' }));
  assert.equal((await alice.nextJson('CServiceGetUser')).uid, rawPlayer.uid);
  alice.emit('SServiceMessage', { messageType: '1', sendTime: 1, toUid: rawPlayer.uid, message: 'ok', md5Key: messageKey(1, 'f'), showType: '1' });
  assert.equal((await alice.nextJson('CServiceMessageRec')).status, 'online');
  assert.equal((await rawPlayer.inbox.next('PAgentMessage', (m) => m.showType === 1)).message, 'ok');
});

test('announces without the agent\'s own token, and joins with a bad identity or key, are refused', async (t) => {
  const { server, url, track } = await startSocketTest(t);
  const bob = await loginAs(server, ACCOUNTS.bob);
  const announces = [
    { uid: bob.uid, token: 'wrong' },
    { uid: bob.uid, token: '' },
    { uid: ACCOUNTS.alice.uid, token: bob.token },
    { uid: 'nobody', token: bob.token },
  ];
  for (const identity of announces) {
    const agent = track(await ScriptedAgent.connect(url, identity));
    assert.equal(agent.accepted, false, JSON.stringify(identity));
    agent.emit('SServiceGetWaitListNum', {});
    agent.emit('SServiceGetPlayerData', { playerUid: PLAYERS.dragonIos });
    await assert.rejects(agent.inbox.next('CServiceUpdateWaitList', () => true, QUIET_MS));
  }
  const joins = [
    { productCode: 'nosuch', channelCode: 'a', playerId: '1' },
    { productCode: 'dragon', channelCode: 'a__b', playerId: '1' },
    { productCode: 'dragon', channelCode: 'a', playerId: '' },
    { productCode: 'dragon', channelCode: 'a', playerId: '../../x' },
    { ...seededPlayer(PLAYERS.dragonIos), playerKey: 'guess' },
  ];
  for (const identity of joins) {
    await assert.rejects(ScriptedPlayer.join(url, identity), /join refused/, JSON.stringify(identity));
  }
});

test('a player\'s picture must be an image, and ratings and form answers must have been asked for', async (t) => {
  const { server, url, track } = await startSocketTest(t);
  const player = track(await ScriptedPlayer.join(url, { productCode: 'dragon', channelCode: 'ios', playerId: 'pic' }));
  assert.equal((await player.sendPicture(Buffer.from('<script>alert(1)</script>'))).result, false);
  assert.equal((await player.rate(MAX_SCORE)).result, false, 'no rating without a request');
  assert.equal((await player.answerForm(1, { a: 'b' })).result, false, 'no answer to a form never sent');
  const sent = await player.sendPicture(ONE_PIXEL_PNG);
  assert.equal(sent.result, true);
  const line = server.ctx.db.prepare('SELECT message FROM messages WHERE id = ?').get(sent.id).message;
  // Both classes: the chat page offers its picture actions on "userImage", its viewer on "openImage".
  assert.match(line, /^<img class="userImage openImage" style="max-width:100%;" src="http:\/\/127\.0\.0\.1:\d+\/apiForFile\/getPlayerFiles\?key=[0-9a-f]{32}">$/);
});
