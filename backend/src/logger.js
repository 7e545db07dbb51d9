'use strict';
// The back end's one logger. Each module logs under its own name; lines below the configured level
// are dropped, but errors are always written. Nothing secret reaches the log: members whose name
// says they hold a token, password, key, signature or secret are hidden whatever their value, and
// "name=value" / "name": "value" pairs of such names are masked in texts (error messages included).

const LEVELS = { debug: 10, info: 20, warn: 30, error: 40 };
const HIDDEN = '(hidden)';
const SECRET_NAME = /token|passw|secret|sign|key/i;
const SECRET_PAIR = /((?:token|password|passwordDigest|secret|sign|\w*key)["']?\s*[:=]\s*["']?)[^"'&\s,;}]+/gi;

const defaults = {
  level: LEVELS.info,
  sink: (line) => process.stderr.write(`${line}\n`),
};
const config = { ...defaults };

function levelOf(name) {
  return Object.prototype.hasOwnProperty.call(LEVELS, name) ? LEVELS[name] : undefined;
}

// level: 'debug' | 'info' | 'warn' | 'error' (anything else keeps the current one; the environment
// variable TARVO_LOG_LEVEL wins over a level from the settings); sink: function taking one line.
function configureLogging({ level, sink } = {}) {
  const chosen = levelOf(process.env.TARVO_LOG_LEVEL) ?? levelOf(level);
  if (chosen !== undefined) config.level = chosen;
  if (typeof sink === 'function') config.sink = sink;
}

function resetLogging() {
  Object.assign(config, defaults);
}

function maskText(text) {
  return String(text).replace(SECRET_PAIR, `$1${HIDDEN}`);
}

function describeError(err) {
  return maskText(err && err.stack ? err.stack : String(err));
}

// A copy of details fit for the log: secrets hidden, errors as their (masked) stack.
function scrub(value, depth = 0) {
  if (value instanceof Error) return describeError(value);
  if (typeof value === 'string') return maskText(value);
  if (value === null || typeof value !== 'object') return value;
  if (depth > 4) return '…';
  if (Array.isArray(value)) return value.map((v) => scrub(v, depth + 1));
  const out = {};
  for (const [k, v] of Object.entries(value)) out[k] = SECRET_NAME.test(k) ? HIDDEN : scrub(v, depth + 1);
  return out;
}

function write(name, levelName, message, details) {
  const level = LEVELS[levelName];
  if (level < config.level && level < LEVELS.error) return;
  let line = `${new Date().toISOString()} ${levelName.toUpperCase()} [${name}] ${maskText(message)}`;
  if (details !== undefined) {
    const { error, ...rest } = details instanceof Error ? { error: details } : details;
    if (Object.keys(rest).length) line += ` ${JSON.stringify(scrub(rest))}`;
    if (error !== undefined) line += `\n${describeError(error)}`;
  }
  try {
    config.sink(line);
  } catch {
    // A log that cannot be written must not take the request down with it.
  }
}

// details: an object of plain values, or an Error; an `error` member is written as its stack.
function createLogger(name) {
  const log = {};
  for (const levelName of Object.keys(LEVELS)) log[levelName] = (message, details) => write(name, levelName, message, details);
  return log;
}

module.exports = { createLogger, configureLogging, resetLogging };
