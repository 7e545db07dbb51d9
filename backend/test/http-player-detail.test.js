'use strict';
// The player detail's account and roles: what the store has of a player, whether the game reported
// it in full (the seed) or the player only joined with a channel code and a role.
const test = require('node:test');
const assert = require('node:assert/strict');
const { startSocketTest, loginAs, postForm } = require('./helpers/server');
const { ACCOUNTS, PLAYERS } = require('./helpers/seed');
const { ScriptedPlayer } = require('../support/scriptedPlayer');

test('the detail names a joined player\'s channel and role; a player on record keeps its own', async (t) => {
  const { server, url, track } = await startSocketTest(t);
  const alice = await loginAs(server, ACCOUNTS.alice);
  const detail = async (uid) => {
    const [productCode, channelCode, userId] = uid.split('___');
    return (await postForm(server.baseUrl, 'api/getTVToolsUserDetail', { uid: alice.uid, token: alice.token,
      productCode, channelCode, userId, format: 'json' })).json.data;
  };
  const roles = (data) => data.roleList.map((r) => [r.channelName, r.server, r.roleName]);

  const player = track(await ScriptedPlayer.join(url, { productCode: 'dragon', channelCode: 'web', playerId: '424242',
    roleName: '新手玩家', roleServer: '七区' }));
  const joined = await detail(player.uid);
  assert.equal(joined.userDetailData.channelName, 'web');
  assert.deepEqual(roles(joined), [['web', '七区', '新手玩家']]);

  const seeded = await detail(PLAYERS.dragonIos);
  assert.equal(seeded.userDetailData.channelName, 'App Store');
  assert.deepEqual(roles(seeded), [['App Store', '一区 烈焰', '傲天战神'], ['App Store', '三区 雷霆', '傲天小号']]);
});
