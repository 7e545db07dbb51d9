'use strict';
// Emitting to connected agents and players. Nothing here decides who should hear what; callers do.

const { hasRight, RIGHT_OVERVIEW, FEATURE_OVERVIEW } = require('../domain/rights');
const { hasFeature } = require('../http/common');
const { listStatus } = require('./presence');

// How long a client has to acknowledge a line before it counts as not delivered.
const PLAYER_ACK_MS = 30000;
const AGENT_ACK_MS = 30000;

class Sender {
  constructor(rt) {
    this.rt = rt;
  }

  // True when the agent is connected (the event was sent), false otherwise. onAck, when given, runs
  // once the agent's workstation acknowledged the event: a line sent into a connection that dies
  // before it arrives (the server or the network going down) stays undelivered and is sent again.
  toAgent(uid, event, payload, onAck) {
    const entry = this.rt.presence.agent(uid);
    if (!entry) return false;
    if (onAck) entry.socket.timeout(AGENT_ACK_MS).emit(event, payload, (err) => { if (!err) onAck(); });
    else entry.socket.emit(event, payload);
    return true;
  }

  // payloadFor: the payload, or a function of the agent entry giving each agent its own.
  toCompanyAgents(companyId, event, payloadFor) {
    for (const a of this.rt.presence.companyAgents(companyId)) {
      a.socket.emit(event, typeof payloadFor === 'function' ? payloadFor(a) : payloadFor);
    }
  }

  // True when the player is connected. onAck runs once the player's client acknowledged the event;
  // without an acknowledgement (gone, or too slow) it never runs and the caller's stored line stays
  // undelivered.
  toPlayer(uid, event, payload, onAck) {
    const entry = this.rt.presence.player(uid);
    if (!entry) return false;
    if (onAck) entry.socket.timeout(PLAYER_ACK_MS).emit(event, payload, (err) => { if (!err) onAck(); });
    else entry.socket.emit(event, payload);
    return true;
  }

  // To the company's agents who may see the overview, when the company has it.
  toOverview(companyId, event, payload) {
    if (!hasFeature(this.rt.ctx.db, companyId, FEATURE_OVERVIEW)) return;
    const text = JSON.stringify(payload);
    for (const a of this.rt.presence.companyAgents(companyId)) {
      if (hasRight(a.row, RIGHT_OVERVIEW)) a.socket.emit(event, text);
    }
  }

  // CServiceListUpdate: the company's connected agents, to each of them.
  colleagueList(companyId) {
    const list = this.rt.presence.companyAgents(companyId).map((a) => ({
      uid: a.uid,
      nickName: a.row.nickName,
      username: a.row.username,
      avatarUrl: this.rt.pictureUrl(a.row.avatarUrl),
      userStatus: listStatus(a.status),
    }));
    this.toCompanyAgents(companyId, 'CServiceListUpdate', JSON.stringify(list));
  }
}

module.exports = { Sender };
