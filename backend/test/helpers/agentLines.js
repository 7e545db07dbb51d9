'use strict';
// Chat lines as an agent's workstation sends them (SServiceMessage, SServiceToService, SServiceGroup).

const MESSAGE_KEY_LENGTH = 32; // an MD5 in hex
// The service stores the send time the workstation gives; any fixed time serves.
const SEND_TIME = 1765000000;

// The n-th message key of a test; fill keeps the keys of different tests apart.
function messageKey(n, fill = '0') {
  return String(n).padStart(MESSAGE_KEY_LENGTH, fill);
}

function agentLine(toUid, message, n, fill) {
  return { messageType: '1', sendTime: SEND_TIME + n, toUid, message, md5Key: messageKey(n, fill), showType: '1' };
}

module.exports = { messageKey, agentLine, SEND_TIME };
