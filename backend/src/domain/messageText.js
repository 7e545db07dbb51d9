'use strict';
// The readable text of a stored message: the HTML without its markup, character references
// decoded, so a keyword search finds what the agent reads and never an attribute or tag name
// ("img" must not find every picture line).

const NAMED = { amp: '&', lt: '<', gt: '>', quot: '"', apos: "'", nbsp: ' ' };

function decodeReference(whole, body) {
  if (body[0] === '#') {
    const code = body[1] === 'x' || body[1] === 'X' ? parseInt(body.slice(2), 16) : parseInt(body.slice(1), 10);
    if (Number.isInteger(code) && code > 0 && code <= 0x10ffff && !(code >= 0xd800 && code <= 0xdfff)) {
      return String.fromCodePoint(code);
    }
    return whole;
  }
  const named = NAMED[body.toLowerCase()];
  return named === undefined ? whole : named;
}

function messageText(html) {
  if (typeof html !== 'string' || html === '') return '';
  return html
    .replace(/<!--[\s\S]*?-->/g, '')
    .replace(/<(script|style)\b[\s\S]*?<\/\1\s*>/gi, ' ')
    // A line break or a block ends a word; a tag inside a word (a highlight, a face) does not.
    .replace(/<(br|\/p|\/div|\/li|\/tr)\b[^>]*>/gi, ' ')
    .replace(/<\/?[a-zA-Z][^>]*>/g, '')
    .replace(/&(#[0-9]+|#[xX][0-9a-fA-F]+|[a-zA-Z]+);/g, decodeReference);
}

module.exports = { messageText };
