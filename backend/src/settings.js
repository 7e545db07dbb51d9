'use strict';
// Settings live in JSON files under settings/; every secret (signing key, translation secret) comes
// from there so that no deployment value is baked into the code.
const fs = require('node:fs');
const path = require('node:path');

const BACKEND_DIR = path.resolve(__dirname, '..');
const DEFAULT_SETTINGS = path.join(BACKEND_DIR, 'settings', 'dev.json');

function isPlainObject(v) {
  return v !== null && typeof v === 'object' && !Array.isArray(v);
}

function deepMerge(base, extra) {
  const out = { ...base };
  for (const [k, v] of Object.entries(extra || {})) {
    out[k] = isPlainObject(v) && isPlainObject(base[k]) ? deepMerge(base[k], v) : v;
  }
  return out;
}

// Relative paths in settings are relative to backend/, not to whatever directory the server was started from.
function resolveFromBackend(p) {
  if (p === undefined || p === null || p === '') return p;
  if (p === ':memory:') return p;
  return path.isAbsolute(p) ? p : path.join(BACKEND_DIR, p);
}

// Limits that keep one agent, player or address from costing everyone else. A settings file may
// change any member; the ones it leaves out keep these values.
const LIMIT_DEFAULTS = {
  // A login token is refused once unused this long (no page request, no connection).
  tokenIdleSeconds: 12 * 3600,
  loginLimits: {
    windowSeconds: 300, // attempts count for this long
    maxAttemptsPerAccount: 5, // failed attempts at one account name within the window
    maxAttemptsPerAddress: 30, // failed attempts from one address within the window
    refusalDelayMs: 1000, // an attempt held back is answered after this pause
    concurrentHashes: 1, // password hashes running at once; more logins wait their turn
  },
  playerLimits: {
    newPlayersPerAddressPerMinute: 20, // joins that create a player, from one address
    unknownWaitingPerProduct: 200, // waiting players of a product that no agent has served yet
  },
  uploadLimits: {
    perUploaderPerMinute: 30, // pictures of one agent or player
    maxTotalBytes: 1024 * 1024 * 1024, // everything in the upload folder
  },
};

function checkLimits(merged, file) {
  const bad = (name) => new Error(`settings ${file}: ${name} must be a number above 0`);
  if (!(Number(merged.tokenIdleSeconds) > 0)) throw bad('tokenIdleSeconds');
  merged.tokenIdleSeconds = Number(merged.tokenIdleSeconds);
  for (const group of ['loginLimits', 'playerLimits', 'uploadLimits']) {
    if (!isPlainObject(merged[group])) throw bad(group);
    for (const name of Object.keys(LIMIT_DEFAULTS[group])) {
      const v = Number(merged[group][name]);
      // A pause may be none at all; every other limit must let something through.
      if (!(v > 0 || (name === 'refusalDelayMs' && v === 0))) throw bad(`${group}.${name}`);
      merged[group][name] = v;
    }
  }
}

function loadSettings({ settingsPath, settings } = {}) {
  const file = settingsPath ? path.resolve(settingsPath) : DEFAULT_SETTINGS;
  const fromFile = JSON.parse(fs.readFileSync(file, 'utf8'));
  const merged = deepMerge(deepMerge(LIMIT_DEFAULTS, fromFile), settings);
  checkLimits(merged, file);
  for (const key of ['dbPath', 'uploadDir', 'patchDir', 'seedFile']) merged[key] = resolveFromBackend(merged[key]);
  merged.httpPort = Number(merged.httpPort) || 0;
  merged.socketPort = Number(merged.socketPort) || 0;
  merged.maxUploadBytes = Number(merged.maxUploadBytes) || 5 * 1024 * 1024;
  merged.host = merged.host || '127.0.0.1';
  if (typeof merged.signKey !== 'string' || merged.signKey === '') throw new Error(`settings ${file}: signKey missing`);
  return merged;
}

module.exports = { loadSettings, BACKEND_DIR, LIMIT_DEFAULTS };
