'use strict';
// An agent taking, confirming, restoring and ending player sessions; tags, forms, rating requests
// and job-order urges inside a session.

const { text, integer } = require('./wire');
const { isPlayerUid } = require('../domain/playerUid');
const { hasRight } = require('../domain/rights');
const { md5Hex } = require('../domain/digest');
const { toBase64 } = require('../domain/base64');
const { nowSeconds } = require('../domain/time');
const { STATUS_ONLINE } = require('./presence');
const { cancelCatchUp } = require('./catchUp');

const RIGHT_TAKE = 'tools@clickGetPlayer';

function playerOfCompany(rt, playerUid, companyId) {
  const player = isPlayerUid(playerUid) ? rt.directory.player(playerUid) : null;
  const product = player ? rt.directory.productByCode(player.productCode) : null;
  return product && product.companyId === companyId ? { player, product } : null;
}

// SServiceGetUser. The next waiting player ("") is given within the agent's automatic places while
// online, or at any time with the take right; a named player needs the take right or an offer made
// to this agent (assignment, CServiceGetWhichUser).
function getUser(rt, socket, p, agent) {
  const wanted = text(p, 'playerUid', { max: 200, allowEmpty: true });
  if (wanted === undefined) return;
  const mayTake = hasRight(agent.row, RIGHT_TAKE);
  if (wanted === '') {
    if (!mayTake && (agent.status !== STATUS_ONLINE || rt.distribution.capacityOf(agent) <= 0)) return;
    const next = rt.queue.matching(agent.companyId, rt.distribution.productFilter(agent))[0];
    if (!next) {
      socket.emit('CServiceNoMatchWaitPlayer', '');
      return;
    }
    rt.sessions.open(agent, next.uid);
    return;
  }
  const offered = rt.distribution.takeOffer(agent.uid, wanted);
  if (!mayTake && !offered) return;
  if (!playerOfCompany(rt, wanted, agent.companyId)) {
    socket.emit('CServiceNoMatchWaitPlayer', wanted);
    return;
  }
  const session = rt.store.openSessionOfPlayer(wanted);
  if (session && session.agentUid !== agent.uid) {
    socket.emit('CServiceNoMatchWaitPlayer', wanted);
    return;
  }
  if (session) {
    socket.emit('CServiceGetUser', rt.sessions.sessionData(agent.uid, wanted, { needSelect: true, messageNum: 0 }));
    return;
  }
  rt.sessions.open(agent, wanted);
}

// SServiceGetUserConfirm: the session's pane is ready; lines the player wrote meanwhile follow.
function getUserConfirm(rt, socket, p, agent) {
  const playerUid = text(p, 'playerUid', { max: 200 });
  const session = playerUid && rt.store.openSessionOfPlayer(playerUid);
  if (!session || session.agentUid !== agent.uid) return;
  const player = rt.directory.player(playerUid) || {};
  for (const m of rt.store.undeliveredForSession(session.id)) {
    rt.lines.forwardToAgent(agent.uid, { id: m.id, playerUid, showType: m.showType, message: m.message, sendTime: m.sendTime, productCode: player.productCode });
  }
}

// SServiceEndPlayer: the agent ends its own session with the player.
function endPlayer(rt, socket, p, agent) {
  const playerUid = text(p, 'toUid', { max: 200 });
  const session = playerUid && rt.store.openSessionOfPlayer(playerUid);
  if (!session || session.agentUid !== agent.uid) return;
  rt.lines.noticeToPlayer(session, '客服已结束本次会话');
  rt.send.toPlayer(playerUid, 'PSessionEnd', { by: 'agent' });
  rt.sessions.close(session, 'agent');
}

// SServiceGetPlayerData: the session data of any player of the agent's company.
function getPlayerData(rt, socket, p, agent) {
  const playerUid = text(p, 'playerUid', { max: 200 });
  if (!playerUid || !playerOfCompany(rt, playerUid, agent.companyId)) return;
  socket.emit('CReturnPlayerData', rt.sessions.sessionData(agent.uid, playerUid));
}

// SRestartLastUnEndPlayer: the sessions still open for this agent, without selecting them.
function restartUnEnded(rt, socket, p, agent) {
  cancelCatchUp(agent);
  for (const session of rt.store.openSessionsOfAgent(agent.uid)) {
    rt.store.clearSignedOut(session.id);
    socket.emit('CServiceGetUser', rt.sessions.sessionData(agent.uid, session.playerUid, { needSelect: false }));
  }
}

function tag(rt, socket, p, agent, on) {
  const playerUid = text(p, 'playerUid', { max: 200 });
  if (!playerUid || !playerOfCompany(rt, playerUid, agent.companyId)) return;
  if (on) rt.store.tag(agent.uid, playerUid, nowSeconds());
  else rt.store.untag(agent.uid, playerUid);
  socket.emit('CReloadTagPlayer', '');
}

function servedSession(rt, agent, playerUid) {
  const session = playerUid ? rt.store.openSessionOfPlayer(playerUid) : null;
  return session && session.agentUid === agent.uid ? session : null;
}

// SServiceWantScore: ask the served player to rate this session.
function wantScore(rt, socket, p, agent) {
  const session = servedSession(rt, agent, text(p, 'playerUid', { max: 200 }));
  if (!session) return;
  rt.ratingRequested.set(session.playerUid, session.id);
  rt.lines.noticeToPlayer(session, '客服邀请您对本次服务进行评价');
  rt.send.toPlayer(session.playerUid, 'PRateRequest', { sessionId: session.id });
}

// SSendForm: one of the company's forms to the served player.
function sendForm(rt, socket, p, agent) {
  const session = servedSession(rt, agent, text(p, 'playerUid', { max: 200 }));
  const formId = integer(p, 'formId', { min: 1 });
  if (!session || formId === undefined) return;
  const form = rt.directory.form(formId, agent.companyId);
  if (!form) {
    socket.emit('CSendFormConfirm', JSON.stringify({ playerUid: session.playerUid, message: '表单不存在,未发送' }));
    return;
  }
  if (!rt.pendingForms.has(session.playerUid)) rt.pendingForms.set(session.playerUid, new Map());
  rt.pendingForms.get(session.playerUid).set(form.id, form.formName);
  rt.lines.toPlayer(session, { sendUid: agent.uid, message: form.html || form.formName, showType: 4 });
  rt.send.toPlayer(session.playerUid, 'PForm', { formId: form.id, formName: form.formName, html: form.html || '' });
  const message = rt.presence.player(session.playerUid) ? `已向玩家发送表单[${form.formName}]` : `玩家不在线,表单[${form.formName}]将在玩家上线后送达`;
  socket.emit('CSendFormConfirm', JSON.stringify({ playerUid: session.playerUid, message }));
}

// SServiceReminderOrder: the agent urges a job order of the player and tells the player so.
function reminderOrder(rt, socket, p, agent) {
  const playerUid = text(p, 'playerUid', { max: 200 });
  const ggid = integer(p, 'ggid', { min: 1 });
  if (!playerUid || ggid === undefined) return;
  const job = rt.directory.jobOrder(ggid, playerUid, agent.companyId);
  const session = servedSession(rt, agent, playerUid);
  if (!job || !session) return;
  const say = `您的工单(编号${ggid})已催促加急处理,请耐心等待`;
  const sendTime = nowSeconds();
  const md5Key = md5Hex(`${sendTime}${playerUid}${toBase64(say)}`);
  rt.lines.toPlayer(session, { sendUid: agent.uid, message: say, sendTime, md5Key });
  socket.emit('CServiceReminderOrderRec', JSON.stringify({ playerUid, say, sendTime, md5Key }));
}

module.exports = {
  getUser, getUserConfirm, endPlayer, getPlayerData, restartUnEnded, tag, wantScore, sendForm, reminderOrder,
};
