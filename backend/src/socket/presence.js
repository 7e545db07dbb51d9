'use strict';
// Connected agents and players, in memory. One live connection per agent uid and per player uid:
// a newer announce replaces the older connection.

const STATUS_ONLINE = 1;
const STATUS_AWAY = 2;
const STATUS_VIP = 7;

class Presence {
  constructor() {
    this.agents = new Map(); // uid -> { uid, socket, row, companyId, status, token, lastAskAt }
    this.players = new Map(); // playerUid -> { uid, socket, companyId, productCode, productName }
  }

  clear() {
    this.agents.clear();
    this.players.clear();
  }

  agent(uid) {
    return this.agents.get(uid) || null;
  }

  agentOfSocket(socket) {
    const uid = socket.data.agentUid;
    const entry = uid ? this.agents.get(uid) : null;
    return entry && entry.socket === socket ? entry : null;
  }

  companyAgents(companyId) {
    return [...this.agents.values()].filter((a) => a.companyId === companyId);
  }

  player(uid) {
    return this.players.get(uid) || null;
  }

  playerOfSocket(socket) {
    const uid = socket.data.playerUid;
    const entry = uid ? this.players.get(uid) : null;
    return entry && entry.socket === socket ? entry : null;
  }
}

// The colleague list shows online (1) or away (2); every absence counts as away there.
function listStatus(status) {
  return status === STATUS_ONLINE || status === STATUS_VIP ? 1 : 2;
}

module.exports = { Presence, listStatus, STATUS_ONLINE, STATUS_AWAY, STATUS_VIP };
