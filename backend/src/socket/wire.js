'use strict';
// Reading what arrives on a socket. Clients send one argument per event: normally an object, but the
// protocol also allows a JSON text, and anything at all may come from a broken or hostile client.
// Every reader answers null/undefined for what it cannot use, so handlers can drop the event quietly.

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
  const v = obj ? obj[name] : undefined;
  let n;
  if (typeof v === 'number') n = v;
  else if (typeof v === 'string' && /^-?\d{1,15}$/.test(v.trim())) n = Number(v.trim());
  else return undefined;
  if (!Number.isInteger(n) || n < min || n > max) return undefined;
  return n;
}

const PLAYER_PART = /^[A-Za-z0-9.\-]+(?:_[A-Za-z0-9.\-]+)*$/;

// "<productCode>___<channelCode>___<playerId>", each part free of "__" so the split is unambiguous.
function parsePlayerUid(uid) {
  if (typeof uid !== 'string' || uid.length > 200) return null;
  const parts = uid.split('___');
  if (parts.length !== 3 || !parts.every((p) => p.length <= 64 && PLAYER_PART.test(p))) return null;
  return { productCode: parts[0], channelCode: parts[1], playerId: parts[2] };
}

function isPlayerUid(uid) {
  return parsePlayerUid(uid) !== null;
}

const MD5_KEY = /^[0-9a-f]{32}$/;

function isMessageKey(v) {
  return typeof v === 'string' && MD5_KEY.test(v);
}

function nowSeconds() {
  return Math.floor(Date.now() / 1000);
}

function escapeHtml(s) {
  return String(s).replace(/[&<>"']/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' }[c]));
}

module.exports = { readPayload, text, integer, parsePlayerUid, isPlayerUid, isMessageKey, nowSeconds, escapeHtml, MAX_TEXT };
