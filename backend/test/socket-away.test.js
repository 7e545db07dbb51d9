'use strict';
// Lines a player writes while the serving agent's connection is away reach the agent exactly once:
// through the restored session's list, through the pane confirmation, or after a plain reconnect.
const test = require('node:test');
const assert = require('node:assert/strict');
const { startTestServer, loginAs, unb64, QUIET_MS } = require('./helpers/server');
const { ACCOUNTS } = require('./helpers/seed');
const { ScriptedAgent } = require('../support/scriptedAgent');
const { ScriptedPlayer } = require('../support/scriptedPlayer');

// Short, so a test sees the catch-up; the default is for people.
const CATCH_UP_MS = 300;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const linesTo = (agent, playerUid) => agent.inbox.all('CServiceGetPlayerMessage').map(JSON.parse).filter((m) => m.uid === playerUid);

test('lines written while the agent is away reach it exactly once', async (t) => {
  const server = await startTestServer({ realtimeCatchUpMs: CATCH_UP_MS });
  const url = `http://127.0.0.1:${server.socketPort}`;
  const open = [];
  t.after(async () => {
    for (const c of open) c.close();
    await server.close();
  });
  // A colleague who stays connected (and away, so it takes no players) sees alice leave.
  const observer = await ScriptedAgent.connect(url, await loginAs(server, ACCOUNTS.bob));
  open.push(observer);

  // Alice serves a fresh player, then her connection goes away and the player writes `text`.
  async function servedThenAway(playerId, text) {
    const identity = await loginAs(server, ACCOUNTS.alice);
    const alice = await ScriptedAgent.connect(url, identity);
    const aliceListed = (list) => list.some((a) => a.uid === identity.uid);
    await observer.nextJson('CServiceListUpdate', aliceListed);
    observer.inbox.discard('CServiceListUpdate');
    const player = await ScriptedPlayer.join(url, { productCode: 'dragon', channelCode: 'away', playerId });
    alice.emit('SServiceGetUser', { playerUid: player.uid });
    await alice.nextJson('CServiceGetUser');
    alice.close();
    await observer.nextJson('CServiceListUpdate', (list) => !aliceListed(list));
    assert.equal((await player.say(text)).status, 'stored');
    return { identity, player };
  }

  await t.test('a reconnect without restore gets them after the catch-up delay', async () => {
    const { identity, player } = await servedThenAway('a1', 'while you were gone');
    const again = await ScriptedAgent.connect(url, identity);
    open.push(again, player);
    assert.equal((await again.nextJson('CServiceGetPlayerMessage')).message, 'while you were gone');
  });

  await t.test('a line the workstation never acknowledged is sent again after a reconnect', async () => {
    const identity = await loginAs(server, ACCOUNTS.alice);
    // A connection whose acknowledgements never leave: it dies with the line in flight.
    const dying = await ScriptedAgent.connect(url, identity, { acknowledge: false });
    const player = await ScriptedPlayer.join(url, { productCode: 'dragon', channelCode: 'away', playerId: 'a0' });
    open.push(player);
    dying.emit('SServiceGetUser', { playerUid: player.uid });
    await dying.nextJson('CServiceGetUser');
    await player.say('in flight');
    assert.equal((await dying.nextJson('CServiceGetPlayerMessage')).message, 'in flight');
    dying.close();
    await observer.nextJson('CServiceListUpdate', (list) => !list.some((a) => a.uid === identity.uid));
    const again = await ScriptedAgent.connect(url, identity);
    open.push(again);
    assert.equal((await again.nextJson('CServiceGetPlayerMessage')).message, 'in flight');
    await sleep(CATCH_UP_MS + QUIET_MS);
    assert.deepEqual(linesTo(again, player.uid).map((m) => m.message), ['in flight'], 'sent once more, not twice');
  });

  await t.test('a restore of an offline player carries them in the list', async () => {
    const { player } = await servedThenAway('a2', 'left a note');
    player.close();
    const fresh = await ScriptedAgent.connect(url, await loginAs(server, ACCOUNTS.alice));
    open.push(fresh);
    fresh.emit('SRestartLastUnEndPlayer', {});
    const data = await fresh.nextJson('CServiceGetUser', (d) => d.uid === player.uid);
    assert.equal(data.userOnline, false);
    assert.ok(unb64(data.messageList).includes('left a note'));
    await sleep(CATCH_UP_MS + QUIET_MS);
    assert.deepEqual(linesTo(fresh, player.uid), [], 'not sent a second time');
  });

  await t.test('a restore of an online player sends them on confirmation, once', async () => {
    const { player } = await servedThenAway('a3', 'still here');
    open.push(player);
    const fresh = await ScriptedAgent.connect(url, await loginAs(server, ACCOUNTS.alice));
    open.push(fresh);
    fresh.emit('SRestartLastUnEndPlayer', {});
    const data = await fresh.nextJson('CServiceGetUser', (d) => d.uid === player.uid);
    assert.equal(data.userOnline, true);
    assert.ok(!unb64(data.messageList || '').includes('still here'));
    fresh.emit('SServiceGetUserConfirm', { playerUid: player.uid });
    await fresh.nextJson('CServiceGetPlayerMessage', (m) => m.uid === player.uid);
    await sleep(CATCH_UP_MS + QUIET_MS);
    assert.deepEqual(linesTo(fresh, player.uid).map((m) => m.message), ['still here']);
  });
});
