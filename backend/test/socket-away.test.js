'use strict';
// Lines a player writes while the serving agent's connection is away reach the agent exactly once:
// through the restored session's list, through the pane confirmation, or after a plain reconnect.
const test = require('node:test');
const assert = require('node:assert/strict');
const { startTestServer, login } = require('./helpers/server');
const { ScriptedAgent } = require('../support/scriptedAgent');
const { ScriptedPlayer } = require('../support/scriptedPlayer');

const CATCH_UP_MS = 300;
const unb64 = (s) => Buffer.from(s, 'base64').toString('utf8');

// Alice serves a fresh player, then her connection goes away and the player writes `text`.
async function servedThenAway(server, url, playerId, text) {
  const identity = await login(server, 'alice', 'alice123');
  const alice = await ScriptedAgent.connect(url, identity);
  const player = await ScriptedPlayer.join(url, { productCode: 'dragon', channelCode: 'away', playerId });
  alice.emit('SServiceGetUser', { playerUid: player.uid });
  await alice.nextJson('CServiceGetUser');
  alice.close();
  await alice.inbox.next('disconnect');
  await new Promise((r) => setTimeout(r, 50));
  assert.equal((await player.say(text)).status, 'stored');
  return { identity, player };
}

const linesTo = (agent, playerUid) => agent.inbox.all('CServiceGetPlayerMessage').map(JSON.parse).filter((m) => m.uid === playerUid);

test('lines written while the agent is away', async (t) => {
  const server = await startTestServer({ realtimeCatchUpMs: CATCH_UP_MS });
  const url = `http://127.0.0.1:${server.socketPort}`;
  const open = [];
  t.after(async () => {
    for (const c of open) c.close();
    await server.close();
  });

  await t.test('a reconnect without restore gets them after the catch-up delay', async () => {
    const { identity, player } = await servedThenAway(server, url, 'a1', 'while you were gone');
    const again = await ScriptedAgent.connect(url, identity);
    open.push(again, player);
    assert.equal((await again.nextJson('CServiceGetPlayerMessage', () => true, CATCH_UP_MS + 2000)).message, 'while you were gone');
  });

  await t.test('a restore of an offline player carries them in the list', async () => {
    const { player } = await servedThenAway(server, url, 'a2', 'left a note');
    player.close();
    const fresh = await ScriptedAgent.connect(url, await login(server, 'alice', 'alice123'));
    open.push(fresh);
    fresh.emit('SRestartLastUnEndPlayer', {});
    const data = await fresh.nextJson('CServiceGetUser', (d) => d.uid === player.uid);
    assert.equal(data.userOnline, false);
    assert.ok(unb64(data.messageList).includes('left a note'));
    await new Promise((r) => setTimeout(r, CATCH_UP_MS + 200));
    assert.deepEqual(linesTo(fresh, player.uid), [], 'not sent a second time');
  });

  await t.test('a restore of an online player sends them on confirmation, once', async () => {
    const { player } = await servedThenAway(server, url, 'a3', 'still here');
    open.push(player);
    const fresh = await ScriptedAgent.connect(url, await login(server, 'alice', 'alice123'));
    open.push(fresh);
    fresh.emit('SRestartLastUnEndPlayer', {});
    const data = await fresh.nextJson('CServiceGetUser', (d) => d.uid === player.uid);
    assert.equal(data.userOnline, true);
    assert.ok(!unb64(data.messageList || '').includes('still here'));
    fresh.emit('SServiceGetUserConfirm', { playerUid: player.uid });
    await fresh.nextJson('CServiceGetPlayerMessage', (m) => m.uid === player.uid);
    await new Promise((r) => setTimeout(r, CATCH_UP_MS + 200));
    assert.deepEqual(linesTo(fresh, player.uid).map((m) => m.message), ['still here']);
  });
});
