'use strict';
// Work between agents: transfers, a supervisor's assignment, the overview and broadcasts to players.

const { text, integer } = require('./wire');
const { isPlayerUid } = require('../domain/playerUid');
const { hasRight, RIGHT_OVERVIEW, FEATURE_OVERVIEW, FEATURE_TRANSFER } = require('../domain/rights');
const { nowSeconds } = require('../domain/time');
const { hasFeature } = require('../http/common');
const { createLogger } = require('../logger');

const log = createLogger('socket.team');

function featureOn(rt, agent, code) {
  if (hasFeature(rt.ctx.db, agent.companyId, code)) return true;
  log.info('refused: the company has no such feature', { uid: agent.uid, feature: code });
  return false;
}

const MAX_NOTE = 1000;

function transferAnswer(rt, toUid, { recStatus, toServiceNickName, playerUid }) {
  rt.send.toAgent(toUid, 'CServiceChangeRecStatus', JSON.stringify({ recStatus, toServiceNickName, playerUid }));
}

// SChangeService: hand a served player to a connected colleague, who must accept.
function requestTransfer(rt, socket, p, agent) {
  const playerUid = text(p, 'playerUid', { max: 200 });
  const toUid = text(p, 'toServiceUid', { max: 64 });
  const note = text(p, 'changeNote', { max: MAX_NOTE, allowEmpty: true }) || '';
  if (!playerUid || !toUid || toUid === agent.uid) return;
  if (!featureOn(rt, agent, FEATURE_TRANSFER)) return;
  const session = rt.store.openSessionOfPlayer(playerUid);
  if (!session || session.agentUid !== agent.uid) return;
  const target = rt.presence.agent(toUid);
  const targetRow = target ? target.row : rt.directory.agent(toUid);
  if (!targetRow || targetRow.companyId !== agent.companyId) return;
  const answer = { toServiceNickName: targetRow.nickName, playerUid };
  if (!rt.presence.player(playerUid)) return transferAnswer(rt, agent.uid, { recStatus: '2', ...answer });
  if (!target) return transferAnswer(rt, agent.uid, { recStatus: '3', ...answer });
  const transferId = rt.store.insertTransfer(playerUid, agent.uid, toUid, note, nowSeconds());
  const player = rt.directory.player(playerUid) || {};
  // The receiving agent is told which player: role name and game.
  const product = rt.directory.productByCode(player.productCode) || {};
  target.socket.emit('CServiceChangeConfirm', JSON.stringify({
    transferId, playerUid, userRoleName: player.userRoleName || '', productCode: player.productCode || '',
    productName: product.productName || '', changeNote: note,
    serviceUid: agent.uid, serviceNickName: agent.row.nickName, serviceAvatarUrl: rt.pictureUrl(agent.row.avatarUrl),
  }));
}

// SChangeServiceConfirm: the receiving agent's answer. Only the stored request counts; the echoed
// members of the payload are not trusted.
function answerTransfer(rt, socket, p, agent) {
  const transferId = integer(p, 'transferId', { min: 1 });
  const recStatus = p ? String(p.recStatus) : '';
  if (transferId === undefined || (recStatus !== '0' && recStatus !== '1')) return;
  const transfer = rt.store.transfer(transferId);
  if (!transfer || transfer.toUid !== agent.uid || transfer.status !== 'pending') return;
  const answer = { toServiceNickName: agent.row.nickName, playerUid: transfer.playerUid };
  if (recStatus === '0') {
    rt.store.settleTransfer(transferId, 'refused');
    transferAnswer(rt, transfer.fromUid, { recStatus: '0', ...answer });
    return;
  }
  const session = rt.store.openSessionOfPlayer(transfer.playerUid);
  if (!session || session.agentUid !== transfer.fromUid) {
    // The player ended or was moved meanwhile: nothing left to take over. Both agents learn that
    // the player left ("4"), so neither waits for a player who will not come.
    rt.store.settleTransfer(transferId, 'void');
    transferAnswer(rt, transfer.fromUid, { recStatus: '4', ...answer });
    transferAnswer(rt, agent.uid, { recStatus: '4', ...answer });
    return;
  }
  rt.store.settleTransfer(transferId, 'accepted');
  rt.store.endSession(session.id, nowSeconds(), 'transfer');
  rt.sessions.refreshServiceCounts(transfer.fromUid);
  transferAnswer(rt, transfer.fromUid, { recStatus: '1', ...answer });
  rt.sessions.open(agent, transfer.playerUid, { transferredFrom: transfer.fromUid });
}

// SAssignServiceGetUser: a supervisor points a waiting player to a connected colleague.
function assign(rt, socket, p, agent) {
  if (!hasRight(agent.row, 'tools@assignPlayer') || !featureOn(rt, agent, FEATURE_OVERVIEW)) return;
  const playerUid = text(p, 'playerUid', { max: 200 });
  const toUid = text(p, 'wantServiceUid', { max: 64 });
  if (!playerUid || !toUid || !isPlayerUid(playerUid)) return;
  const target = rt.presence.agent(toUid);
  const waiting = rt.queue.get(playerUid);
  if (!target || target.companyId !== agent.companyId || !waiting || waiting.companyId !== agent.companyId) return;
  rt.distribution.addOffer(toUid, playerUid);
  target.socket.emit('CAssignGetPlayer', JSON.stringify({ commandNickName: agent.row.nickName, playerUid }));
}

// SGetServiceManage: the whole picture of the company for agents with the overview right.
function overview(rt, socket, p, agent) {
  if (!hasRight(agent.row, RIGHT_OVERVIEW) || !featureOn(rt, agent, FEATURE_OVERVIEW)) return;
  const players = new Map();
  const playerRow = (uid) => {
    if (!players.has(uid)) players.set(uid, rt.directory.player(uid) || {});
    return players.get(uid);
  };
  const waitUserList = rt.queue.ofCompany(agent.companyId).map((e) => ({
    uid: e.uid, productCode: e.productCode, userRoleName: playerRow(e.uid).userRoleName || '',
    userOnline: rt.presence.player(e.uid) !== null, time: e.time, postMessage: e.postMessage || '',
  }));
  const open = rt.store.openSessionsOfCompany(agent.companyId);
  const serviceList = rt.presence.companyAgents(agent.companyId).map((a) => {
    const counts = rt.sessions.refreshServiceCounts(a.uid);
    return {
      uid: a.uid, nickName: a.row.nickName, avatarUrl: rt.pictureUrl(a.row.avatarUrl), userStatus: a.status,
      avgScore: counts.avgScore, todayService: counts.todayService, allService: counts.allService,
      playerList: open.filter((s) => s.agentUid === a.uid).map((s) => ({
        uid: s.playerUid, productCode: s.productCode, userRoleName: playerRow(s.playerUid).userRoleName || '',
        userOnline: rt.presence.player(s.playerUid) !== null, recServiceTime: s.startTime,
      })),
    };
  });
  const groups = new Map();
  for (const e of waitUserList) groups.set(e.productCode, (groups.get(e.productCode) || 0) + 1);
  const productGroup = [...groups].map(([productCode, num]) => ({ productCode, num }));
  socket.emit('CGetServiceManage', JSON.stringify({ waitUserList, serviceList, productGroup }));
}

// SServiceBroadcast: a text to every connected player of the chosen products of the company.
function broadcast(rt, socket, p, agent) {
  const list = text(p, 'productList', { max: 2000 });
  const content = text(p, 'content', { max: 2000 });
  if (!list || !content) return;
  const ids = new Set(list.split(',').map((s) => s.trim()).filter((s) => /^\d+$/.test(s)).map(Number));
  const codes = new Set(rt.directory.companyProducts(agent.companyId).filter((pr) => ids.has(pr.id)).map((pr) => pr.productCode));
  const sendTime = nowSeconds();
  for (const player of rt.presence.players.values()) {
    if (codes.has(player.productCode)) rt.send.toPlayer(player.uid, 'PBroadcast', { content, sendTime, nickName: agent.row.nickName });
  }
}

// The target of pending transfers left without a successor connection: each requester learns the
// colleague is gone rather than waiting for ever.
function targetGone(rt, agent) {
  for (const transfer of rt.store.pendingTransfersTo(agent.uid)) {
    if (!rt.store.settleTransfer(transfer.id, 'void')) continue;
    transferAnswer(rt, transfer.fromUid, { recStatus: '3', toServiceNickName: agent.row.nickName, playerUid: transfer.playerUid });
  }
}

module.exports = { targetGone, requestTransfer, answerTransfer, assign, overview, broadcast };
