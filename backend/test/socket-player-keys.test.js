'use strict';
// A player on the player side is whoever holds the player's key. Players the store knows (seeded, or
// with a conversation) have one from the moment they are stored; a join without it is refused, tells
// the client nothing of the conversation and changes nothing stored.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { startTestServer, startSocketTest } = require('./helpers/server');
const { PLAYERS, seededPlayer } = require('./helpers/seed');
const { ScriptedPlayer } = require('../support/scriptedPlayer');

// What a stranger naming the player would like to overwrite.
const IMPOSTOR_DETAILS = { roleName: '冒充者', roleServer: '九区', deviceId: 'IMPOSTOR', deviceName: 'Imp', deviceOs: 'ImpOS' };

function storedState(db, uid) {
  return {
    player: db.prepare('SELECT * FROM players WHERE uid = ?').get(uid),
    key: db.prepare('SELECT * FROM player_keys WHERE playerUid = ?').get(uid),
    messages: db.prepare('SELECT COUNT(*) AS n FROM messages WHERE playerUid = ?').get(uid).n,
  };
}

// A refused connection is not a player: its next line is refused too, and by the time that answer
// arrives everything the service sent before it has arrived as well.
async function assertRefusedAndTold(nothingOf, player, result, label) {
  assert.equal(result.result, false, `${label}: refused`);
  assert.equal((await player.say('hello?')).result, false, `${label}: cannot write`);
  for (const event of ['PHistory', 'PAgentMessage']) assert.deepEqual(player.inbox.all(event), [], `${label}: no ${event} of ${nothingOf}`);
}

test('a stored player cannot be joined as without its key, and a refused join changes nothing', async (t) => {
  const { server, url, track } = await startSocketTest(t);
  const db = server.ctx.db;
  const real = seededPlayer(PLAYERS.dragonIos);
  const before = storedState(db, PLAYERS.dragonIos);
  assert.ok(before.messages > 0, 'the seeded player has a conversation');

  const attempts = [
    ['no key', { ...real, playerKey: undefined, ...IMPOSTOR_DETAILS }],
    ['made-up key', { ...real, playerKey: 'f'.repeat(real.playerKey.length), ...IMPOSTOR_DETAILS }],
    ['empty key', { ...real, playerKey: '', ...IMPOSTOR_DETAILS }],
  ];
  for (const [label, identity] of attempts) {
    const stranger = track(await ScriptedPlayer.connect(url));
    await assertRefusedAndTold(PLAYERS.dragonIos, stranger, await stranger.tryJoin(identity), label);
  }
  assert.deepEqual(storedState(db, PLAYERS.dragonIos), before, 'role, device, login count and key as they were');

  // A player stored while the service runs (an import, say) has no key yet: nobody is it.
  const imported = { productCode: 'dragon', channelCode: 'import', playerId: '4711' };
  const importedUid = 'dragon___import___4711';
  db.prepare(`INSERT INTO players (uid, productCode, channelCode, userId, userRoleName) VALUES (?, 'dragon', 'import', '4711', '旧角色')`)
    .run(importedUid);
  const importedBefore = storedState(db, importedUid);
  const first = track(await ScriptedPlayer.connect(url));
  await assertRefusedAndTold(importedUid, first, await first.tryJoin({ ...imported, ...IMPOSTOR_DETAILS }), 'stored, no key yet');
  assert.deepEqual(storedState(db, importedUid), importedBefore);

  // The real player, with its key, is served as before and sees its conversation.
  const player = track(await ScriptedPlayer.join(url, real));
  assert.equal(player.uid, PLAYERS.dragonIos);
  assert.ok((await player.inbox.next('PHistory')).list.length > 0);
});

test('players stored without a key get one at start-up, which then opens the join', async (t) => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tarvo-keys-'));
  const dbPath = path.join(dir, 'store.db');
  t.after(() => fs.rmSync(dir, { recursive: true, force: true }));
  const first = await startTestServer({ dbPath });
  try {
    assert.deepEqual(first.issuedPlayerKeys, [], 'seeded players come with their keys');
    first.ctx.db.prepare('DELETE FROM player_keys WHERE playerUid = ?').run(PLAYERS.farm);
  } finally {
    await first.close();
  }

  const again = await startTestServer({ dbPath });
  t.after(() => again.close());
  assert.deepEqual(again.issuedPlayerKeys.map((k) => k.uid), [PLAYERS.farm]);
  const url = `http://127.0.0.1:${again.socketPort}`;
  const { key } = again.issuedPlayerKeys[0];
  const player = await ScriptedPlayer.join(url, { ...seededPlayer(PLAYERS.farm), playerKey: key });
  player.close();
  await assert.rejects(ScriptedPlayer.join(url, seededPlayer(PLAYERS.farm)), /join refused/, 'the seed\'s key no longer fits');
});
