'use strict';
// Company data behind the action centre, configuration, notice, form and colleague windows: products and
// problem categories, canned replies, knowledge base, job orders, notice, forms and the agent's own
// account values.
const { RequestError, ok, fail } = require('./respond');
const { requireText, optionalText, requireInt } = require('./router');
const { hasFeature, companyProduct, requirePlayerOfCompany, likeContains } = require('./common');
const { absoluteUrl } = require('../domain/pictureUrl');
const { fromBase64 } = require('../domain/base64');
const { hasRight } = require('../domain/rights');
const { nowSeconds: now, timeText } = require('../domain/time');

function decodeCatPics(text) {
  if (text === undefined || text === '') return [];
  let pics;
  try {
    pics = JSON.parse(fromBase64(text));
  } catch {
    throw new RequestError('图片列表无效');
  }
  if (!Array.isArray(pics) || pics.some((p) => typeof p !== 'string' || p.length > 2000) || pics.length > 20) {
    throw new RequestError('图片列表无效');
  }
  return pics;
}

function register(router) {
  const ctx = router.ctx;
  const db = ctx.db;

  router.api('api/getCompProduct', { agent: true }, ({ agent }) => {
    const products = db.prepare('SELECT * FROM products WHERE companyId = ? ORDER BY id').all(agent.companyId);
    const problemTypeList = {};
    const mains = db.prepare('SELECT id, name FROM problem_categories WHERE productId = ? AND parentId IS NULL ORDER BY id');
    for (const p of products) problemTypeList[p.id] = mains.all(p.id);
    return ok({
      productList: products.map((p) => ({ id: p.id, productCode: p.productCode, productName: p.productName,
        icon: absoluteUrl(ctx.baseUrl, p.icon), grayIcon: absoluteUrl(ctx.baseUrl, p.grayIcon) })),
      problemTypeList,
    });
  });

  router.api('api/getProblemTree', { agent: true }, ({ agent, form }) => {
    const caid = requireInt(form, 'caid', { min: 0 });
    return ok(db.prepare(`SELECT c.id, c.name FROM problem_categories c JOIN products p ON p.id = c.productId
                          WHERE c.parentId = ? AND p.companyId = ? ORDER BY c.id`).all(caid, agent.companyId));
  });

  router.api('api/getHSList', { agent: true }, ({ agent }) => ok(
    db.prepare(`SELECT id, ownerUid AS uid, description FROM canned_replies
                WHERE companyId = ? AND (ownerUid = '0' OR ownerUid = ?) ORDER BY ownerUid = '0' DESC, id`)
      .all(agent.companyId, agent.uid)));

  router.api('api/addHSInfo', { agent: true }, ({ agent, form }) => {
    const content = requireText(form, 'hsContent', { max: 2000 });
    const cateId = optionalText(form, 'cateId', '-1', 20);
    const id = db.prepare('INSERT INTO canned_replies (companyId, ownerUid, cateId, description) VALUES (?, ?, ?, ?)')
      .run(agent.companyId, agent.uid, cateId, content).lastInsertRowid;
    return ok({ id: Number(id) });
  });

  // Only the agent's own replies can be changed; an empty content removes the reply.
  router.api('api/editHS', { agent: true }, ({ agent, form }) => {
    const sid = requireInt(form, 'sid', { min: 1 });
    const content = optionalText(form, 'content', '', 2000);
    const own = db.prepare('SELECT id FROM canned_replies WHERE id = ? AND ownerUid = ?').get(sid, agent.uid);
    if (!own) return fail('只能修改自己的话术');
    if (content.trim() === '') db.prepare('DELETE FROM canned_replies WHERE id = ?').run(sid);
    else db.prepare('UPDATE canned_replies SET description = ? WHERE id = ?').run(content, sid);
    return ok({ id: sid });
  });

  router.api('api/getCQList', { agent: true }, ({ agent, form }) => {
    const kw = optionalText(form, 'kw', '', 200).trim();
    const pattern = likeContains(kw);
    return ok(db.prepare(`SELECT id, problemName, problemAnswer FROM knowledge_base WHERE companyId = ?
                          AND (problemName LIKE ? ESCAPE '\\' OR problemAnswer LIKE ? ESCAPE '\\') ORDER BY id LIMIT 30`)
      .all(agent.companyId, pattern, pattern));
  });

  router.api('api/addWorkJob', { agent: true, bodyLimit: 256 * 1024 }, ({ agent, form }) => {
    if (!hasFeature(db, agent.companyId, 'service@supportOrder')) return fail('很抱歉，您当前套餐无法使用工单相关的功能');
    const productCode = requireText(form, 'productCode', { max: 100 });
    if (!companyProduct(db, agent.companyId, productCode)) return fail('游戏不存在');
    const playerUid = requireText(form, 'playerUid', { max: 300 });
    requirePlayerOfCompany(db, agent, playerUid);
    const needDeal = form.needDeal === '1' ? 1 : 0;
    const pics = decodeCatPics(form.catPics);
    const fields = ['channelName', 'serverName', 'gameRoleName', 'questionType', 'concatType'].map((f) => optionalText(form, f, '', 500));
    const questionDesc = optionalText(form, 'questionDesc', '', 5000);
    const id = db.prepare(`INSERT INTO job_orders (companyId, productCode, playerUid, agentUid, dealAgentUid, channelName, serverName,
                           gameRoleName, questionType, concatType, questionDesc, catPics, needDeal, status, createdAt)
                           VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)`)
      .run(agent.companyId, productCode, playerUid, agent.uid, needDeal ? '' : agent.uid, ...fields, questionDesc,
        JSON.stringify(pics), needDeal, needDeal ? 1 : 2, now()).lastInsertRowid;
    return ok({ id: Number(id) });
  });

  router.api('api/getSystemCast', { agent: true }, ({ agent }) => {
    const c = db.prepare('SELECT notice, showNotice FROM companies WHERE id = ?').get(agent.companyId);
    return ok({ cast: c ? c.notice : '', showNotice: c ? c.showNotice : '0' });
  });

  router.api('api/getFormList', { agent: true }, ({ agent }) => ok(
    db.prepare('SELECT id, formName FROM forms WHERE companyId = ? ORDER BY id').all(agent.companyId)));

  router.api('api/changeNickName', { agent: true }, ({ agent, form }) => {
    const nickName = requireText(form, 'nickName', { max: 32 }).trim();
    db.prepare('UPDATE agents SET nickName = ? WHERE uid = ?').run(nickName, agent.uid);
    return ok({ nickName });
  });

  router.api('api/changeAutoReplyUrl', { agent: true }, ({ agent, form }) => {
    const autoReply = optionalText(form, 'autoReply', '', 1000);
    if (autoReply === '<点击此处编辑自动接入欢迎语>') return fail('欢迎语未修改');
    db.prepare('UPDATE agents SET welcomeSay = ? WHERE uid = ?').run(autoReply, agent.uid);
    return ok({ autoReply });
  });

  // Account values of the configuration window. Each value is taken only when the agent holds the right
  // that unlocks it in the window; the others are left as they are.
  router.api('api/changeUserData', { agent: true }, ({ agent, form }) => {
    const changes = {};
    if (typeof form.nickName === 'string' && form.nickName.trim() !== '') {
      if (form.nickName.length > 32) return fail('昵称过长');
      changes.nickName = form.nickName.trim();
    }
    if (form.autoGetPlayerNum !== undefined && hasRight(agent, 'tools@changeAutoGetPlayerNum')) {
      if (!/^\d{1,2}$/.test(String(form.autoGetPlayerNum).trim())) return fail('自动补充玩家数无效');
      changes.autoGetPlayerNum = String(Number(form.autoGetPlayerNum.trim()));
    }
    if ((form.mustPutOrder === '0' || form.mustPutOrder === '1') && hasRight(agent, 'tools@changeMustSubmitJobOrder')) {
      changes.mustPutOrder = form.mustPutOrder;
    }
    if (typeof form.productList === 'string' && hasRight(agent, 'tools@editRecGame')) {
      const ids = form.productList.split(',').map((s) => s.trim()).filter((s) => s !== '');
      const own = new Set(db.prepare('SELECT id FROM products WHERE companyId = ?').all(agent.companyId).map((p) => String(p.id)));
      if (ids.some((id) => !own.has(id))) return fail('游戏列表无效');
      changes.productList = [...new Set(ids)].join(',');
    }
    const names = Object.keys(changes);
    if (names.length) {
      db.prepare(`UPDATE agents SET ${names.map((n) => `${n} = @${n}`).join(', ')} WHERE uid = @uid`).run({ ...changes, uid: agent.uid });
    }
    return ok(changes);
  });

  router.api('api/getServiceDetail', { agent: true }, ({ agent, form }) => {
    const serviceUid = requireText(form, 'serviceUid', { max: 100 });
    const s = db.prepare(`SELECT a.*, g.name AS gname FROM agents a LEFT JOIN agent_groups g ON g.id = a.groupId
                          WHERE a.uid = ? AND a.companyId = ?`).get(serviceUid, agent.companyId);
    if (!s) return fail('无法获取此客服信息');
    return ok({
      detail: { uid: s.uid, trueName: s.trueName, username: s.username, nickName: s.nickName, gname: s.gname || '',
        avatarUrl: absoluteUrl(ctx.baseUrl, s.avatarUrl), regTime: timeText(s.regTime), lastLoginTime: timeText(s.lastLoginTime),
        todayService: s.todayService, allService: s.allService, avgScore: s.avgScore, userStatus: s.status },
      list: db.prepare('SELECT time, content FROM agent_status_log WHERE agentUid = ? ORDER BY time DESC, id DESC LIMIT 100')
        .all(serviceUid).map((r) => ({ time: timeText(r.time), content: r.content })),
    });
  });
}

module.exports = { register };
