'use strict';
// The shared state of the real-time service and the operations both sides use: who is connected,
// who waits, who serves whom, and how lines travel between players and agents.

const crypto = require('node:crypto');
const { createDirectory, hasRight, servedProductIds } = require('./directory');
const { createStore } = require('./store');
const { Presence, listStatus, STATUS_ONLINE } = require('./presence');
const { WaitQueue } = require('./waitQueue');
const { nowSeconds } = require('./wire');

const ASK_INTERVAL_MS = 3000;
const RIGHT_OVERVIEW = 'tools@seeServiceManage';

function base64(text) {
  return Buffer.from(String(text), 'utf8').toString('base64');
}

function md5Hex(text) {
  return crypto.createHash('md5').update(text, 'utf8').digest('hex');
}

function startOfToday() {
  const d = new Date();
  d.setHours(0, 0, 0, 0);
  return Math.floor(d.getTime() / 1000);
}

class Realtime {
  constructor(ctx, log) {
    this.ctx = ctx;
    this.log = log;
    this.directory = createDirectory(ctx.db);
    this.store = createStore(ctx.db);
    this.presence = new Presence();
    this.queue = new WaitQueue();
    this.offers = new Map(); // agentUid -> Set(playerUid) the agent was asked or assigned to take
    this.pendingForms = new Map(); // playerUid -> Map(formId -> formName)
    this.ratingRequested = new Map(); // playerUid -> sessionId
  }

  // The store was just reseeded: forget everyone first, so the disconnects below touch no data.
  reset() {
    const sockets = [...this.presence.agents.values(), ...this.presence.players.values()].map((e) => e.socket);
    for (const a of this.presence.agents.values()) clearTimeout(a.catchUpTimer);
    this.presence.clear();
    for (const socket of sockets) socket.disconnect(true);
    this.queue.clear();
    this.offers.clear();
    this.pendingForms.clear();
    this.ratingRequested.clear();
  }

  // ---- sending -------------------------------------------------------------------------------

  emitAgent(uid, event, payload) {
    const entry = this.presence.agent(uid);
    if (!entry) return false;
    entry.socket.emit(event, payload);
    return true;
  }

  emitCompanyAgents(companyId, event, payloadFor) {
    for (const a of this.presence.companyAgents(companyId)) {
      a.socket.emit(event, typeof payloadFor === 'function' ? payloadFor(a) : payloadFor);
    }
  }

  // Resolves true once the player's client acknowledged the event, false when it is not connected
  // or the connection ends first; the caller keeps the line stored either way.
  emitPlayer(uid, event, payload, onAck) {
    const entry = this.presence.player(uid);
    if (!entry) return false;
    if (onAck) entry.socket.timeout(30000).emit(event, payload, (err) => { if (!err) onAck(); });
    else entry.socket.emit(event, payload);
    return true;
  }

  // Avatars in the store are relative to the HTTP port; agents' pages (served from the program's own
  // resources) and players load them from elsewhere, so every address that leaves the service is absolute.
  absoluteUrl(url) {
    if (!url) return '';
    return /^https?:\/\//.test(url) ? url : `${this.ctx.baseUrl || ''}${String(url).replace(/^\//, '')}`;
  }

  notifyOverview(companyId, event, payload) {
    const text = JSON.stringify(payload);
    for (const a of this.presence.companyAgents(companyId)) {
      if (hasRight(a.row, RIGHT_OVERVIEW)) a.socket.emit(event, text);
    }
  }

  // ---- agents --------------------------------------------------------------------------------

  productFilter(agentEntry) {
    const ids = servedProductIds(agentEntry.row);
    return ids.length === 0 ? null : new Set(ids);
  }

  servesProduct(agentEntry, productId) {
    const filter = this.productFilter(agentEntry);
    return filter === null || filter.has(productId);
  }

  colleagueList(companyId) {
    return this.presence.companyAgents(companyId).map((a) => ({
      uid: a.uid,
      nickName: a.row.nickName,
      username: a.row.username,
      avatarUrl: this.absoluteUrl(a.row.avatarUrl),
      userStatus: listStatus(a.status),
    }));
  }

  sendColleagueList(companyId) {
    const text = JSON.stringify(this.colleagueList(companyId));
    this.emitCompanyAgents(companyId, 'CServiceListUpdate', text);
  }

  waitCountFor(agentEntry) {
    return this.queue.matching(agentEntry.companyId, this.productFilter(agentEntry)).length;
  }

  sendWaitCounts(companyId) {
    this.emitCompanyAgents(companyId, 'CServiceUpdateWaitList', (a) => this.waitCountFor(a));
  }

  capacityOf(agentEntry) {
    const limit = parseInt(agentEntry.row.autoGetPlayerNum, 10) || 0;
    return limit - this.store.openSessionsOfAgent(agentEntry.uid).length;
  }

  addOffer(agentUid, playerUid) {
    if (!this.offers.has(agentUid)) this.offers.set(agentUid, new Set());
    this.offers.get(agentUid).add(playerUid);
  }

  takeOffer(agentUid, playerUid) {
    const set = this.offers.get(agentUid);
    return Boolean(set && set.delete(playerUid));
  }

  // Offers waiting players to online agents with free places. The agent's client answers with one
  // SServiceGetUser per place; whoever asks first gets a player, so the asks are spread over agents
  // (fewest sessions first) and never exceed the number of waiting players.
  distribute(companyId) {
    const now = Date.now();
    const agents = this.presence.companyAgents(companyId)
      .filter((a) => a.status === STATUS_ONLINE)
      .map((a) => ({ a, free: this.capacityOf(a) }))
      .filter((x) => x.free > 0)
      .sort((x, y) => y.free - x.free);
    let unclaimed = this.queue.ofCompany(companyId).length;
    for (const { a, free } of agents) {
      if (unclaimed <= 0) break;
      const n = Math.min(free, this.waitCountFor(a), unclaimed);
      if (n <= 0 || now - a.lastAskAt < ASK_INTERVAL_MS) continue;
      a.lastAskAt = now;
      unclaimed -= n;
      a.socket.emit('CServiceNeedGetUser', n);
    }
  }

  distributeAll() {
    const companies = new Set([...this.queue.entries.values()].map((e) => e.companyId));
    for (const c of companies) this.distribute(c);
  }

  refreshServiceCounts(agentUid) {
    const c = this.store.serviceCounts(agentUid, startOfToday());
    const avg = c.avgScore ? Math.round(c.avgScore * 10) / 10 : 0;
    this.directory.setServiceCounts(agentUid, c.today || 0, c.total || 0, avg);
    return { todayService: c.today || 0, allService: c.total || 0, avgScore: avg };
  }

  // ---- sessions ------------------------------------------------------------------------------

  // The session data of a player as an agent's workstation reads it (CServiceGetUser,
  // CReturnPlayerData). extra carries needSelect / messageNum when they apply.
  sessionData(agentUid, playerUid, extra = {}) {
    const player = this.directory.player(playerUid) || {};
    const product = this.directory.productByCode(player.productCode) || {};
    const agent = this.directory.agent(agentUid) || {};
    const session = this.store.openSessionOfPlayer(playerUid);
    const mine = session && session.agentUid === agentUid ? session : null;
    const userOnline = this.presence.player(playerUid) !== null;
    // The workstation confirms the pane (and so fetches lines it has not seen) only for a player
    // who is online; for any other the list itself carries those lines.
    const confirmFollows = mine !== null && userOnline;
    if (mine && !confirmFollows) for (const m of this.store.undeliveredForSession(mine.id)) this.store.markDeliveredToAgent(m.id);
    const history = this.store.history(playerUid, confirmFollows ? mine.id : -1).map((m) => ({
      id: m.id, showType: m.showType, sendUid: m.sendUid, message: m.message,
      time: m.time, backTime: m.backTime, messageKey: m.messageKey,
    }));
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
      messageList: history.length ? base64(JSON.stringify(history)) : '',
      hasNoRead: mine ? this.store.unreadForAgent(mine.id) : 0,
      isRecing: mine !== null,
      pushToken: player.pushToken || '',
      isVip: player.vipLevelName ? '1' : '0',
      vipLevelName: player.vipLevelName || '',
      hasPutOrder: String(this.directory.jobOrderCount(playerUid, agent.companyId)),
      ...extra,
    };
    const note = this.store.note(agentUid, playerUid);
    if (note !== undefined) data.noteName = note;
    if (player.avatarUrl) data.iconUrl = base64(this.absoluteUrl(player.avatarUrl));
    return JSON.stringify(data);
  }

  // Hands a player to an agent: opens the session, tells the agent, the player and the overview.
  openSessionFor(agentEntry, playerUid, { transferredFrom = '' } = {}) {
    const player = this.directory.player(playerUid);
    if (!player) return null;
    const product = this.directory.productByCode(player.productCode);
    if (!product || product.companyId !== agentEntry.companyId) return null;
    const waiting = this.queue.remove(playerUid);
    const now = nowSeconds();
    const session = this.store.startSession(playerUid, agentEntry.uid, agentEntry.companyId, player.productCode, now, transferredFrom);
    const messageNum = this.store.undeliveredForSession(session.id).length;
    agentEntry.socket.emit('CServiceGetUser', this.sessionData(agentEntry.uid, playerUid, { needSelect: true, messageNum }));
    this.noticeToPlayer(session, `客服[${agentEntry.row.nickName || agentEntry.row.username}]为您服务`);
    this.emitPlayer(playerUid, 'PServiceStart', {
      agentNickName: agentEntry.row.nickName || agentEntry.row.username,
      agentAvatarUrl: this.absoluteUrl(agentEntry.row.avatarUrl),
    });
    const counts = this.refreshServiceCounts(agentEntry.uid);
    this.notifyOverview(agentEntry.companyId, 'CServiceGetUserChange', {
      status: 1, playerUid, serviceUid: agentEntry.uid, uid: playerUid,
      userRoleName: player.userRoleName || '', productCode: player.productCode,
      serviceNickName: agentEntry.row.nickName, serviceAvatarl: this.absoluteUrl(agentEntry.row.avatarUrl),
      avgScore: counts.avgScore, userStatus: agentEntry.status,
      todayService: counts.todayService, allService: counts.allService,
    });
    if (waiting) this.sendWaitCounts(agentEntry.companyId);
    this.sendQueuePositions(agentEntry.companyId);
    return session;
  }

  closeSession(session, endedBy) {
    if (!this.store.endSession(session.id, nowSeconds(), endedBy)) return false;
    const player = this.directory.player(session.playerUid) || {};
    const agentEntry = this.presence.agent(session.agentUid);
    const counts = this.refreshServiceCounts(session.agentUid);
    this.notifyOverview(session.companyId, 'CServiceGetUserChange', {
      status: 0, playerUid: session.playerUid, serviceUid: session.agentUid, uid: session.playerUid,
      userRoleName: player.userRoleName || '', productCode: session.productCode,
      serviceNickName: agentEntry ? agentEntry.row.nickName : '', serviceAvatarl: agentEntry ? this.absoluteUrl(agentEntry.row.avatarUrl) : '',
      avgScore: counts.avgScore, userStatus: agentEntry ? agentEntry.status : 0,
      todayService: counts.todayService, allService: counts.allService,
    });
    this.distribute(session.companyId);
    return true;
  }

  // ---- lines ---------------------------------------------------------------------------------

  // A line from the agent side to a player: stored first, then sent; the player's acknowledgement
  // marks it delivered, and undelivered lines are sent again when the player joins next time.
  lineToPlayer(session, { sendUid, message, showType = 1, sendTime = nowSeconds(), md5Key = '' }) {
    const agent = this.directory.agent(sendUid) || {};
    const id = this.store.insertMessage({
      kind: 'player', companyId: session.companyId, sessionId: session.id, playerUid: session.playerUid,
      sendUid, toUid: session.playerUid, showType, message, sendTime, md5Key,
    });
    const online = this.emitPlayer(session.playerUid, 'PAgentMessage', {
      id, md5Key, message, sendTime, showType, sendUid,
      nickName: agent.nickName || '', avatarUrl: this.absoluteUrl(agent.avatarUrl),
    }, () => this.store.markDeliveredToPlayer(id));
    return { id, online };
  }

  noticeToPlayer(session, text) {
    return this.lineToPlayer(session, { sendUid: session.agentUid, message: text, showType: 2 });
  }

  // A line from a player: stored, and passed to the serving agent when connected.
  lineFromPlayer(playerUid, { message, showType = 1 }) {
    const session = this.store.openSessionOfPlayer(playerUid);
    const player = this.directory.player(playerUid) || {};
    const sendTime = nowSeconds();
    // A line written while waiting belongs to the company of the player's game all the same: the
    // unread count, the search and the company's history find it by that.
    const companyId = session ? session.companyId : ((this.directory.productByCode(player.productCode) || {}).companyId || '');
    const id = this.store.insertMessage({
      kind: 'player', companyId, sessionId: session ? session.id : 0,
      playerUid, sendUid: playerUid, toUid: session ? session.agentUid : '', showType, message, sendTime,
    });
    if (session) this.forwardToAgent(session.agentUid, { id, playerUid, showType, message, sendTime, productCode: player.productCode });
    return { id, session };
  }

  forwardToAgent(agentUid, line) {
    const delivered = this.emitAgent(agentUid, 'CServiceGetPlayerMessage', JSON.stringify({
      uid: line.playerUid, showType: line.showType, message: line.message,
      productCode: line.productCode || '', sendTime: line.sendTime,
    }));
    if (delivered) this.store.markDeliveredToAgent(line.id);
    // ctx.bus 'message' {kind, playerUid, agentUid, delivered}: one per player line passed on (for stats).
    if (this.ctx.bus) this.ctx.bus.emit('message', { kind: 'player', playerUid: line.playerUid, agentUid, delivered });
    return delivered;
  }

  // Each waiting player learns its place among those waiting for the same product.
  // Lines players wrote while the agent's connection was away. A workstation that starts afresh
  // restores its sessions and confirms their panes; one that only reconnected does neither, so
  // without a restore request soon after the announce the lines are sent as they are.
  scheduleCatchUp(agentEntry, delayMs = 5000) {
    if (!(delayMs >= 0)) delayMs = 5000;
    clearTimeout(agentEntry.catchUpTimer);
    agentEntry.catchUpTimer = setTimeout(() => {
      if (this.presence.agent(agentEntry.uid) !== agentEntry) return;
      for (const session of this.store.openSessionsOfAgent(agentEntry.uid)) {
        for (const m of this.store.undeliveredForSession(session.id)) {
          this.forwardToAgent(agentEntry.uid, { id: m.id, playerUid: session.playerUid, showType: m.showType, message: m.message, sendTime: m.sendTime, productCode: session.productCode });
        }
      }
    }, delayMs);
    agentEntry.catchUpTimer.unref();
  }

  sendQueuePositions(companyId) {
    const counts = new Map();
    for (const e of this.queue.ofCompany(companyId)) {
      const position = (counts.get(e.productId) || 0) + 1;
      counts.set(e.productId, position);
      this.emitPlayer(e.uid, 'PQueue', { position });
    }
  }
}

module.exports = { Realtime, base64, md5Hex, RIGHT_OVERVIEW };
