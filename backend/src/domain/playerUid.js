'use strict';
// A player uid is "<productCode>___<channelCode>___<playerId>". Each part is letters, digits, "." and
// "-", joined by single "_" at most, so splitting at "___" is never ambiguous.

const MAX_UID = 200;
const MAX_PART = 64;
const PART = /^[A-Za-z0-9.\-]+(?:_[A-Za-z0-9.\-]+)*$/;

// { productCode, channelCode, playerId } or null.
function parsePlayerUid(uid) {
  if (typeof uid !== 'string' || uid.length > MAX_UID) return null;
  const parts = uid.split('___');
  if (parts.length !== 3 || !parts.every((p) => p.length <= MAX_PART && PART.test(p))) return null;
  return { productCode: parts[0], channelCode: parts[1], playerId: parts[2] };
}

function isPlayerUid(uid) {
  return parsePlayerUid(uid) !== null;
}

function playerUidOf({ productCode, channelCode, playerId }) {
  return `${productCode}___${channelCode}___${playerId}`;
}

module.exports = { parsePlayerUid, isPlayerUid, playerUidOf };
