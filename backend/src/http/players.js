'use strict';
// Player facts for the user list, chat tabs, player detail and look-up windows. Every request is
// scoped to the agent's company: a player of another publisher's game is refused.
const { ok, fail } = require('./respond');
const { requireText, optionalInt } = require('./router');
const { requirePlayerOfCompany, companyProduct, questionTypeName } = require('./common');
const { absoluteUrl } = require('../domain/pictureUrl');
const { playerUidOf } = require('../domain/playerUid');
const { nowSeconds: now, timeText } = require('../domain/time');

const ORDER_PAGE = 10;
const PAY_STATUS = { 1: '未支付', 2: '已支付', 3: '已支付', 4: '已发货' };

// The player uid of detail requests is rebuilt from its three parts.
function playerFromParts(db, agent, form) {
  const productCode = requireText(form, 'productCode', { max: 100 });
  const channelCode = requireText(form, 'channelCode', { max: 100 });
  const playerId = requireText(form, 'userId', { max: 200 });
  return requirePlayerOfCompany(db, agent, playerUidOf({ productCode, channelCode, playerId }));
}

function agentNames(db) {
  const map = new Map();
  for (const a of db.prepare('SELECT uid, nickName FROM agents').all()) map.set(a.uid, a.nickName);
  return map;
}

// The player's roles on record, and first the role the player last joined with when the record
// does not hold it yet (a player the game reports only by joining).
function rolesOf(db, player, channelName) {
  const roles = db.prepare('SELECT channelName, server, roleName, level, deviceId FROM player_roles WHERE playerUid = ? ORDER BY id')
    .all(player.uid);
  const current = player.userRoleName;
  if (current && !roles.some((r) => r.roleName === current && r.server === player.roleServer)) {
    roles.unshift({ channelName, server: player.roleServer, roleName: current, level: player.roleLevel, deviceId: player.deviceId });
  }
  return roles;
}

function register(router) {
  const ctx = router.ctx;
  const db = ctx.db;

  router.api('api/getMorePlayerData', { agent: true, uidField: 'nowUid' }, ({ agent, form }) => {
    const { player } = requirePlayerOfCompany(db, agent, requireText(form, 'uid', { max: 300 }));
    if (!player) return fail('没有此玩家的资料');
    return ok({ vipLevelName: player.vipLevelName, isVip: player.vipLevelName !== '' });
  });

  router.api('api/changePlayerData', { agent: true }, ({ agent, form }) => {
    const playerUid = requireText(form, 'playerUid', { max: 300 });
    requirePlayerOfCompany(db, agent, playerUid);
    const noteName = typeof form.noteName === 'string' ? form.noteName.trim() : '';
    if (noteName.length > 255) return fail('备注过长');
    if (noteName === '') db.prepare('DELETE FROM notes WHERE agentUid = ? AND playerUid = ?').run(agent.uid, playerUid);
    else {
      db.prepare(`INSERT INTO notes (agentUid, playerUid, noteName, time) VALUES (?, ?, ?, ?)
                  ON CONFLICT (agentUid, playerUid) DO UPDATE SET noteName = excluded.noteName, time = excluded.time`)
        .run(agent.uid, playerUid, noteName, now());
    }
    return ok({ playerUid, noteName });
  });

  router.api('api/clearMessage', { agent: true }, ({ agent, form }) => {
    const suid = requireText(form, 'suid', { max: 300 });
    const changed = db.prepare(`UPDATE messages SET readByAgent = 1 WHERE readByAgent = 0 AND (
        (kind = 'player' AND playerUid = ? AND sendUid = ? AND companyId = ?)
        OR (kind = 'colleague' AND sendUid = ? AND toUid = ?))`)
      .run(suid, suid, agent.companyId, suid, agent.uid).changes;
    return ok({ cleared: changed });
  });

  router.api('api/getTVToolsUserDetail', { agent: true }, ({ agent, form }) => {
    const { player } = playerFromParts(db, agent, form);
    if (!player) return fail('无法获取此玩家更多信息');
    const orders = db.prepare('SELECT * FROM orders WHERE playerUid = ? ORDER BY createdAt DESC').all(player.uid);
    // A player who joined without a channel name is known by its channel's code.
    const channelName = player.channelName || player.channelCode;
    return ok({
      userDetailData: {
        channelName, account: player.account, uid: player.userId,
        regTime: timeText(player.regTime), regIp: player.regIp, loginCount: player.loginCount,
        payCount: player.payCount, firstPayTime: timeText(player.firstPayTime), lastPayTime: timeText(player.lastPayTime),
        regDevice: player.regDevice,
      },
      roleList: rolesOf(db, player, channelName),
      deviceActGameList: db.prepare('SELECT gameType, channelName, activeTime, activeRate, payAmount FROM player_games WHERE playerUid = ? ORDER BY id')
        .all(player.uid),
      orderList: orders.map((o) => ({ serialNo: o.serialNo, amount: o.amount, createdAt: timeText(o.createdAt), payStatus: PAY_STATUS[o.status] || '未知' })),
    });
  });

  // Visits (sessions of the player with a rating) and the player's job orders.
  router.api('api/getAskServiceLog', { agent: true }, ({ agent, form }) => {
    const { uid, product, player } = playerFromParts(db, agent, form);
    const names = agentNames(db);
    const icon = absoluteUrl(ctx.baseUrl, product.icon);
    const roleName = player ? player.userRoleName : '';
    const ask = db.prepare('SELECT * FROM sessions WHERE playerUid = ? ORDER BY startTime DESC LIMIT 50').all(uid)
      .map((s) => ({ id: s.id, icon, productName: product.productName, roleName, time: timeText(s.startTime),
        serviceName: names.get(s.agentUid) || '', score: s.score }));
    const jobs = db.prepare('SELECT * FROM job_orders WHERE playerUid = ? AND companyId = ? ORDER BY createdAt DESC LIMIT 50')
      .all(uid, agent.companyId)
      .map((j) => ({ id: j.id, icon, productName: product.productName, roleName: j.gameRoleName || roleName,
        questionType: questionTypeName(db, j.productCode, j.questionType), questionDesc: j.questionDesc, btime: timeText(j.createdAt),
        serviceName: names.get(j.agentUid) || '', delNickName: names.get(j.dealAgentUid) || '',
        delStatus: j.status === 2 ? '已完结' : '处理中', status: j.status }));
    return ok({ ask, jobs });
  });

  router.api('api/getTVToolsOrder', { agent: true }, ({ agent, form }) => {
    const { uid, product } = playerFromParts(db, agent, form);
    const page = optionalInt(form, 'page', 1, { min: 1, max: 100000 });
    const count = db.prepare(`SELECT COUNT(*) AS count, COALESCE(SUM(CASE WHEN status >= 2 THEN CAST(amount AS REAL) END), 0) AS amount
                              FROM orders WHERE playerUid = ?`).get(uid);
    const list = db.prepare('SELECT * FROM orders WHERE playerUid = ? ORDER BY createdAt DESC LIMIT ? OFFSET ?')
      .all(uid, ORDER_PAGE, (page - 1) * ORDER_PAGE)
      .map((o) => ({ serial_no: o.serialNo, server: o.server, role_name: o.roleName,
        game_role_info: { level: o.roleLevel, game_role_balance: o.roleBalance }, amount: o.amount,
        created_at: timeText(o.createdAt), payStatus: PAY_STATUS[o.status] || '未知', icon: absoluteUrl(ctx.baseUrl, product.icon) }));
    return { result: true, status: count.count > 0, data: { list, count: { count: count.count, amount: count.amount } } };
  });

  router.api('api/getPlayerSocre', { agent: true }, ({ agent, form }) => {
    const { uid } = playerFromParts(db, agent, form);
    const names = agentNames(db);
    const page = optionalInt(form, 'page', 1, { min: 1, max: 100000 });
    return ok(db.prepare('SELECT * FROM complaints WHERE playerUid = ? ORDER BY createTime DESC LIMIT 20 OFFSET ?')
      .all(uid, (page - 1) * 20)
      .map((c) => ({ content: c.content, serviceName: names.get(c.agentUid) || '', createTime: timeText(c.createTime) })));
  });

  // The look-up window posts the phone number without identity; only a carrier and region are told.
  router.api('api/getPhone', {}, ({ form }) => {
    const phone = requireText(form, 'phone', { max: 40 }).replace(/[\s-]/g, '').replace(/^\+?86/, '');
    if (!/^1\d{10}$/.test(phone)) return fail('无法确定归属地');
    const row = db.prepare('SELECT province, catName FROM phone_prefixes WHERE prefix = ?').get(phone.slice(0, 3));
    return row ? ok({ province: row.province, catName: row.catName }) : fail('无法确定归属地');
  });

  router.api('api/getOrderDetail', { agent: true }, ({ agent, form }) => {
    const productCode = requireText(form, 'productCode', { max: 100 });
    const orderNo = requireText(form, 'orderNo', { max: 100 }).trim();
    if (!companyProduct(db, agent.companyId, productCode)) return fail('该游戏下没有此订单');
    const o = db.prepare('SELECT * FROM orders WHERE serialNo = ? AND productCode = ?').get(orderNo, productCode);
    if (!o) return fail('该游戏下没有此订单');
    return ok({ orderNo: o.serialNo, amount: o.amount, goods_name: o.goodsName, status: o.status,
      created_at: timeText(o.createdAt), updated_at: timeText(o.updatedAt), asy_game_time: timeText(o.deliveredAt) });
  });

  router.api('api/loadMyTagPlayer', { agent: true }, ({ agent }) => {
    const rows = db.prepare(`SELECT t.playerUid, t.time, p.userRoleName, n.noteName, r.productName, r.icon
        FROM tags t
        LEFT JOIN players p ON p.uid = t.playerUid
        LEFT JOIN notes n ON n.agentUid = t.agentUid AND n.playerUid = t.playerUid
        LEFT JOIN products r ON r.productCode = substr(t.playerUid, 1, instr(t.playerUid, '___') - 1)
        WHERE t.agentUid = ? ORDER BY t.time DESC`).all(agent.uid);
    return ok(rows.map((r) => ({ playerUid: r.playerUid, productIcon: absoluteUrl(ctx.baseUrl, r.icon || ''), productName: r.productName || '',
      userRoleName: r.userRoleName || '', noteName: r.noteName || '', time: timeText(r.time) })));
  });
}

module.exports = { register };
