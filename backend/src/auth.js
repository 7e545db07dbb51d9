'use strict';
// Agent credentials. The workstation sends md5hex(password); we keep only a salted scrypt of that
// digest, and only the SHA-256 of the login token, so a copy of the database yields neither.
const crypto = require('node:crypto');
const { md5Hex, sha256Hex, safeEqualHex } = require('./domain/digest');
const { nowSeconds } = require('./domain/time');

const HASH_BYTES = 32;
// A token in use is noted as used at most this often, so page requests do not each write the store.
const TOKEN_USE_STEP_SECONDS = 60;

function hashPasswordDigest(passwordDigest, salt) {
  return crypto.scryptSync(String(passwordDigest), salt, HASH_BYTES).toString('hex');
}

// The same hash off the event loop: a login must not hold up the chat lines of everyone else.
function hashPasswordDigestAsync(passwordDigest, salt) {
  return new Promise((resolve, reject) => {
    crypto.scrypt(String(passwordDigest), salt, HASH_BYTES, (err, key) => (err ? reject(err) : resolve(key.toString('hex'))));
  });
}

function makePasswordRecord(plainPassword) {
  const salt = crypto.randomBytes(16).toString('hex');
  return { passwordSalt: salt, passwordHash: hashPasswordDigest(md5Hex(plainPassword), salt) };
}

// Stands in for an account that does not exist (or has no password): it is hashed against all the
// same, so an unknown name is answered no sooner than a known one with a wrong password.
const NO_ACCOUNT = { passwordSalt: crypto.randomBytes(16).toString('hex'), passwordHash: '' };

async function checkPasswordDigest(agent, passwordDigest) {
  const usable = Boolean(agent && agent.passwordSalt && agent.passwordHash);
  const record = usable ? agent : NO_ACCOUNT;
  const matches = safeEqualHex(await hashPasswordDigestAsync(passwordDigest, record.passwordSalt), record.passwordHash);
  return usable && matches;
}

// A new login replaces the previous token: the older workstation's requests stop being accepted.
function issueToken(db, uid) {
  const token = crypto.randomBytes(24).toString('hex');
  const now = nowSeconds();
  db.prepare('UPDATE agents SET tokenHash = ?, lastLoginTime = ?, tokenUsedAt = ? WHERE uid = ?')
    .run(sha256Hex(token), now, now, uid);
  return token;
}

// The agent's token was in use until now (its connection just ended): its idle time starts here.
function noteTokenUse(db, uid) {
  db.prepare('UPDATE agents SET tokenUsedAt = ? WHERE uid = ? AND tokenHash IS NOT NULL').run(nowSeconds(), uid);
}

// idleSeconds: a token unused for longer is refused. A workstation holding a connection is using its
// token all the while.
function checkAgent(db, uid, token, idleSeconds = Infinity) {
  if (typeof uid !== 'string' || typeof token !== 'string' || uid === '' || token === '') return null;
  const agent = db.prepare('SELECT * FROM agents WHERE uid = ?').get(uid);
  if (!agent || !agent.tokenHash || agent.locked) return null;
  if (!safeEqualHex(sha256Hex(token), agent.tokenHash)) return null;
  const now = nowSeconds();
  const usedAt = Number(agent.tokenUsedAt) || 0;
  if (!agent.connected && now - usedAt > idleSeconds) return null;
  if (now - usedAt >= TOKEN_USE_STEP_SECONDS) db.prepare('UPDATE agents SET tokenUsedAt = ? WHERE uid = ?').run(now, uid);
  return agent;
}

// Runs at most `limit` tasks at once, the others in the order they came. A password hash takes a
// core for a good while; a few at a time leave the event loop its share of the machine in a flood.
function createGate(limit) {
  let running = 0;
  const waiting = [];
  return async (task) => {
    if (running < limit) running += 1;
    else await new Promise((resolve) => waiting.push(resolve)); // the finishing task hands over its place
    try {
      return await task();
    } finally {
      const next = waiting.shift();
      if (next) next();
      else running -= 1;
    }
  };
}

// The credentials as the running service applies them: its settings decide how long a token lasts
// and how many password hashes run at once.
function createAuth(settings) {
  const idleSeconds = settings.tokenIdleSeconds;
  const hashing = createGate(settings.loginLimits.concurrentHashes);
  return {
    checkPasswordDigest: (agent, passwordDigest) => hashing(() => checkPasswordDigest(agent, passwordDigest)),
    issueToken,
    noteTokenUse,
    checkAgent: (db, uid, token) => checkAgent(db, uid, token, idleSeconds),
  };
}

module.exports = { makePasswordRecord, checkPasswordDigest, issueToken, noteTokenUse, checkAgent, createAuth };
