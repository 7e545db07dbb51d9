'use strict';
// Announce, presence and sign-out of an agent connection.

const { text, integer } = require('./wire');
const { hasRight } = require('../domain/rights');
const { nowSeconds } = require('../domain/time');
const { STATUS_AWAY, STATUS_ONLINE, STATUS_VIP } = require('./presence');
const { scheduleCatchUp, cancelCatchUp } = require('./catchUp');
const { createLogger } = require('../logger');
const { targetGone } = require('./agentTeam');

const log = createLogger('socket.agents');

function refuseUnannounced(rt, socket) {
  if (!rt.presence.agentOfSocket(socket)) socket.emit('CGetAuthResult', false);
}

// SServiceOnLine: the token decides; the uid is the one the token belongs to from now on, whatever
// later payloads claim. A second connection of the same account signs the first one out.
function announce(rt, socket, p) {
  const uid = text(p, 'uid', { max: 64 });
  const token = text(p, 'token', { max: 256, allowEmpty: true });
  if (uid === undefined || token === undefined) {
    // A workstation that is not yet accepted waits for an answer; a connection already accepted
    // keeps its agent and ignores the malformed repeat.
    refuseUnannounced(rt, socket);
    return;
  }
  socket.data.claimedUid = uid;
  const row = rt.ctx.auth.checkAgent(rt.ctx.db, uid, token);
  if (!row) {
    log.info('announce refused', { uid });
    if (socket.data.agentUid && rt.presence.agentOfSocket(socket)) signOut(rt, socket);
    socket.emit('CGetAuthResult', false);
    return;
  }
  if (socket.data.agentUid && socket.data.agentUid !== uid) signOut(rt, socket);
  const current = rt.presence.agent(uid);
  if (current && current.socket !== socket) {
    current.socket.emit('COtherLogined', '');
    current.socket.data.agentUid = undefined;
    current.socket.disconnect(true);
  }
  const status = current ? current.status : STATUS_AWAY;
  if (current) cancelCatchUp(current);
  const entry = { uid, socket, row, token, companyId: row.companyId, status, lastAskAt: 0, since: nowSeconds() };
  rt.presence.agents.set(uid, entry);
  socket.data.agentUid = uid;
  rt.directory.setPresence(uid, status, true);
  socket.emit('CGetAuthResult', true);
  log.info('agent connected', { uid, replaced: Boolean(current) });
  rt.send.colleagueList(row.companyId);
  socket.emit('CServiceUpdateStatus', JSON.stringify({ uid, userStatus: status }));
  socket.emit('CGetUnEndPlayerNum', JSON.stringify({ unEndPlayerNum: rt.store.openSessionsOfAgent(uid).length }));
  deliverStoredColleagueLines(rt, uid);
  scheduleCatchUp(rt, entry, rt.ctx.settings.realtimeCatchUpMs);
}

function deliverStoredColleagueLines(rt, uid) {
  for (const m of rt.store.undeliveredColleague(uid)) {
    const sender = rt.directory.agent(m.sendUid) || {};
    rt.send.toAgent(uid, 'CServiceGetServiceMessage', JSON.stringify({
      sendUid: m.sendUid, sendNickName: sender.nickName || '', sendUsername: sender.username || '',
      sendAvatarUrl: rt.pictureUrl(sender.avatarUrl), showType: m.showType, message: m.message, sendTime: m.sendTime, productCode: '',
    }));
    rt.store.markDeliveredToAgent(m.id);
  }
}

function waitListNum(rt, socket, p, agent) {
  socket.emit('CServiceUpdateWaitList', rt.distribution.waitCountFor(agent));
}

// Names of the presence codes in the agent's status log.
const STATUS_NAMES = { 1: '在线', 2: '离开', 3: '离开', 4: '会议中', 5: '用餐中', 6: '小休中', 7: 'VIP客服' };

// SServiceChangeStatus: presence of the announced agent only; VIP service needs its right.
function changeStatus(rt, socket, p, agent) {
  const status = integer(p, 'serviceStatus', { min: 1, max: 7 });
  if (status === undefined) return;
  if (status === STATUS_VIP && !hasRight(agent.row, 'tools@getVipPlayer')) return;
  const message = text(p, 'message', { max: 200, allowEmpty: true }) || '';
  agent.status = status;
  rt.directory.setPresence(agent.uid, status, true);
  const name = STATUS_NAMES[status];
  rt.directory.logStatus(agent.uid, nowSeconds(), message ? `状态切换为[${name}]：${message}` : `状态切换为[${name}]`);
  const payload = JSON.stringify({ uid: agent.uid, userStatus: status });
  rt.send.toCompanyAgents(agent.companyId, 'CServiceUpdateStatus', payload);
  if (status === STATUS_ONLINE) {
    agent.lastAskAt = 0;
    rt.distribution.distribute(agent.companyId);
  }
}

// The connection ended or was replaced: the agent's open sessions stay open and are offered back
// at the next login.
function signOut(rt, socket) {
  const agent = rt.presence.agentOfSocket(socket);
  if (!agent) return;
  cancelCatchUp(agent);
  rt.presence.agents.delete(agent.uid);
  socket.data.agentUid = undefined;
  log.info('agent disconnected', { uid: agent.uid });
  rt.distribution.dropOffers(agent.uid);
  rt.store.markSignedOut(agent.uid);
  // The token was in use for as long as the connection lasted: its idle time starts now.
  rt.ctx.auth.noteTokenUse(rt.ctx.db, agent.uid);
  targetGone(rt, agent);
  rt.directory.setPresence(agent.uid, agent.status, false);
  rt.send.colleagueList(agent.companyId);
}

// A fresh login issues a new token: a connection still holding the old one belongs to the
// workstation that was signed in before and is told so.
function onAgentLogin(rt, uid) {
  const agent = rt.presence.agent(uid);
  if (!agent) return;
  if (rt.ctx.auth.checkAgent(rt.ctx.db, uid, agent.token)) return;
  const { socket } = agent;
  socket.emit('COtherLogined', '');
  signOut(rt, socket);
  socket.disconnect(true);
}

module.exports = { announce, refuseUnannounced, waitListNum, changeStatus, signOut, onAgentLogin };
