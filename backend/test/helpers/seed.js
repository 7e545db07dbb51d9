'use strict';
// What the tests know of the seed (seed/seed.json): demo accounts, companies and players. Player keys
// are read from the seed file itself rather than copied here.
const path = require('node:path');

const SEED_FILE = path.join(__dirname, '..', '..', 'seed', 'seed.json');

const COMPANY = { stars: '1001', farm: '1002' };

const ACCOUNTS = {
  boss: { username: 'boss', password: 'boss123', uid: '10001', companyId: COMPANY.stars },
  alice: { username: 'alice', password: 'alice123', uid: '10002', companyId: COMPANY.stars, autoGetPlayerNum: '2' },
  bob: { username: 'bob', password: 'bob123', uid: '10003', companyId: COMPANY.stars },
  carol: { username: 'carol', password: 'carol123', uid: '10004', companyId: COMPANY.farm },
  dave: { username: 'dave', password: 'dave123', uid: '10005', companyId: COMPANY.stars },
};

const PLAYERS = {
  dragonIos: 'dragon___ios___90001',
  dragonAndroid: 'dragon___android___90002',
  stars: 'stars___official___70001',
  farm: 'farm___android___50001',
};

// The join identity of a seeded player, its key included.
function seededPlayer(uid) {
  const [productCode, channelCode, playerId] = uid.split('___');
  const row = require(SEED_FILE).tables.player_keys.find((k) => k.playerUid === uid);
  if (!row) throw new Error(`the seed has no key for ${uid}`);
  return { productCode, channelCode, playerId, playerKey: row.playerKey };
}

module.exports = { COMPANY, ACCOUNTS, PLAYERS, seededPlayer };
