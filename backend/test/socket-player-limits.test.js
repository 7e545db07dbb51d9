'use strict';
// Anyone may become a new player, within limits: so many new players per address and minute, so many
// waiting players per product that no agent has served yet. Past a limit the join is refused with a
// reason the player page shows (socket-player-page.test.js) and nothing is stored; players with their
// key are never held back.
const test = require('node:test');
const assert = require('node:assert/strict');
const { startSocketTest } = require('./helpers/server');
const { PLAYERS, seededPlayer } = require('./helpers/seed');
const { ScriptedPlayer } = require('../support/scriptedPlayer');

const OTHER_ADDRESS = '127.0.0.2';

function storedPlayers(db) {
  return db.prepare('SELECT COUNT(*) AS n FROM players').get().n;
}

async function joiner(url, track) {
  let n = 0;
  return async (productCode, { localAddress, identity } = {}) => {
    const player = track(await ScriptedPlayer.connect(url, { localAddress }));
    n += 1;
    return player.tryJoin(identity || { productCode, channelCode: 'web', playerId: `new${n}` });
  };
}

test('new players are limited per address and minute; keyed players and other addresses are not', async (t) => {
  const { server, url, track } = await startSocketTest(t, { playerLimits: { newPlayersPerAddressPerMinute: 2 } });
  const join = await joiner(url, track);
  for (let i = 0; i < 2; i++) assert.equal((await join('dragon')).result, true, `new player ${i + 1}`);
  const before = storedPlayers(server.ctx.db);
  const refused = await join('stars');
  assert.deepEqual(refused, { result: false, message: 'too many new players' });
  assert.equal(storedPlayers(server.ctx.db), before, 'a refused join stores nothing');

  assert.equal((await join('dragon', { identity: seededPlayer(PLAYERS.dragonIos) })).result, true, 'a player with its key');
  assert.equal((await join('dragon', { localAddress: OTHER_ADDRESS })).result, true, 'another address');

  t.mock.timers.enable({ apis: ['Date'], now: Date.now() });
  t.mock.timers.tick(60 * 1000 + 1);
  assert.equal((await join('dragon')).result, true, 'a minute later');
});

test('unknown waiting players are limited per product; a place that frees up can be taken', async (t) => {
  const { server, url, track } = await startSocketTest(t, { playerLimits: { unknownWaitingPerProduct: 2 } });
  const join = await joiner(url, track);
  const waiting = [];
  for (let i = 0; i < 2; i++) {
    const player = track(await ScriptedPlayer.connect(url));
    assert.equal((await player.tryJoin({ productCode: 'dragon', channelCode: 'web', playerId: `wait${i}` })).result, true);
    waiting.push(player);
  }
  const before = storedPlayers(server.ctx.db);
  assert.deepEqual(await join('dragon'), { result: false, message: 'queue full' });
  assert.equal(storedPlayers(server.ctx.db), before, 'a refused join stores nothing');
  assert.equal((await join('stars')).result, true, 'another product');
  assert.equal((await join('dragon', { identity: seededPlayer(PLAYERS.dragonIos) })).result, true, 'a player served before');

  assert.equal((await waiting[0].request('PEnd', {})).result, true);
  assert.equal((await join('dragon')).result, true, 'the place of a player who stopped waiting');
});
