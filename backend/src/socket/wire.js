'use strict';
// Reading what arrives on a socket. Clients send one argument per event: normally an object, but the
// protocol also allows a JSON text, and anything at all may come from a broken or hostile client.
// Every reader answers null/undefined for what it cannot use, so handlers can drop the event quietly.

const { parseInteger } = require('../domain/integer');

const MAX_TEXT = 1 << 20;

function readPayload(arg) {
  if (typeof arg === 'string') {
    // The socket's buffer limit already bounds the text's length.
    try {
      return asObject(JSON.parse(arg));
    } catch {
      return null;
    }
  }
  return asObject(arg);
}

function asObject(value) {
  return value !== null && typeof value === 'object' && !Array.isArray(value) ? value : null;
}

// A text member; numbers are accepted as their decimal text because the pages pass values on as
// they hold them ("companyId" may be either).
function text(obj, name, { max = 256, allowEmpty = false } = {}) {
  let v = obj ? obj[name] : undefined;
  if (typeof v === 'number' && Number.isFinite(v)) v = String(v);
  if (typeof v !== 'string') return undefined;
  if ((!allowEmpty && v === '') || v.length > max) return undefined;
  return v;
}

// An integer member given as a number or as decimal text.
function integer(obj, name, { min = -Infinity, max = Infinity } = {}) {
  const n = parseInteger(obj ? obj[name] : undefined);
  return n === undefined || n < min || n > max ? undefined : n;
}

const MD5_KEY = /^[0-9a-f]{32}$/;

function isMessageKey(v) {
  return typeof v === 'string' && MD5_KEY.test(v);
}

function escapeHtml(s) {
  return String(s).replace(/[&<>"']/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' }[c]));
}

module.exports = { readPayload, text, integer, isMessageKey, escapeHtml, MAX_TEXT };
