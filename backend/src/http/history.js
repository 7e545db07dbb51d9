'use strict';
// Conversation history for the chat page and the message history window. Messages are written by the
// socket half (messages table); here they are only read, always within the agent's own company and,
// for colleague chats, only the agent's own conversations.
const { ok, fail } = require('./respond');
const { requireText, optionalText, optionalInt, requireInt } = require('./router');
const { requirePlayerOfCompany, likeContains } = require('./common');
const { nowSeconds: now, timeText } = require('../domain/time');
const { isPlayerUid } = require('../domain/playerUid');
const { absoluteUrl } = require('../domain/pictureUrl');

// The chat page offers older history only after a first page of exactly 10 (or 50) entries.
const CHAT_PAGE = 10;
const LOG_ROWS = 20;
const RANGE_DAYS = { 0: 0, 1: 30, 2: 90, 3: 7 };

// WHERE clause and parameters selecting one conversation as the agent sees it.
function conversationScope(db, agent, contactUid) {
  if (contactUid === 'system') {
    return { where: "kind = 'group' AND companyId = ?", params: [agent.companyId] };
  }
  if (isPlayerUid(contactUid)) {
    requirePlayerOfCompany(db, agent, contactUid);
    return { where: "kind = 'player' AND playerUid = ?", params: [contactUid] };
  }
  const colleague = db.prepare('SELECT uid FROM agents WHERE uid = ? AND companyId = ?').get(contactUid, agent.companyId);
  if (!colleague) return null;
  return {
    where: "kind = 'colleague' AND ((sendUid = ? AND toUid = ?) OR (sendUid = ? AND toUid = ?))",
    params: [agent.uid, contactUid, contactUid, agent.uid],
  };
}

function senderNames(db, companyId) {
  const names = new Map();
  for (const a of db.prepare('SELECT uid, nickName FROM agents WHERE companyId = ?').all(companyId)) names.set(a.uid, a.nickName);
  return names;
}

function agentAvatars(db, baseUrl, companyId) {
  const avatars = new Map();
  for (const a of db.prepare('SELECT uid, avatarUrl FROM agents WHERE companyId = ?').all(companyId)) {
    avatars.set(a.uid, absoluteUrl(baseUrl, a.avatarUrl));
  }
  return avatars;
}

function register(router) {
  const db = router.ctx.db;

  // A page of a player's history, newest last; lastId pages backwards from the oldest entry shown.
  router.api('api/loadMorePlayerChat', { agent: true }, ({ agent, form }) => {
    const playerUid = requireText(form, 'playerUid', { max: 300 });
    requirePlayerOfCompany(db, agent, playerUid);
    const lastId = optionalInt(form, 'lastId', 0, { min: 0 });
    const rows = db.prepare(`SELECT * FROM messages WHERE kind = 'player' AND playerUid = ? AND (? = 0 OR id < ?)
                             ORDER BY id DESC LIMIT ?`).all(playerUid, lastId, lastId, CHAT_PAGE);
    const avatars = agentAvatars(db, router.ctx.baseUrl, agent.companyId);
    const list = rows.reverse().map((m) => {
      const entry = { id: m.id, showType: m.showType, sendUid: m.sendUid, message: m.message,
        time: m.sendTime, backTime: m.backTime, messageKey: m.md5Key };
      // An agent's line names its writer's head picture (the agent before a transfer is another).
      if (m.sendUid !== playerUid && avatars.has(m.sendUid)) entry.sendAvatarUrl = avatars.get(m.sendUid);
      return entry;
    });
    return ok({ list, playerUid });
  });

  // Pages counted from the newest (page 1); entries of a page oldest first.
  router.api('api/getChatLog', { agent: true }, ({ agent, form }) => {
    const contact = requireText(form, 'messageUid', { max: 300 });
    const page = optionalInt(form, 'page', 1, { min: 1, max: 1000000 });
    const range = optionalInt(form, 'date', 0, { min: 0, max: 3 });
    const searchKey = optionalText(form, 'searchKey', '', 200).trim();
    const scope = conversationScope(db, agent, contact);
    if (!scope) return fail('无法查看此会话');
    let where = scope.where;
    const params = [...scope.params];
    if (RANGE_DAYS[range]) {
      where += ' AND sendTime >= ?';
      params.push(now() - RANGE_DAYS[range] * 86400);
    }
    if (searchKey !== '') {
      // The text the agent reads, not the stored HTML: "img" must not find every picture.
      where += " AND plainText LIKE ? ESCAPE '\\'";
      params.push(likeContains(searchKey));
    }
    const total = db.prepare(`SELECT COUNT(*) AS n FROM messages WHERE ${where}`).get(...params).n;
    const rows = db.prepare(`SELECT * FROM messages WHERE ${where} ORDER BY id DESC LIMIT ? OFFSET ?`)
      .all(...params, LOG_ROWS, (page - 1) * LOG_ROWS).reverse();
    const names = senderNames(db, agent.companyId);
    const player = isPlayerUid(contact) ? db.prepare('SELECT userRoleName FROM players WHERE uid = ?').get(contact) : null;
    const list = rows.map((m) => {
      let sendNickName = names.get(m.sendUid);
      if (sendNickName === undefined) sendNickName = m.sendUid === contact && player ? player.userRoleName : m.sendUid;
      return { id: m.id, sendUid: m.sendUid, sendNickName, message: m.message, time: timeText(m.sendTime),
        backTime: m.backTime, showType: m.showType };
    });
    return ok({ uid: contact, list, maxPage: Math.ceil(total / LOG_ROWS), rows: LOG_ROWS, page });
  });

  // type 1: players by role name, account or uid; type 2: players whose conversation mentions keyword.
  router.api('api/searchPlayer', { agent: true }, ({ agent, form }) => {
    const keyword = requireText(form, 'keyword', { max: 100 }).trim();
    const type = form.type === '2' ? 2 : 1;
    const pattern = likeContains(keyword);
    const rows = type === 1
      ? db.prepare(`SELECT p.uid, p.userRoleName FROM players p JOIN products r ON r.productCode = p.productCode
                    WHERE r.companyId = ? AND (p.userRoleName LIKE ? ESCAPE '\\' OR p.account LIKE ? ESCAPE '\\' OR p.uid LIKE ? ESCAPE '\\')
                    ORDER BY p.userRoleName LIMIT 50`).all(agent.companyId, pattern, pattern, pattern)
      : db.prepare(`SELECT DISTINCT m.playerUid AS uid, COALESCE(p.userRoleName, m.playerUid) AS userRoleName
                    FROM messages m LEFT JOIN players p ON p.uid = m.playerUid
                    WHERE m.kind = 'player' AND m.companyId = ? AND m.plainText LIKE ? ESCAPE '\\'
                    ORDER BY m.id DESC LIMIT 50`).all(agent.companyId, pattern);
    return ok(rows.map((r) => ({ uid: r.uid, userRoleName: r.userRoleName })));
  });

  // The page (counted from the newest, `maxPage` rows a page) that holds message `id`.
  router.api('api/getOffset', { agent: true }, ({ agent, form }) => {
    const contact = requireText(form, 'messageUid', { max: 300 });
    const id = requireInt(form, 'id', { min: 1 });
    const rows = optionalInt(form, 'maxPage', LOG_ROWS, { min: 1, max: 1000 });
    const scope = conversationScope(db, agent, contact);
    if (!scope) return fail('无法查看此会话');
    const hit = db.prepare(`SELECT id FROM messages WHERE ${scope.where} AND id = ?`).get(...scope.params, id);
    if (!hit) return fail('没有找到这条消息');
    const newer = db.prepare(`SELECT COUNT(*) AS n FROM messages WHERE ${scope.where} AND id >= ?`).get(...scope.params, id).n;
    return ok({ page: Math.max(1, Math.ceil(newer / rows)) });
  });
}

module.exports = { register };
