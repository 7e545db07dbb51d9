'use strict';
// "api/checkLogin": the workstation's signed login. Answer members follow what the login window reads:
// some Base64 over UTF-8, some plain.
const { readBody } = require('./body');
const { fail, ok } = require('./respond');
const { sendJson } = require('../httpReply');
const { verifyLoginBody } = require('./loginBody');
const { absoluteUrl } = require('../domain/pictureUrl');
const { toBase64: b64 } = require('../domain/base64');
const { parseRights } = require('../domain/rights');
const { createLogger } = require('../logger');
const { createLoginGuard } = require('./loginGuard');

const log = createLogger('http.login');

function loginAnswer(ctx, agent, token) {
  const db = ctx.db;
  const group = db.prepare('SELECT name FROM agent_groups WHERE id = ?').get(agent.groupId);
  const vipCodes = db.prepare('SELECT code, val FROM company_features WHERE companyId = ? ORDER BY code')
    .all(agent.companyId).map((r) => ({ code: r.code, val: r.val }));
  return ok({
    username: b64(agent.username),
    nickName: b64(agent.nickName),
    groupId: b64(agent.groupId),
    groupName: b64(group ? group.name : ''),
    token: b64(token),
    uid: b64(agent.uid),
    avatarUrl: b64(absoluteUrl(ctx.baseUrl, agent.avatarUrl)),
    companyId: String(agent.companyId),
    autoGetPlayerNum: String(agent.autoGetPlayerNum),
    isTopUser: String(agent.isTopUser),
    rightArray: parseRights(agent.rights),
    welcomeSay: b64(agent.welcomeSay),
    productList: String(agent.productList),
    mustPutOrder: String(agent.mustPutOrder),
    socketHost: b64(ctx.settings.host),
    socketPort: b64(String(ctx.socketPort)),
    vipCodes,
  });
}

const WRONG_LOGIN = '账号或密码错误';

const pause = (ms) => new Promise((resolve) => { setTimeout(resolve, ms); });

function register(router) {
  const guard = createLoginGuard(router.ctx.settings.loginLimits);
  if (router.ctx.bus) router.ctx.bus.on('reset', () => guard.clear());

  router.raw('api/checkLogin', async (req, res) => {
    const ctx = router.ctx;
    let raw;
    try {
      raw = await readBody(req, 8 * 1024);
    } catch {
      return sendJson(res, 200, fail('请求无效'));
    }
    // The workstation sends the body as Latin-1 text while signing the UTF-8 of that text; other clients
    // send UTF-8. Whichever reading carries a valid signature is the one meant.
    let login = verifyLoginBody(raw.toString('latin1'), ctx.settings.signKey);
    if (login.error) login = verifyLoginBody(raw.toString('utf8'), ctx.settings.signKey);
    if (login.error) {
      log.info('login refused', { reason: login.error });
      return sendJson(res, 200, fail('请求签名无效'));
    }
    const address = req.socket.remoteAddress || '';
    if (!guard.admit(login.username, address)) {
      log.info('login refused', { username: login.username, address, reason: 'too many attempts' });
      await pause(guard.refusalDelayMs);
      return sendJson(res, 200, fail(WRONG_LOGIN));
    }
    // One message, and one password hash, for unknown account and wrong password alike, so accounts
    // can be probed neither by the answer nor by its time. The account is read after the hash, which
    // may take a while, so the answer uses its state of now.
    const probe = ctx.db.prepare('SELECT passwordSalt, passwordHash FROM agents WHERE username = ?').get(login.username);
    const passwordOk = await ctx.auth.checkPasswordDigest(probe, login.passwordDigest);
    const agent = ctx.db.prepare('SELECT * FROM agents WHERE username = ?').get(login.username);
    if (!agent || !passwordOk) {
      log.info('login refused', { username: login.username, reason: agent ? 'wrong password' : 'unknown account' });
      return sendJson(res, 200, fail(WRONG_LOGIN));
    }
    guard.succeeded(login.username, address);
    if (agent.locked) {
      log.info('login refused', { username: login.username, reason: 'locked' });
      return sendJson(res, 200, fail('账号已被锁定'));
    }
    const company = ctx.db.prepare('SELECT maxSeats FROM companies WHERE id = ?').get(agent.companyId);
    const busy = ctx.db.prepare('SELECT COUNT(*) AS n FROM agents WHERE companyId = ? AND connected = 1 AND uid <> ?')
      .get(agent.companyId, agent.uid).n;
    if (!company || busy >= company.maxSeats) {
      log.info('login refused', { username: login.username, reason: 'no free seat' });
      return sendJson(res, 200, fail('客服席位已满'));
    }
    const token = ctx.auth.issueToken(ctx.db, agent.uid);
    log.info('logged in', { uid: agent.uid });
    sendJson(res, 200, loginAnswer(ctx, agent, token));
    // The account may still be connected from another workstation; the socket half ends that one.
    ctx.bus.emit('agentLogin', { uid: agent.uid });
    return undefined;
  });
}

module.exports = { register };
