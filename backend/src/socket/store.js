'use strict';
// Persistence of the real-time side (schema/20-realtime.sql). Every statement is prepared once and
// takes bound parameters only.

const HISTORY_LENGTH = 20;
const GROUP_PAGE_SIZE = 20;

function createStore(db) {
  const q = {
    openSessionOfPlayer: db.prepare('SELECT * FROM sessions WHERE playerUid = ? AND endTime = 0 ORDER BY id DESC LIMIT 1'),
    sessionById: db.prepare('SELECT * FROM sessions WHERE id = ?'),
    lastSessionOfPlayer: db.prepare('SELECT * FROM sessions WHERE playerUid = ? ORDER BY id DESC LIMIT 1'),
    openSessionsOfAgent: db.prepare('SELECT * FROM sessions WHERE agentUid = ? AND endTime = 0 ORDER BY id'),
    openSessionsOfCompany: db.prepare('SELECT * FROM sessions WHERE companyId = ? AND endTime = 0 ORDER BY id'),
    insertSession: db.prepare(`INSERT INTO sessions (playerUid, agentUid, companyId, productCode, startTime, transferredFrom)
      VALUES (?, ?, ?, ?, ?, ?)`),
    endSession: db.prepare('UPDATE sessions SET endTime = ?, endedBy = ? WHERE id = ? AND endTime = 0'),
    markSignedOut: db.prepare('UPDATE sessions SET signedOutOpen = 1 WHERE agentUid = ? AND endTime = 0'),
    clearSignedOut: db.prepare('UPDATE sessions SET signedOutOpen = 0 WHERE id = ?'),
    setScore: db.prepare('UPDATE sessions SET score = ? WHERE id = ?'),
    serviceCounts: db.prepare(`SELECT
        SUM(CASE WHEN endTime >= ? THEN 1 ELSE 0 END) AS today, COUNT(*) AS total,
        AVG(CASE WHEN score > 0 THEN score END) AS avgScore
      FROM sessions WHERE agentUid = ? AND endTime > 0`),

    insertMessage: db.prepare(`INSERT INTO messages (kind, companyId, sessionId, playerUid, sendUid, toUid, showType,
        message, sendTime, md5Key, deliveredToAgent, deliveredToPlayer)
      VALUES (@kind, @companyId, @sessionId, @playerUid, @sendUid, @toUid, @showType, @message, @sendTime, @md5Key,
        @deliveredToAgent, @deliveredToPlayer)`),
    messageByKey: db.prepare('SELECT * FROM messages WHERE sendUid = ? AND md5Key = ? ORDER BY id DESC LIMIT 1'),
    recall: db.prepare('UPDATE messages SET backTime = ? WHERE id = ? AND backTime = 0'),
    history: db.prepare(`SELECT id, showType, sendUid, message, sendTime AS time, backTime, md5Key AS messageKey
      FROM messages WHERE kind = 'player' AND playerUid = ?
        AND NOT (sendUid = playerUid AND deliveredToAgent = 0 AND sessionId = ?)
      ORDER BY id DESC LIMIT ?`),
    playerHistory: db.prepare(`SELECT id, showType, sendUid, message, sendTime, backTime, md5Key
      FROM messages WHERE kind = 'player' AND playerUid = ? ORDER BY id DESC LIMIT ?`),
    waitingLines: db.prepare(`SELECT * FROM messages WHERE kind = 'player' AND playerUid = ? AND sendUid = playerUid
      AND sessionId = 0 ORDER BY id`),
    attachWaitingLines: db.prepare(`UPDATE messages SET sessionId = ?, toUid = ? WHERE kind = 'player'
      AND playerUid = ? AND sendUid = playerUid AND sessionId = 0`),
    undeliveredForSession: db.prepare(`SELECT * FROM messages WHERE kind = 'player' AND sessionId = ?
      AND sendUid = playerUid AND deliveredToAgent = 0 ORDER BY id`),
    unreadForAgent: db.prepare(`SELECT COUNT(*) AS n FROM messages WHERE kind = 'player' AND sessionId = ?
      AND sendUid = playerUid AND readByAgent = 0`),
    markDeliveredToAgent: db.prepare('UPDATE messages SET deliveredToAgent = 1 WHERE id = ?'),
    markDeliveredToPlayer: db.prepare('UPDATE messages SET deliveredToPlayer = 1 WHERE id = ?'),
    undeliveredToPlayer: db.prepare(`SELECT * FROM messages WHERE kind = 'player' AND playerUid = ?
      AND sendUid <> playerUid AND deliveredToPlayer = 0 AND backTime = 0 ORDER BY id`),
    undeliveredColleague: db.prepare(`SELECT * FROM messages WHERE kind = 'colleague' AND toUid = ?
      AND deliveredToAgent = 0 ORDER BY id`),
    groupPage: db.prepare(`SELECT * FROM messages WHERE kind = 'group' AND companyId = ?
      ORDER BY id DESC LIMIT ? OFFSET ?`),

    tag: db.prepare('INSERT OR IGNORE INTO tags (agentUid, playerUid, time) VALUES (?, ?, ?)'),
    untag: db.prepare('DELETE FROM tags WHERE agentUid = ? AND playerUid = ?'),
    note: db.prepare('SELECT noteName FROM notes WHERE agentUid = ? AND playerUid = ?'),

    insertTransfer: db.prepare('INSERT INTO transfers (playerUid, fromUid, toUid, note, time) VALUES (?, ?, ?, ?, ?)'),
    transfer: db.prepare('SELECT * FROM transfers WHERE id = ?'),
    settleTransfer: db.prepare("UPDATE transfers SET status = ? WHERE id = ? AND status = 'pending'"),
    pendingTransfersTo: db.prepare("SELECT * FROM transfers WHERE toUid = ? AND status = 'pending' ORDER BY id"),

    playerKey: db.prepare('SELECT keyHash FROM player_keys WHERE playerUid = ?'),
    insertPlayerKey: db.prepare('INSERT INTO player_keys (playerUid, keyHash, time) VALUES (?, ?, ?)'),
    knownPlayer: db.prepare(`SELECT EXISTS (SELECT 1 FROM players WHERE uid = @uid)
      OR EXISTS (SELECT 1 FROM messages WHERE kind = 'player' AND playerUid = @uid)
      OR EXISTS (SELECT 1 FROM sessions WHERE playerUid = @uid) AS known`),
  };

  return {
    openSessionOfPlayer: (playerUid) => q.openSessionOfPlayer.get(playerUid) || null,
    sessionById: (id) => q.sessionById.get(id) || null,
    lastSessionOfPlayer: (playerUid) => q.lastSessionOfPlayer.get(playerUid) || null,
    openSessionsOfAgent: (agentUid) => q.openSessionsOfAgent.all(agentUid),
    openSessionsOfCompany: (companyId) => q.openSessionsOfCompany.all(companyId),
    startSession(playerUid, agentUid, companyId, productCode, now, transferredFrom = '') {
      const id = Number(q.insertSession.run(playerUid, agentUid, companyId, productCode, now, transferredFrom).lastInsertRowid);
      q.attachWaitingLines.run(id, agentUid, playerUid);
      return q.openSessionOfPlayer.get(playerUid);
    },
    endSession: (id, now, endedBy) => q.endSession.run(now, endedBy, id).changes === 1,
    markSignedOut: (agentUid) => q.markSignedOut.run(agentUid),
    clearSignedOut: (id) => q.clearSignedOut.run(id),
    setScore: (id, score) => q.setScore.run(score, id),
    serviceCounts: (agentUid, dayStart) => q.serviceCounts.get(dayStart, agentUid),

    insertMessage(row) {
      const full = {
        companyId: '', sessionId: 0, playerUid: '', toUid: '', showType: 1, md5Key: '',
        deliveredToAgent: 0, deliveredToPlayer: 0, ...row,
      };
      return Number(q.insertMessage.run(full).lastInsertRowid);
    },
    messageByKey: (sendUid, md5Key) => q.messageByKey.get(sendUid, md5Key) || null,
    recall: (id, now) => q.recall.run(now, id).changes === 1,
    // Latest lines of a player's conversation for the session data, oldest first. Lines of the
    // current session that have not reached the agent yet are left out: they follow as messages.
    history: (playerUid, sessionId) => q.history.all(playerUid, sessionId, HISTORY_LENGTH).reverse(),
    playerHistory: (playerUid) => q.playerHistory.all(playerUid, HISTORY_LENGTH).reverse(),
    waitingLines: (playerUid) => q.waitingLines.all(playerUid),
    undeliveredForSession: (sessionId) => q.undeliveredForSession.all(sessionId),
    unreadForAgent: (sessionId) => q.unreadForAgent.get(sessionId).n,
    markDeliveredToAgent: (id) => q.markDeliveredToAgent.run(id),
    markDeliveredToPlayer: (id) => q.markDeliveredToPlayer.run(id),
    undeliveredToPlayer: (playerUid) => q.undeliveredToPlayer.all(playerUid),
    undeliveredColleague: (agentUid) => q.undeliveredColleague.all(agentUid),
    // Page 1 is the newest; each page is returned oldest first.
    groupPage: (companyId, page) => q.groupPage.all(companyId, GROUP_PAGE_SIZE, (page - 1) * GROUP_PAGE_SIZE).reverse(),

    tag: (agentUid, playerUid, now) => q.tag.run(agentUid, playerUid, now),
    untag: (agentUid, playerUid) => q.untag.run(agentUid, playerUid),
    note: (agentUid, playerUid) => (q.note.get(agentUid, playerUid) || {}).noteName,

    insertTransfer: (playerUid, fromUid, toUid, note, now) =>
      Number(q.insertTransfer.run(playerUid, fromUid, toUid, note, now).lastInsertRowid),
    transfer: (id) => q.transfer.get(id) || null,
    settleTransfer: (id, status) => q.settleTransfer.run(status, id).changes === 1,
    pendingTransfersTo: (toUid) => q.pendingTransfersTo.all(toUid),

    playerKeyHash: (playerUid) => (q.playerKey.get(playerUid) || {}).keyHash,
    insertPlayerKey: (playerUid, keyHash, now) => q.insertPlayerKey.run(playerUid, keyHash, now),
    // A player stored, or with a conversation or session, whether or not it has a key.
    isKnownPlayer: (playerUid) => q.knownPlayer.get({ uid: playerUid }).known === 1,
    // Runs the writes that store a new player (its key and its row) as one.
    createPlayer: (writes) => db.transaction(writes)(),
  };
}

module.exports = { createStore, HISTORY_LENGTH, GROUP_PAGE_SIZE };
