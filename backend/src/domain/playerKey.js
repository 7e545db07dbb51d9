'use strict';
// A player's key proves on the player side that a client is that player. Only its SHA-256 is stored,
// so a copy of the store lets nobody join as a player.
const crypto = require('node:crypto');

const KEY_BYTES = 24;

function newPlayerKey() {
  return crypto.randomBytes(KEY_BYTES).toString('hex');
}

function playerKeyHash(key) {
  return crypto.createHash('sha256').update(String(key)).digest('hex');
}

function playerKeyMatches(key, storedHash) {
  if (typeof key !== 'string' || typeof storedHash !== 'string') return false;
  const given = Buffer.from(playerKeyHash(key));
  const stored = Buffer.from(storedHash);
  return given.length === stored.length && crypto.timingSafeEqual(given, stored);
}

module.exports = { newPlayerKey, playerKeyHash, playerKeyMatches };
