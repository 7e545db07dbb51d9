'use strict';
// Sign-in and sign-out of a shift ("api/ol_check", "api/ol"). type 0 = in, 1 = out.
const { ok, fail } = require('./respond');
const { nowSeconds: now, timeText, dayText } = require('../domain/time');

function todayRows(db, uid) {
  return db.prepare('SELECT type, time FROM attendance WHERE agentUid = ? AND day = ? ORDER BY id').all(uid, dayText(now()));
}

function register(router) {
  const db = router.ctx.db;

  router.api('api/ol_check', { agent: true }, ({ agent, form }) => {
    if (form.companyId !== undefined && form.companyId !== agent.companyId) return fail('公司信息不符');
    const company = db.prepare('SELECT needSign FROM companies WHERE id = ?').get(agent.companyId);
    const signIns = todayRows(db, agent.uid).filter((r) => r.type === 0).length;
    return ok({ signNo: String(signIns), needSign: company ? company.needSign : '0' });
  });

  router.api('api/ol', { agent: true }, ({ agent, form }) => {
    if (form.companyId !== undefined && form.companyId !== agent.companyId) return fail('公司信息不符');
    if (form.type !== '0' && form.type !== '1') return fail('签到类型无效');
    const type = Number(form.type);
    const rows = todayRows(db, agent.uid);
    const last = rows[rows.length - 1];
    if (type === 0 && last && last.type === 0) return fail(`今日已签到,时间:${timeText(last.time)}`);
    if (type === 1 && (!last || last.type !== 0)) return fail('您今日尚未签到');
    const t = now();
    db.prepare('INSERT INTO attendance (agentUid, day, type, time) VALUES (?, ?, ?, ?)').run(agent.uid, dayText(t), type, t);
    db.prepare('INSERT INTO agent_status_log (agentUid, time, content) VALUES (?, ?, ?)')
      .run(agent.uid, t, type === 0 ? '上班签到' : '下班签到');
    return ok({ time: timeText(t) });
  });
}

module.exports = { register };
