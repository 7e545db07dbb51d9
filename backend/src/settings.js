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

function loadSettings({ settingsPath, settings } = {}) {
  const file = settingsPath ? path.resolve(settingsPath) : DEFAULT_SETTINGS;
  const fromFile = JSON.parse(fs.readFileSync(file, 'utf8'));
  const merged = deepMerge(fromFile, settings);
  for (const key of ['dbPath', 'uploadDir', 'patchDir', 'seedFile']) merged[key] = resolveFromBackend(merged[key]);
  merged.httpPort = Number(merged.httpPort) || 0;
  merged.socketPort = Number(merged.socketPort) || 0;
  merged.maxUploadBytes = Number(merged.maxUploadBytes) || 5 * 1024 * 1024;
  merged.host = merged.host || '127.0.0.1';
  if (typeof merged.signKey !== 'string' || merged.signKey === '') throw new Error(`settings ${file}: signKey missing`);
  return merged;
}

module.exports = { loadSettings, BACKEND_DIR };
