'use strict';
// Agent credentials. The workstation sends md5hex(password); we keep only a salted scrypt of that
// digest, and only the SHA-256 of the login token, so a copy of the database yields neither.
const crypto = require('node:crypto');
const { md5Hex, sha256Hex, safeEqualHex } = require('./domain/digest');
const { nowSeconds } = require('./domain/time');

function hashPasswordDigest(passwordDigest, salt) {
  return crypto.scryptSync(String(passwordDigest), salt, 32).toString('hex');
}

function makePasswordRecord(plainPassword) {
  const salt = crypto.randomBytes(16).toString('hex');
  return { passwordSalt: salt, passwordHash: hashPasswordDigest(md5Hex(plainPassword), salt) };
}

// Stands in for an account that does not exist (or has no password): it is hashed against all the
// same, so an unknown name is answered no sooner than a known one with a wrong password.
const NO_ACCOUNT = { passwordSalt: crypto.randomBytes(16).toString('hex'), passwordHash: '' };

function checkPasswordDigest(agent, passwordDigest) {
  const usable = Boolean(agent && agent.passwordSalt && agent.passwordHash);
  const record = usable ? agent : NO_ACCOUNT;
  const matches = safeEqualHex(hashPasswordDigest(passwordDigest, record.passwordSalt), record.passwordHash);
  return usable && matches;
}

// A new login replaces the previous token: the older workstation's requests stop being accepted.
function issueToken(db, uid) {
  const token = crypto.randomBytes(24).toString('hex');
  db.prepare('UPDATE agents SET tokenHash = ?, lastLoginTime = ? WHERE uid = ?')
    .run(sha256Hex(token), nowSeconds(), uid);
  return token;
}

function checkAgent(db, uid, token) {
  if (typeof uid !== 'string' || typeof token !== 'string' || uid === '' || token === '') return null;
  const agent = db.prepare('SELECT * FROM agents WHERE uid = ?').get(uid);
  if (!agent || !agent.tokenHash || agent.locked) return null;
  return safeEqualHex(sha256Hex(token), agent.tokenHash) ? agent : null;
}

module.exports = { makePasswordRecord, checkPasswordDigest, issueToken, checkAgent };
