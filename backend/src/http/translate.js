'use strict';
// Offline stand-in for the public text-translation API the workstation asks for the chat page: same request (q, from, to,
// appid, salt, sign = md5(appid + q + salt + secret)), same answers (trans_result or error_code /
// error_msg), always as JSON: the workstation asks natively and reads the answer, so there is no
// script answer (callback) to run in a page. Translation is a small phrase book.
const { md5Hex, safeEqualHex } = require('../domain/digest');
const { readBody, parseForm } = require('./body');
const { send } = require('../httpReply');
const { lookupPhrase } = require('./phrasebook');

const LANGS = new Set(['auto', 'zh', 'en', 'ara', 'est', 'bul', 'pl', 'dan', 'de', 'ru', 'fra', 'fin', 'kor', 'nl', 'cs', 'rom', 'pt',
  'jp', 'swe', 'slo', 'th', 'wyw', 'spa', 'el', 'hu', 'it', 'vie', 'yue', 'cht']);
const hasChinese = (t) => /[\u4e00-\u9fff]/.test(t);

function translate(params, creds) {
  const { q, from, to, appid, salt, sign } = params;
  if (!q || !from || !to) return { error_code: '54000', error_msg: 'PARAM_FROM_TO_OR_Q_EMPTY' };
  if (!appid || !salt || !sign) return { error_code: '54000', error_msg: 'PARAM_FROM_TO_OR_Q_EMPTY' };
  if (appid !== String(creds.appId || '')) return { error_code: '52003', error_msg: 'UNAUTHORIZED USER' };
  if (!safeEqualHex(md5Hex(appid + q + salt + String(creds.secret || '')), String(sign).toLowerCase())) {
    return { error_code: '54001', error_msg: 'Invalid Sign' };
  }
  if (!LANGS.has(from) || !LANGS.has(to) || to === 'auto') return { error_code: '58001', error_msg: 'INVALID_TO_PARAM' };
  if (q.length > 6000) return { error_code: '54003', error_msg: 'Invalid Access Limit' };
  const source = from === 'auto' ? (hasChinese(q) ? 'zh' : 'en') : from;
  const lines = q.split('\n');
  return {
    from: source,
    to,
    trans_result: lines.map((src) => ({ src, dst: source === to ? src : lookupPhrase(src, source, to) })),
  };
}

function register(router) {
  const ctx = router.ctx;
  router.raw('api/trans/vip/translate', async (req, res, _rest, url) => {
    let params;
    try {
      const body = req.method === 'POST' ? await readBody(req, 64 * 1024) : Buffer.alloc(0);
      params = Object.assign(parseForm(url.search), parseForm(body.toString('utf8')));
    } catch {
      params = {};
    }
    return send(res, 200, JSON.stringify(translate(params, ctx.settings.translate || {})), 'application/json; charset=utf-8');
  });
}

module.exports = { register, translate };
