'use strict';
// Base64 over the UTF-8 of a text, as the workstation reads and writes it. A missing text is "".

function toBase64(text) {
  return Buffer.from(String(text ?? ''), 'utf8').toString('base64');
}

function fromBase64(encoded) {
  return Buffer.from(String(encoded ?? ''), 'base64').toString('utf8');
}

module.exports = { toBase64, fromBase64 };
