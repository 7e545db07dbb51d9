'use strict';
// The player side ("/player" namespace): a player joins as one player uid, proven by its key (handed
// out at the first join of a new player, or when the store got the player), and from then on acts
// only as that player.

const { text, integer, escapeHtml } = require('./wire');
const { parsePlayerUid, playerUidOf } = require('../domain/playerUid');
const { nowSeconds } = require('../domain/time');
const { STATUS_ONLINE } = require('./presence');
const { newPlayerKey, playerKeyHash, playerKeyMatches } = require('../domain/playerKey');
const { createLogger } = require('../logger');

const log = createLogger('socket.players');

const MAX_LINE = 5000;

function addressOf(socket) {
  return socket.handshake.address || '';
}

function refuse(socket, message, uid = '') {
  log.info('join refused', { uid, reason: message, address: addressOf(socket) });
  socket.emit('PJoinResult', { result: false, message });
}

// PJoin {productCode, channelCode, playerId, playerKey?, roleName, roleServer, channelName,
// deviceId, deviceName, deviceOs, avatarUrl}
function join(rt, socket, p) {
  if (rt.presence.playerOfSocket(socket)) return refuse(socket, 'already joined');
  const productCode = text(p, 'productCode', { max: 64 });
  const channelCode = text(p, 'channelCode', { max: 64 });
  const playerId = text(p, 'playerId', { max: 64 });
  const uid = playerUidOf({ productCode, channelCode, playerId });
  if (!productCode || !channelCode || !playerId || !parsePlayerUid(uid)) return refuse(socket, 'bad player identity');
  const product = rt.directory.productByCode(productCode);
  if (!product) return refuse(socket, 'unknown product');

  // Every check comes before the first write: a refused join leaves the player as it was stored.
  let playerKey = text(p, 'playerKey', { max: 128, allowEmpty: true });
  const storedHash = rt.store.playerKeyHash(uid);
  if (storedHash) {
    if (!playerKeyMatches(playerKey, storedHash)) return refuse(socket, 'wrong player key', uid);
  } else if (rt.store.isKnownPlayer(uid)) {
    // Known to the store but without a key: whoever names it first must not become it.
    return refuse(socket, 'player key required', uid);
  } else {
    // Anyone may become a new player, and each one is stored and queued: within limits per address
    // and per product, so a script cannot fill the store and bury the real players' queue.
    const limits = rt.ctx.settings.playerLimits;
    if (rt.newPlayerJoins.count(addressOf(socket)) >= limits.newPlayersPerAddressPerMinute) {
      return refuse(socket, 'too many new players', uid);
    }
    if (rt.queue.unknownWaiting(productCode) >= limits.unknownWaitingPerProduct) return refuse(socket, 'queue full', uid);
  }
  const field = (name, max = 100) => text(p, name, { max, allowEmpty: true }) || '';
  const details = {
    uid, productCode, channelCode, userId: playerId, channelName: field('channelName'),
    userRoleName: field('roleName'), roleServer: field('roleServer'), avatarUrl: field('avatarUrl', 500),
    deviceId: field('deviceId'), deviceName: field('deviceName'), deviceOs: field('deviceOs'), now: nowSeconds(),
  };
  if (storedHash) {
    rt.directory.upsertPlayer(details);
  } else {
    rt.newPlayerJoins.add(addressOf(socket));
    playerKey = newPlayerKey();
    rt.store.createPlayer(() => {
      rt.store.insertPlayerKey(uid, playerKeyHash(playerKey), details.now);
      rt.directory.upsertPlayer(details);
    });
  }

  const previous = rt.presence.player(uid);
  if (previous) {
    previous.socket.data.playerUid = undefined;
    previous.socket.emit('PReplaced', {});
    previous.socket.disconnect(true);
  }
  rt.presence.players.set(uid, { uid, socket, companyId: product.companyId, productCode, productName: product.productName });
  socket.data.playerUid = uid;

  const session = rt.store.openSessionOfPlayer(uid);
  const agent = session ? rt.directory.agent(session.agentUid) : null;
  socket.emit('PJoinResult', {
    result: true, uid, playerKey, productName: product.productName,
    serving: agent ? { nickName: agent.nickName, avatarUrl: rt.pictureUrl(agent.avatarUrl) } : null,
  });
  socket.emit('PHistory', { list: rt.store.playerHistory(uid) });
  if (session) {
    rt.send.toAgent(session.agentUid, 'CServiceUserOnline', JSON.stringify({ onlineUid: uid }));
    resendUndelivered(rt, uid);
  } else {
    enqueue(rt, uid, product);
  }
}

function resendUndelivered(rt, uid) {
  for (const m of rt.store.undeliveredToPlayer(uid)) {
    const agent = rt.directory.agent(m.sendUid) || {};
    rt.send.toPlayer(uid, 'PAgentMessage', {
      id: m.id, md5Key: m.md5Key, message: m.message, sendTime: m.sendTime, showType: m.showType,
      sendUid: m.sendUid, nickName: agent.nickName || '', avatarUrl: rt.pictureUrl(agent.avatarUrl),
    }, () => rt.store.markDeliveredToPlayer(m.id));
  }
}

function enqueue(rt, uid, product) {
  const player = rt.directory.player(uid) || {};
  const firstLine = rt.store.waitingLines(uid)[0];
  rt.queue.add({
    uid, companyId: product.companyId, productId: product.id, productCode: product.productCode,
    userRoleName: player.userRoleName || '', time: nowSeconds(), postMessage: firstLine ? firstLine.message : '',
    // No agent has served the player yet: such players are the ones a flood would be made of.
    unknown: !rt.store.lastSessionOfPlayer(uid),
  });
  rt.send.toOverview(product.companyId, 'CServiceUserOnWait', {
    status: 1, uid, productCode: product.productCode, userRoleName: player.userRoleName || '', userOnline: true,
  });
  rt.distribution.sendWaitCounts(product.companyId);
  rt.distribution.sendQueuePositions(product.companyId);
  if (!offerToLastAgent(rt, uid, product)) rt.distribution.distribute(product.companyId);
}

// A returning player goes back to the agent who served it last when that agent can take it now.
function offerToLastAgent(rt, uid, product) {
  const last = rt.store.lastSessionOfPlayer(uid);
  const agent = last ? rt.presence.agent(last.agentUid) : null;
  if (!agent || agent.status !== STATUS_ONLINE || rt.distribution.capacityOf(agent) <= 0 || !rt.distribution.servesProduct(agent, product.id)) return false;
  rt.distribution.addOffer(agent.uid, uid);
  agent.socket.emit('CServiceGetWhichUser', JSON.stringify({ uid }));
  return true;
}

function leaveQueue(rt, uid, online) {
  const entry = rt.queue.remove(uid);
  if (!entry) return;
  rt.send.toOverview(entry.companyId, 'CServiceUserOnWait', {
    status: 0, uid, productCode: entry.productCode, userRoleName: entry.userRoleName, userOnline: online,
  });
  rt.distribution.sendWaitCounts(entry.companyId);
  rt.distribution.sendQueuePositions(entry.companyId);
}

// A line of the player. Without a session the player asks for service again.
function postLine(rt, me, html, showType, ack) {
  const session = rt.store.openSessionOfPlayer(me.uid);
  if (!session && !rt.queue.get(me.uid)) {
    const product = rt.directory.productByCode(me.productCode);
    const { id } = rt.lines.fromPlayer(me.uid, { message: html, showType });
    enqueue(rt, me.uid, product);
    return reply(ack, { result: true, id, status: 'waiting' });
  }
  const { id } = rt.lines.fromPlayer(me.uid, { message: html, showType });
  if (!session) {
    const entry = rt.queue.get(me.uid);
    if (entry && !entry.postMessage) entry.postMessage = html;
    return reply(ack, { result: true, id, status: 'waiting' });
  }
  const status = rt.presence.agent(session.agentUid) ? 'delivered' : 'stored';
  return reply(ack, { result: true, id, status });
}

function reply(ack, value) {
  if (typeof ack === 'function') ack(value);
}

// PMessage {text}: plain text; stored escaped so it is never taken for markup.
function message(rt, socket, p, me, ack) {
  const line = text(p, 'text', { max: MAX_LINE });
  if (line === undefined || line.trim() === '') return reply(ack, { result: false });
  postLine(rt, me, escapeHtml(line).replace(/\r?\n/g, '<br>'), 1, ack);
}

const IMAGE_TYPES = [
  { ext: 'png', test: (b) => b.length > 8 && b.readUInt32BE(0) === 0x89504e47 },
  { ext: 'jpg', test: (b) => b.length > 3 && b[0] === 0xff && b[1] === 0xd8 && b[2] === 0xff },
  { ext: 'gif', test: (b) => b.length > 6 && b.toString('latin1', 0, 4) === 'GIF8' },
  { ext: 'webp', test: (b) => b.length > 12 && b.toString('latin1', 0, 4) === 'RIFF' && b.toString('latin1', 8, 12) === 'WEBP' },
];

// PPicture {data: Base64 of the picture file}: kept by the file host, sent on as a picture line.
function picture(rt, socket, p, me, ack) {
  const data = text(p, 'data', { max: Math.ceil((rt.ctx.settings.maxUploadBytes || 5242880) * 4 / 3) + 4 });
  if (!data || !/^[A-Za-z0-9+/]+={0,2}$/.test(data)) return reply(ack, { result: false, message: 'bad picture' });
  const bytes = Buffer.from(data, 'base64');
  const type = IMAGE_TYPES.find((t) => t.test(bytes));
  if (!type || bytes.length > (rt.ctx.settings.maxUploadBytes || 5242880)) return reply(ack, { result: false, message: 'bad picture' });
  let imageKey;
  try {
    imageKey = rt.ctx.files.saveUpload(bytes, `player.${type.ext}`, { uploaderUid: me.uid, companyId: me.companyId });
  } catch (err) {
    // Past an upload limit: the player is told, anything else is a fault.
    if (err && err.expose) return reply(ack, { result: false, message: err.message });
    throw err;
  }
  const url = rt.ctx.files.urlFor(imageKey);
  postLine(rt, me, `<img class="userImage openImage" style="max-width:100%;" src="${escapeHtml(url)}">`, 1, ack);
}

// PRate {score 1..5}: answers the last rating request.
function rate(rt, socket, p, me, ack) {
  const score = integer(p, 'score', { min: 1, max: 5 });
  const sessionId = rt.ratingRequested.get(me.uid);
  const session = sessionId ? rt.store.sessionById(sessionId) : null;
  if (score === undefined || !session) return reply(ack, { result: false });
  rt.ratingRequested.delete(me.uid);
  rt.store.setScore(session.id, score);
  rt.sessions.refreshServiceCounts(session.agentUid);
  const sendTime = nowSeconds();
  const id = rt.store.insertMessage({
    kind: 'player', companyId: session.companyId, sessionId: session.id, playerUid: me.uid,
    sendUid: me.uid, toUid: session.agentUid, showType: 3, message: String(score), sendTime,
  });
  rt.lines.forwardToAgent(session.agentUid, { id, playerUid: me.uid, showType: 3, message: String(score), sendTime, productCode: me.productCode });
  reply(ack, { result: true, id });
}

// PFormAnswer {formId, values: {field: text}}: answers a form the agent sent.
function formAnswer(rt, socket, p, me, ack) {
  const formId = integer(p, 'formId', { min: 1 });
  const forms = rt.pendingForms.get(me.uid);
  const values = p && p.values && typeof p.values === 'object' && !Array.isArray(p.values) ? p.values : null;
  if (formId === undefined || !forms || !forms.has(formId) || !values) return reply(ack, { result: false });
  const rows = Object.entries(values).slice(0, 50)
    .filter(([k, v]) => k.length <= 100 && (typeof v === 'string' || typeof v === 'number'))
    .map(([k, v]) => `<tr><td>${escapeHtml(k)}</td><td>${escapeHtml(String(v).slice(0, 2000))}</td></tr>`);
  const html = `<div class="formAnswer"><div>${escapeHtml(forms.get(formId))}</div><table>${rows.join('')}</table></div>`;
  forms.delete(formId);
  postLine(rt, me, html, 5, ack);
}

// PEnd: the player ends the conversation (or stops waiting).
function end(rt, socket, p, me, ack) {
  leaveQueue(rt, me.uid, true);
  const session = rt.store.openSessionOfPlayer(me.uid);
  if (session && rt.sessions.close(session, 'player')) {
    rt.send.toAgent(session.agentUid, 'CPlayerEndSession', { playerUid: me.uid });
  }
  reply(ack, { result: true });
}

function disconnected(rt, socket) {
  const me = rt.presence.playerOfSocket(socket);
  if (!me) return;
  rt.presence.players.delete(me.uid);
  leaveQueue(rt, me.uid, false);
  const session = rt.store.openSessionOfPlayer(me.uid);
  if (session) rt.send.toAgent(session.agentUid, 'CServiceUserOffine', JSON.stringify({ offlineUid: me.uid }));
}

module.exports = { refuse, join, message, picture, rate, formAnswer, end, disconnected };
