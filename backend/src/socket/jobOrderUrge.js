'use strict';
// ctx.bus 'jobOrderUrge' {agentUid, jobOrderId?, playerUid?, message?}: someone urged a job order
// the agent handles. The agent sees a notice in the player's pane when it serves the player now,
// otherwise in its group pane.

const { escapeHtml } = require('./wire');
const { nowSeconds } = require('../domain/time');

function onJobOrderUrge(rt, event) {
  if (!event || typeof event.agentUid !== 'string') return;
  const agent = rt.presence.agent(event.agentUid);
  if (!agent) return;
  const id = event.jobOrderId !== undefined ? String(event.jobOrderId) : '';
  const text = escapeHtml(typeof event.message === 'string' && event.message
    ? event.message
    : `工单${id ? `(编号${id})` : ''}被催办,请尽快处理`);
  const sendTime = nowSeconds();
  const playerUid = typeof event.playerUid === 'string' ? event.playerUid : '';
  const session = playerUid ? rt.store.openSessionOfPlayer(playerUid) : null;
  if (session && session.agentUid === agent.uid) {
    agent.socket.emit('CServiceGetPlayerMessage', JSON.stringify({
      uid: playerUid, showType: 2, message: text, productCode: session.productCode, sendTime,
    }));
    return;
  }
  agent.socket.emit('CServiceGroup', JSON.stringify({
    uid: 'system', nickName: '系统通知', avatarUrl: '', showType: 2, message: text, sendTime,
  }));
}

module.exports = { onJobOrderUrge };
