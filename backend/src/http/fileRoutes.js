'use strict';
// Picture upload and read-back, static pictures and patch archives.
const fs = require('node:fs');
const path = require('node:path');
const { RequestError, ok, fail } = require('./respond');
const { send } = require('../httpReply');
const { parsePlayerUid } = require('../domain/playerUid');
const { playerKeyMatches } = require('../domain/playerKey');
const { BACKEND_DIR } = require('../settings');

const STATIC_DIR = path.join(BACKEND_DIR, 'static');
const TYPES = { '.png': 'image/png', '.gif': 'image/gif', '.jpg': 'image/jpeg', '.jpeg': 'image/jpeg',
  '.css': 'text/css; charset=utf-8', '.js': 'application/javascript; charset=utf-8', '.html': 'text/html; charset=utf-8',
  '.zip': 'application/zip', '.json': 'application/json; charset=utf-8', '.txt': 'text/plain; charset=utf-8' };

// Serves rel from root only when it stays inside root (no "..", no absolute part); extraHeaders go
// with a file that is found.
function serveFrom(root, rel, res, extraHeaders) {
  const decoded = (() => { try { return decodeURIComponent(rel); } catch { return null; } })();
  if (decoded === null || decoded.includes('\0')) return send(res, 400, 'bad path', 'text/plain');
  const file = path.resolve(root, decoded);
  if (!file.startsWith(path.resolve(root) + path.sep)) return send(res, 404, 'not found', 'text/plain');
  let stat;
  try { stat = fs.statSync(file); } catch { return send(res, 404, 'not found', 'text/plain'); }
  if (!stat.isFile()) return send(res, 404, 'not found', 'text/plain');
  return send(res, 200, fs.readFileSync(file), TYPES[path.extname(file).toLowerCase()] || 'application/octet-stream',
    extraHeaders);
}

const BASE64_BODY = /^[A-Za-z0-9+/]*={0,2}$/;

function decodeImageData(text, maxBytes) {
  const data = String(text).replace(/^data:[^,]{0,100},/, '').replace(/\s+/g, '');
  if (data === '' || !BASE64_BODY.test(data) || data.length % 4 === 1) throw new RequestError('图片数据无效');
  if (Math.floor(data.length * 3 / 4) > maxBytes + 2) throw new RequestError('图片过大');
  const buf = Buffer.from(data, 'base64');
  if (buf.length === 0) throw new RequestError('图片数据无效');
  if (buf.length > maxBytes) throw new RequestError('图片过大');
  return buf;
}

// Who uploads: an agent by its uid and login token (the workstation sends both with every picture), or
// a player of one of companyId's games by its uid and player key. Nothing else opens the upload.
function uploaderOf(ctx, form) {
  const db = ctx.db;
  if (form.token !== undefined || form.uid !== undefined) {
    const agent = ctx.auth.checkAgent(db, form.uid, form.token);
    if (!agent) throw new RequestError('登录已失效，请重新登录');
    return { companyId: agent.companyId, uploaderUid: agent.uid };
  }
  const companyId = typeof form.companyId === 'string' ? form.companyId : '';
  const playerUid = typeof form.playerUid === 'string' ? form.playerUid : '';
  const parts = parsePlayerUid(playerUid);
  if (!parts) throw new RequestError('无权上传');
  const player = db.prepare(`SELECT k.keyHash FROM players p JOIN products r ON r.productCode = p.productCode
                             JOIN player_keys k ON k.playerUid = p.uid
                             WHERE p.uid = ? AND r.productCode = ? AND r.companyId = ?`).get(playerUid, parts.productCode, companyId);
  if (!player || !playerKeyMatches(form.playerKey, player.keyHash)) throw new RequestError('无权上传');
  return { companyId, uploaderUid: playerUid };
}

function register(router) {
  const ctx = router.ctx;
  const max = ctx.settings.maxUploadBytes;
  // Base64 grows by 4/3 and form encoding can triple "+", "/" and "="; the decoded size is the real limit.
  const bodyLimit = Math.ceil(max * 4 / 3) * 3 + 64 * 1024;

  router.api('apiForFile/receivePlayerFiles', { bodyLimit }, ({ form }) => {
    if (typeof form.imgData !== 'string') return fail('缺少图片数据');
    const who = uploaderOf(ctx, form);
    const image = decodeImageData(form.imgData, max);
    const small = typeof form.smallData === 'string' && form.smallData !== '' ? decodeImageData(form.smallData, max) : null;
    const imageKey = ctx.files.saveUpload(image, typeof form.name === 'string' ? form.name.slice(0, 200) : '', { ...who, small });
    return ok({ imageKey, url: ctx.files.urlFor(imageKey) });
  });

  router.raw('apiForFile/getPlayerFiles', (req, res, _rest, url) => {
    req.resume();
    const hit = ctx.files.lookup(url.searchParams.get('key'), url.searchParams.get('showHd') === '1');
    if (!hit) return send(res, 404, 'not found', 'text/plain');
    return send(res, 200, fs.readFileSync(hit.file), hit.mime, { 'Cache-Control': 'private, max-age=86400' });
  });

  router.prefix('static/', (req, res, rest) => {
    req.resume();
    return serveFrom(STATIC_DIR, rest, res);
  });

  router.prefix('patches/', (req, res, rest) => {
    req.resume();
    if (!/^[A-Za-z0-9][A-Za-z0-9._-]{0,200}$/.test(rest)) return send(res, 404, 'not found', 'text/plain');
    return serveFrom(ctx.settings.patchDir, rest, res);
  });
}

module.exports = { register, serveFrom, decodeImageData };
