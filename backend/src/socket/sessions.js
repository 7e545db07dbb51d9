'use strict';
// Sessions between a player and the agent serving it: opening and closing them, the session data an
// agent's workstation reads, and the service counts derived from them.

const { toBase64 } = require('../domain/base64');
const { nowSeconds, startOfToday } = require('../domain/time');

class Sessions {
  constructor(rt) {
    this.rt = rt;
  }

  refreshServiceCounts(agentUid) {
    const { store, directory } = this.rt;
    const c = store.serviceCounts(agentUid, startOfToday());
    const avg = c.avgScore ? Math.round(c.avgScore * 10) / 10 : 0;
    directory.setServiceCounts(agentUid, c.today || 0, c.total || 0, avg);
    return { todayService: c.today || 0, allService: c.total || 0, avgScore: avg };
  }

  // The session data of a player as an agent's workstation reads it (CServiceGetUser,
  // CReturnPlayerData), as JSON text. extra carries needSelect / messageNum when they apply.
  sessionData(agentUid, playerUid, extra = {}) {
    const { store, directory, presence } = this.rt;
    const player = directory.player(playerUid) || {};
    const product = directory.productByCode(player.productCode) || {};
    const agent = directory.agent(agentUid) || {};
    const session = store.openSessionOfPlayer(playerUid);
    const mine = session && session.agentUid === agentUid ? session : null;
    const userOnline = presence.player(playerUid) !== null;
    // The workstation confirms the pane (and so fetches lines it has not seen) only for a player
    // who is online; for any other the list itself carries those lines.
    const confirmFollows = mine !== null && userOnline;
    if (mine && !confirmFollows) for (const m of store.undeliveredForSession(mine.id)) store.markDeliveredToAgent(m.id);
    // An agent's line names its writer's head picture: after a transfer the lines of the agent
    // before are not the reader's own.
    const agentsSeen = new Map();
    const writer = (uid) => {
      if (!agentsSeen.has(uid)) agentsSeen.set(uid, directory.agent(uid));
      return agentsSeen.get(uid);
    };
    const history = store.history(playerUid, confirmFollows ? mine.id : -1).map((m) => {
      const entry = { id: m.id, showType: m.showType, sendUid: m.sendUid, message: m.message,
        time: m.time, backTime: m.backTime, messageKey: m.messageKey };
      const sender = m.sendUid !== playerUid ? writer(m.sendUid) : null;
      if (sender) entry.sendAvatarUrl = this.rt.pictureUrl(sender.avatarUrl);
      return entry;
    });
    const data = {
      uid: playerUid,
      productCode: player.productCode || '',
      productName: product.productName || '',
      channelName: player.channelName || '',
      userRoleName: player.userRoleName || '',
      userRoleServer: player.roleServer || '',
      deviceId: player.deviceId || '',
      deviceName: player.deviceName || '',
      deviceOs: player.deviceOs || '',
      userOnline,
      messageList: history.length ? toBase64(JSON.stringify(history)) : '',
      hasNoRead: mine ? store.unreadForAgent(mine.id) : 0,
      isRecing: mine !== null,
      pushToken: player.pushToken || '',
      isVip: player.vipLevelName ? '1' : '0',
      vipLevelName: player.vipLevelName || '',
      hasPutOrder: String(directory.jobOrderCount(playerUid, agent.companyId)),
      ...extra,
    };
    const note = store.note(agentUid, playerUid);
    if (note !== undefined) data.noteName = note;
    if (player.avatarUrl) data.iconUrl = toBase64(this.rt.pictureUrl(player.avatarUrl));
    return JSON.stringify(data);
  }

  // Hands a player to an agent: opens the session, tells the agent, the player and the overview.
  open(agentEntry, playerUid, { transferredFrom = '' } = {}) {
    const rt = this.rt;
    const player = rt.directory.player(playerUid);
    if (!player) return null;
    const product = rt.directory.productByCode(player.productCode);
    if (!product || product.companyId !== agentEntry.companyId) return null;
    const waiting = rt.queue.remove(playerUid);
    const session = rt.store.startSession(playerUid, agentEntry.uid, agentEntry.companyId, player.productCode, nowSeconds(), transferredFrom);
    const messageNum = rt.store.undeliveredForSession(session.id).length;
    agentEntry.socket.emit('CServiceGetUser', this.sessionData(agentEntry.uid, playerUid, { needSelect: true, messageNum }));
    const agentName = agentEntry.row.nickName || agentEntry.row.username;
    rt.lines.noticeToPlayer(session, `客服[${agentName}]为您服务`);
    rt.send.toPlayer(playerUid, 'PServiceStart', { agentNickName: agentName, agentAvatarUrl: rt.pictureUrl(agentEntry.row.avatarUrl) });
    const counts = this.refreshServiceCounts(agentEntry.uid);
    rt.send.toOverview(agentEntry.companyId, 'CServiceGetUserChange', {
      status: 1, playerUid, serviceUid: agentEntry.uid, uid: playerUid,
      userRoleName: player.userRoleName || '', productCode: player.productCode,
      serviceNickName: agentEntry.row.nickName, serviceAvatarl: rt.pictureUrl(agentEntry.row.avatarUrl),
      avgScore: counts.avgScore, userStatus: agentEntry.status,
      todayService: counts.todayService, allService: counts.allService,
    });
    if (waiting) rt.distribution.sendWaitCounts(agentEntry.companyId);
    rt.distribution.sendQueuePositions(agentEntry.companyId);
    return session;
  }

  // False when the session was already closed.
  close(session, endedBy) {
    const rt = this.rt;
    if (!rt.store.endSession(session.id, nowSeconds(), endedBy)) return false;
    const player = rt.directory.player(session.playerUid) || {};
    const agentEntry = rt.presence.agent(session.agentUid);
    const counts = this.refreshServiceCounts(session.agentUid);
    rt.send.toOverview(session.companyId, 'CServiceGetUserChange', {
      status: 0, playerUid: session.playerUid, serviceUid: session.agentUid, uid: session.playerUid,
      userRoleName: player.userRoleName || '', productCode: session.productCode,
      serviceNickName: agentEntry ? agentEntry.row.nickName : '', serviceAvatarl: agentEntry ? rt.pictureUrl(agentEntry.row.avatarUrl) : '',
      avgScore: counts.avgScore, userStatus: agentEntry ? agentEntry.status : 0,
      todayService: counts.todayService, allService: counts.allService,
    });
    rt.distribution.distribute(session.companyId);
    return true;
  }
}

module.exports = { Sessions };
