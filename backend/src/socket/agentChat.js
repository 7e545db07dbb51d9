'use strict';
// Lines written by agents: to a player, to a colleague, to the group; recalls; group history.

const { text, integer, isMessageKey, MAX_TEXT } = require('./wire');
const { isPlayerUid } = require('../domain/playerUid');
const { toBase64 } = require('../domain/base64');
const { nowSeconds } = require('../domain/time');

// Members shared by SServiceMessage, SServiceToService and SServiceGroup. A line may carry a
// picture inline when its upload failed, so it may be as long as the socket lets it be.
function readLine(p, rt) {
  const max = Math.max(MAX_TEXT, Math.ceil((rt.ctx.settings.maxUploadBytes || 0) * 1.4) + 65536);
  const message = text(p, 'message', { max });
  const toUid = text(p, 'toUid', { max: 200 });
  const md5Key = p ? p.md5Key : undefined;
  if (message === undefined || toUid === undefined || !isMessageKey(md5Key)) return null;
  const showType = integer(p, 'showType', { min: 1, max: 5 }) || 1;
  const sendTime = integer(p, 'sendTime', { min: 0, max: 2 ** 40 }) || nowSeconds();
  return { message, toUid, md5Key, showType, sendTime };
}

function receipt(socket, line, status, playerUid) {
  socket.emit('CServiceMessageRec', JSON.stringify({ messageKey: line.md5Key, recTime: nowSeconds(), status, playerUid }));
}

// SServiceMessage: only to a player this agent serves now. The same key sent again (a client that
// repeats after a reconnection) is answered without storing the line twice.
function toPlayer(rt, socket, p, agent) {
  const line = readLine(p, rt);
  if (!line || !isPlayerUid(line.toUid)) return;
  const stored = rt.store.messageByKey(agent.uid, line.md5Key);
  if (stored && stored.playerUid === line.toUid) {
    receipt(socket, line, stored.deliveredToPlayer || rt.presence.player(line.toUid) ? 'online' : 'offline', line.toUid);
    return;
  }
  const session = rt.store.openSessionOfPlayer(line.toUid);
  if (!session || session.agentUid !== agent.uid) {
    receipt(socket, line, 'playerEnd', line.toUid);
    return;
  }
  const { online } = rt.lines.toPlayer(session, { sendUid: agent.uid, ...line, showType: 1 });
  receipt(socket, line, online ? 'online' : 'offline', line.toUid);
}

// SServiceToService: to a colleague of the same company, kept until the colleague connects.
function toColleague(rt, socket, p, agent) {
  const line = readLine(p, rt);
  if (!line || line.toUid === agent.uid) return;
  const colleague = rt.directory.agent(line.toUid);
  if (!colleague || colleague.companyId !== agent.companyId) return;
  if (rt.store.messageByKey(agent.uid, line.md5Key)) {
    receipt(socket, line, rt.presence.agent(line.toUid) ? 'online' : 'offline', line.toUid);
    return;
  }
  const id = rt.store.insertMessage({
    kind: 'colleague', companyId: agent.companyId, sendUid: agent.uid, toUid: line.toUid,
    showType: 1, message: line.message, sendTime: line.sendTime, md5Key: line.md5Key,
  });
  const delivered = rt.send.toAgent(line.toUid, 'CServiceGetServiceMessage', JSON.stringify({
    sendUid: agent.uid, sendNickName: agent.row.nickName, sendUsername: agent.row.username,
    sendAvatarUrl: rt.pictureUrl(agent.row.avatarUrl), showType: 1, message: line.message, sendTime: line.sendTime, productCode: '',
  }));
  if (delivered) rt.store.markDeliveredToAgent(id);
  receipt(socket, line, delivered ? 'online' : 'offline', line.toUid);
}

// SServiceGroup: to every other connected agent of the company; the history keeps it for the rest.
function toGroup(rt, socket, p, agent) {
  const line = readLine(p, rt);
  if (!line || line.toUid !== 'system') return;
  if (!rt.store.messageByKey(agent.uid, line.md5Key)) {
    rt.store.insertMessage({
      kind: 'group', companyId: agent.companyId, sendUid: agent.uid, toUid: 'system',
      showType: 1, message: line.message, sendTime: line.sendTime, md5Key: line.md5Key, deliveredToAgent: 1,
    });
    const payload = JSON.stringify({
      uid: agent.uid, nickName: agent.row.nickName, avatarUrl: rt.pictureUrl(agent.row.avatarUrl),
      showType: 1, message: line.message, sendTime: line.sendTime,
    });
    for (const a of rt.presence.companyAgents(agent.companyId)) if (a.uid !== agent.uid) a.socket.emit('CServiceGroup', payload);
  }
  receipt(socket, line, 'online', 'system');
}

// SServiceCallbackMessage: an agent recalls a line of its own to a player.
function recall(rt, socket, p, agent) {
  const messageKey = p ? p.messageKey : undefined;
  const playerUid = text(p, 'playerUid', { max: 200 });
  if (!isMessageKey(messageKey) || playerUid === undefined) return;
  const stored = rt.store.messageByKey(agent.uid, messageKey);
  const ok = Boolean(stored && stored.playerUid === playerUid && rt.store.recall(stored.id, nowSeconds()));
  if (ok) rt.send.toPlayer(playerUid, 'PRecall', { md5Key: messageKey, id: stored.id });
  socket.emit('CCallbackMessageStatus', JSON.stringify({ status: ok, playerUid, messageKey }));
}

// SLoadGroupMessage: one page of the company's group chat, newest page first.
function groupHistory(rt, socket, p, agent) {
  const page = integer(p, 'page', { min: 1, max: 100000 });
  if (page === undefined) return;
  const list = rt.store.groupPage(agent.companyId, page).map((m) => {
    const sender = rt.directory.agent(m.sendUid) || {};
    return {
      content: toBase64(m.message), showType: m.showType, sendUid: m.sendUid,
      sendNickName: sender.nickName || '', avatarUrl: rt.pictureUrl(sender.avatarUrl), sendTime: m.sendTime,
    };
  });
  socket.emit('CRecGroupMessageList', JSON.stringify({ page, list }));
}

module.exports = { toPlayer, toColleague, toGroup, recall, groupHistory };
