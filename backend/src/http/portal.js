'use strict';
// Web portal under /portal/: pages opened in the system browser, the three work views shown inside the
// workstation, and the small JSON API those pages call (same origin, agent uid/token checked).
const path = require('node:path');
const { ok, fail } = require('./respond');
const { send } = require('../httpReply');
const { requireText, requireInt } = require('./router');
const { serveFrom } = require('./fileRoutes');
const { hasFeature, questionTypeName } = require('./common');
const { absoluteUrl } = require('../domain/pictureUrl');
const { hasRight, RIGHT_OVERVIEW } = require('../domain/rights');
const { nowSeconds: now, timeText, startOfToday } = require('../domain/time');

const PORTAL_DIR = path.join(__dirname, '..', 'portal');
const PAGES = {
  'login.html': 'login.html',
  'register.html': 'register.html',
  'base/findPwd': 'findPwd.html',
  'vip.html': 'vip.html',
  'point.html': 'point.html',
  'argeement.html': 'agreement.html',
  'help.html': 'help.html',
  'client/serviceGongdan': 'serviceGongdan.html',
  'client/serviceCheck': 'serviceCheck.html',
  'client/serviceData': 'serviceData.html',
};

const isSupervisor = (agent) => hasRight(agent, RIGHT_OVERVIEW);
// Portal pages carry the agent's uid and token in their address: the address must not leave with a
// referrer to whatever the page links or loads, and the page is not kept in any cache.
const PAGE_HEADERS = { 'Referrer-Policy': 'no-referrer', 'Cache-Control': 'no-store' };

function register(router) {
  const ctx = router.ctx;
  const db = ctx.db;

  router.prefix('portal/', (req, res, rest) => {
    req.resume();
    if (rest === '' ) return send(res, 302, '', 'text/plain', { Location: `${ctx.baseUrl}portal/login.html` });
    if (PAGES[rest]) return serveFrom(PORTAL_DIR, PAGES[rest], res, PAGE_HEADERS);
    if (rest.startsWith('assets/')) return serveFrom(path.join(PORTAL_DIR, 'assets'), rest.slice(7), res);
    return send(res, 404, 'not found', 'text/plain');
  });

  router.api('portal/api/me', { agent: true }, ({ agent }) => {
    const company = db.prepare('SELECT name FROM companies WHERE id = ?').get(agent.companyId);
    return ok({ uid: agent.uid, username: agent.username, nickName: agent.nickName, avatarUrl: absoluteUrl(ctx.baseUrl, agent.avatarUrl),
      companyName: company ? company.name : '', supervisor: isSupervisor(agent) });
  });

  // Job orders the agent filed or handles; supervisors see the whole company's.
  router.api('portal/api/jobOrders', { agent: true }, ({ agent, form }) => {
    if (!hasFeature(db, agent.companyId, 'service@supportOrder')) return fail('很抱歉，您当前套餐无法使用工单相关的功能');
    const status = form.status === '1' || form.status === '2' ? Number(form.status) : 0;
    const all = isSupervisor(agent);
    const rows = db.prepare(`SELECT j.*, p.userRoleName, r.productName, a.nickName AS agentName, d.nickName AS dealName
        FROM job_orders j LEFT JOIN players p ON p.uid = j.playerUid LEFT JOIN products r ON r.productCode = j.productCode
        LEFT JOIN agents a ON a.uid = j.agentUid LEFT JOIN agents d ON d.uid = j.dealAgentUid
        WHERE j.companyId = ? AND (? OR j.agentUid = ? OR j.dealAgentUid = ?) AND (? = 0 OR j.status = ?)
        ORDER BY j.createdAt DESC LIMIT 200`).all(agent.companyId, all ? 1 : 0, agent.uid, agent.uid, status, status);
    return ok(rows.map((j) => ({ id: j.id, playerUid: j.playerUid, roleName: j.gameRoleName || j.userRoleName || '',
      productName: j.productName || j.productCode, questionType: questionTypeName(db, j.productCode, j.questionType), questionDesc: j.questionDesc,
      needDeal: j.needDeal, status: j.status, createdAt: timeText(j.createdAt), agentName: j.agentName || '',
      dealName: j.dealName || '', dealAgentUid: j.dealAgentUid })));
  });

  router.api('portal/api/closeJobOrder', { agent: true }, ({ agent, form }) => {
    const id = requireInt(form, 'id', { min: 1 });
    const j = db.prepare('SELECT * FROM job_orders WHERE id = ? AND companyId = ?').get(id, agent.companyId);
    if (!j) return fail('工单不存在');
    if (!isSupervisor(agent) && j.agentUid !== agent.uid && j.dealAgentUid !== agent.uid) return fail('无权处理此工单');
    db.prepare('UPDATE job_orders SET status = 2, closedAt = ?, dealAgentUid = CASE WHEN dealAgentUid = \'\' THEN ? ELSE dealAgentUid END WHERE id = ?')
      .run(now(), agent.uid, id);
    return ok({ id });
  });

  // A supervisor reminds the handling agent of an open job order. Emits 'jobOrderUrge' on ctx.bus:
  // { agentUid (the agent to remind), jobOrderId, playerUid, message (text for that agent), questionDesc,
  //   fromUid, fromNickName }.
  router.api('portal/api/urgeJobOrder', { agent: true }, ({ agent, form }) => {
    if (!isSupervisor(agent)) return fail('您需要管理权限方可催办工单');
    const id = requireInt(form, 'id', { min: 1 });
    const j = db.prepare('SELECT * FROM job_orders WHERE id = ? AND companyId = ?').get(id, agent.companyId);
    if (!j) return fail('工单不存在');
    if (j.status === 2) return fail('工单已完结');
    const target = j.dealAgentUid || j.agentUid;
    ctx.bus.emit('jobOrderUrge', { agentUid: target, jobOrderId: j.id, playerUid: j.playerUid, questionDesc: j.questionDesc,
      fromUid: agent.uid, fromNickName: agent.nickName,
      message: `${agent.nickName}催办工单#${j.id}：${j.questionDesc}` });
    return ok({ id, agentUid: target });
  });

  router.api('portal/api/checks', { agent: true }, ({ agent }) => {
    if (!hasFeature(db, agent.companyId, 'service@supportServiceCheck')) return fail('您当前的版本不包含此项功能');
    const all = isSupervisor(agent);
    const rows = db.prepare(`SELECT c.*, a.nickName AS agentName, k.nickName AS checkerName, p.userRoleName
        FROM checks c JOIN agents a ON a.uid = c.agentUid LEFT JOIN agents k ON k.uid = c.checkerUid
        LEFT JOIN players p ON p.uid = c.playerUid
        WHERE a.companyId = ? AND (? OR c.agentUid = ?) ORDER BY c.createdAt DESC LIMIT 200`)
      .all(agent.companyId, all ? 1 : 0, agent.uid);
    return ok(rows.map((c) => ({ id: c.id, agentName: c.agentName, playerUid: c.playerUid, roleName: c.userRoleName || '',
      score: c.score, comment: c.comment, checkerName: c.checkerName || '', createdAt: timeText(c.createdAt) })));
  });

  router.api('portal/api/figures', { agent: true }, ({ agent }) => {
    const dayStart = startOfToday();
    const count = (sql, ...p) => db.prepare(sql).get(...p).n;
    const mine = {
      nickName: agent.nickName,
      todayService: agent.todayService,
      allService: agent.allService,
      avgScore: agent.avgScore,
      sessionsToday: count('SELECT COUNT(*) AS n FROM sessions WHERE agentUid = ? AND startTime >= ?', agent.uid, dayStart),
      messagesToday: count("SELECT COUNT(*) AS n FROM messages WHERE sendUid = ? AND sendTime >= ?", agent.uid, dayStart),
      openJobOrders: count('SELECT COUNT(*) AS n FROM job_orders WHERE (agentUid = ? OR dealAgentUid = ?) AND status = 1', agent.uid, agent.uid),
      jobOrdersFiled: count('SELECT COUNT(*) AS n FROM job_orders WHERE agentUid = ?', agent.uid),
    };
    const team = isSupervisor(agent)
      ? db.prepare('SELECT nickName, todayService, allService, avgScore FROM agents WHERE companyId = ? ORDER BY allService DESC').all(agent.companyId)
      : [];
    return ok({ mine, team });
  });

  router.api('portal/api/register', {}, ({ form }) => {
    const company = requireText(form, 'company', { max: 100 }).trim();
    const contact = requireText(form, 'contact', { max: 50 }).trim();
    const phone = requireText(form, 'phone', { max: 30 }).trim();
    if (!/^[0-9+\- ]{5,30}$/.test(phone)) return fail('请填写正确的联系电话');
    db.prepare('INSERT INTO trial_requests (company, contact, phone, time) VALUES (?, ?, ?, ?)').run(company, contact, phone, now());
    return ok({});
  });
}

module.exports = { register };
