'use strict';
// A player's key proves on the player side that a client is that player. Only its SHA-256 is stored,
// so a copy of the store lets nobody join as a player.
const crypto = require('node:crypto');
const { sha256Hex, safeEqualHex } = require('./digest');

const KEY_BYTES = 24;

function newPlayerKey() {
  return crypto.randomBytes(KEY_BYTES).toString('hex');
}

function playerKeyHash(key) {
  return sha256Hex(key);
}

function playerKeyMatches(key, storedHash) {
  return typeof key === 'string' && safeEqualHex(playerKeyHash(key), storedHash);
}

module.exports = { newPlayerKey, playerKeyHash, playerKeyMatches };
