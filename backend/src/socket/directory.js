'use strict';
// The socket side's view of the core store (companies, agents, products, players, forms, job
// orders): what it reads to check identities and rights, and the few columns it keeps current
// (an agent's presence and connection flag, a player's reported role and device).

function createDirectory(db) {
  const q = {
    agent: db.prepare('SELECT * FROM agents WHERE uid = ?'),
    productByCode: db.prepare('SELECT * FROM products WHERE productCode = ?'),
    companyProducts: db.prepare('SELECT * FROM products WHERE companyId = ? ORDER BY id'),
    allProducts: db.prepare('SELECT id, productCode, productName, icon FROM products ORDER BY id'),
    player: db.prepare('SELECT * FROM players WHERE uid = ?'),
    upsertPlayer: db.prepare(`INSERT INTO players (uid, productCode, channelCode, userId, channelName, userRoleName,
        roleServer, avatarUrl, deviceId, deviceName, deviceOs, regTime, loginCount)
      VALUES (@uid, @productCode, @channelCode, @userId, @channelName, @userRoleName, @roleServer, @avatarUrl,
        @deviceId, @deviceName, @deviceOs, @now, 1)
      ON CONFLICT(uid) DO UPDATE SET
        userRoleName = CASE WHEN @userRoleName <> '' THEN @userRoleName ELSE userRoleName END,
        roleServer   = CASE WHEN @roleServer <> '' THEN @roleServer ELSE roleServer END,
        channelName  = CASE WHEN @channelName <> '' THEN @channelName ELSE channelName END,
        avatarUrl    = CASE WHEN @avatarUrl <> '' THEN @avatarUrl ELSE avatarUrl END,
        deviceId     = CASE WHEN @deviceId <> '' THEN @deviceId ELSE deviceId END,
        deviceName   = CASE WHEN @deviceName <> '' THEN @deviceName ELSE deviceName END,
        deviceOs     = CASE WHEN @deviceOs <> '' THEN @deviceOs ELSE deviceOs END,
        loginCount   = loginCount + 1`),
    form: db.prepare('SELECT * FROM forms WHERE id = ? AND companyId = ?'),
    jobOrder: db.prepare('SELECT * FROM job_orders WHERE id = ? AND playerUid = ? AND companyId = ?'),
    jobOrderCount: db.prepare('SELECT COUNT(*) AS n FROM job_orders WHERE playerUid = ? AND companyId = ?'),
    logStatus: db.prepare('INSERT INTO agent_status_log (agentUid, time, content) VALUES (?, ?, ?)'),
    setPresence: db.prepare('UPDATE agents SET status = ?, connected = ? WHERE uid = ?'),
    clearConnected: db.prepare('UPDATE agents SET connected = 0 WHERE connected <> 0'),
    setServiceCounts: db.prepare('UPDATE agents SET todayService = ?, allService = ?, avgScore = ? WHERE uid = ?'),
  };

  return {
    agent: (uid) => (typeof uid === 'string' ? q.agent.get(uid) || null : null),
    productByCode: (code) => (typeof code === 'string' ? q.productByCode.get(code) || null : null),
    companyProducts: (companyId) => q.companyProducts.all(companyId),
    allProducts: () => q.allProducts.all(),
    player: (uid) => q.player.get(uid) || null,
    upsertPlayer: (row) => q.upsertPlayer.run(row),
    form: (id, companyId) => q.form.get(id, companyId) || null,
    jobOrder: (id, playerUid, companyId) => q.jobOrder.get(id, playerUid, companyId) || null,
    jobOrderCount: (playerUid, companyId) => q.jobOrderCount.get(playerUid, companyId).n,
    logStatus: (uid, time, content) => q.logStatus.run(uid, time, content),
    setPresence: (uid, status, connected) => q.setPresence.run(status, connected ? 1 : 0, uid),
    clearConnected: () => q.clearConnected.run(),
    setServiceCounts: (uid, today, all, avg) => q.setServiceCounts.run(today, all, avg, uid),
  };
}

// Product ids the agent serves; an empty list means every product of the agent's company.
function servedProductIds(agent) {
  return String(agent.productList || '')
    .split(',')
    .map((s) => s.trim())
    .filter((s) => /^\d+$/.test(s))
    .map(Number);
}

module.exports = { createDirectory, servedProductIds };
