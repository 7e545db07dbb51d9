'use strict';
// Digests of texts (UTF-8) as lower-case hex, and a comparison of digests that takes the same time
// wherever they differ.
const crypto = require('node:crypto');

function md5Hex(text) {
  return crypto.createHash('md5').update(String(text), 'utf8').digest('hex');
}

function sha256Hex(text) {
  return crypto.createHash('sha256').update(String(text), 'utf8').digest('hex');
}

function safeEqualHex(a, b) {
  if (typeof a !== 'string' || typeof b !== 'string' || a.length !== b.length) return false;
  return crypto.timingSafeEqual(Buffer.from(a), Buffer.from(b));
}

module.exports = { md5Hex, sha256Hex, safeEqualHex };
