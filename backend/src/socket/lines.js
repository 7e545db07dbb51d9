'use strict';
// Chat lines between players and agents. A line is stored first and passed on second, so a line that
// cannot be passed on now is kept and sent when the other side is back.

const { nowSeconds } = require('../domain/time');

class Lines {
  constructor(rt) {
    this.rt = rt;
  }

  // A line from the agent side to a player. The player's acknowledgement marks it delivered;
  // undelivered lines are sent again when the player joins next time.
  toPlayer(session, { sendUid, message, showType = 1, sendTime = nowSeconds(), md5Key = '' }) {
    const rt = this.rt;
    const agent = rt.directory.agent(sendUid) || {};
    const id = rt.store.insertMessage({
      kind: 'player', companyId: session.companyId, sessionId: session.id, playerUid: session.playerUid,
      sendUid, toUid: session.playerUid, showType, message, sendTime, md5Key,
    });
    const online = rt.send.toPlayer(session.playerUid, 'PAgentMessage', {
      id, md5Key, message, sendTime, showType, sendUid,
      nickName: agent.nickName || '', avatarUrl: rt.pictureUrl(agent.avatarUrl),
    }, () => rt.store.markDeliveredToPlayer(id));
    return { id, online };
  }

  noticeToPlayer(session, text) {
    return this.toPlayer(session, { sendUid: session.agentUid, message: text, showType: 2 });
  }

  // A line from a player: stored, and passed to the serving agent when connected.
  fromPlayer(playerUid, { message, showType = 1 }) {
    const rt = this.rt;
    const session = rt.store.openSessionOfPlayer(playerUid);
    const player = rt.directory.player(playerUid) || {};
    const sendTime = nowSeconds();
    // A line written while waiting belongs to the company of the player's game all the same: the
    // unread count, the search and the company's history find it by that.
    const companyId = session ? session.companyId : ((rt.directory.productByCode(player.productCode) || {}).companyId || '');
    const id = rt.store.insertMessage({
      kind: 'player', companyId, sessionId: session ? session.id : 0,
      playerUid, sendUid: playerUid, toUid: session ? session.agentUid : '', showType, message, sendTime,
    });
    if (session) this.forwardToAgent(session.agentUid, { id, playerUid, showType, message, sendTime, productCode: player.productCode });
    return { id, session };
  }

  // A stored player line to its agent; marked delivered when the agent's workstation acknowledges
  // it. The stored id travels with it, so a page that also fetched the line with the history, or
  // gets it again after a lost acknowledgement, shows it once. Emits
  // ctx.bus 'message' {kind, playerUid, agentUid, delivered} for each line passed on.
  forwardToAgent(agentUid, line) {
    const rt = this.rt;
    const delivered = rt.send.toAgent(agentUid, 'CServiceGetPlayerMessage', JSON.stringify({
      id: line.id, uid: line.playerUid, showType: line.showType, message: line.message,
      productCode: line.productCode || '', sendTime: line.sendTime,
    }), () => rt.store.markDeliveredToAgent(line.id));
    if (rt.ctx.bus) rt.ctx.bus.emit('message', { kind: 'player', playerUid: line.playerUid, agentUid, delivered });
    return delivered;
  }
}

module.exports = { Lines };
