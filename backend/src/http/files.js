'use strict';
// Picture store shared by both halves: uploads are kept as files named by a random key, so a key taken
// from a request can never point outside the upload folder.
const fs = require('node:fs');
const path = require('node:path');
const crypto = require('node:crypto');
const { nowSeconds } = require('../domain/time');
const { WindowCounter } = require('../domain/windowCounter');
const { RequestError } = require('./respond');
const { createLogger } = require('../logger');

const log = createLogger('files');

const KEY_PATTERN = /^[0-9a-f]{32}$/;

function sniffMime(buf) {
  if (buf.length >= 8 && buf.readUInt32BE(0) === 0x89504e47) return 'image/png';
  if (buf.length >= 3 && buf[0] === 0xff && buf[1] === 0xd8 && buf[2] === 0xff) return 'image/jpeg';
  if (buf.length >= 6 && buf.toString('latin1', 0, 6).startsWith('GIF8')) return 'image/gif';
  if (buf.length >= 12 && buf.toString('latin1', 0, 4) === 'RIFF' && buf.toString('latin1', 8, 12) === 'WEBP') return 'image/webp';
  if (buf.length >= 2 && buf.toString('latin1', 0, 2) === 'BM') return 'image/bmp';
  return 'application/octet-stream';
}

function storedBytes(dir) {
  let total = 0;
  for (const f of fs.readdirSync(dir)) {
    if (!KEY_PATTERN.test(f)) continue;
    try { total += fs.statSync(path.join(dir, f)).size; } catch { /* gone meanwhile */ }
  }
  return total;
}

function createFileStore(ctx) {
  const dir = ctx.settings.uploadDir;
  fs.mkdirSync(dir, { recursive: true });
  // Every picture is kept for good, so what one uploader may add per minute and what the folder may
  // hold in all are limited; the folder's size is counted once here and then kept up to date.
  const limits = ctx.settings.uploadLimits;
  const recent = new WindowCounter({ windowMs: 60 * 1000, keep: limits.perUploaderPerMinute });
  let total = storedBytes(dir);
  const insert = ctx.db.prepare(`INSERT INTO uploads (imageKey, companyId, uploaderUid, name, mime, size, smallKey, createdAt)
                                 VALUES (?, ?, ?, ?, ?, ?, ?, ?)`);

  function writeFile(buffer) {
    const key = crypto.randomBytes(16).toString('hex');
    fs.writeFileSync(path.join(dir, key), buffer);
    return key;
  }

  // meta: { companyId, uploaderUid, small (Buffer of a reduced copy) }. A picture past a limit is
  // refused with a RequestError whose message is meant for the uploader.
  function saveUpload(buffer, name, meta = {}) {
    if (!Buffer.isBuffer(buffer)) throw new TypeError('saveUpload: buffer expected');
    const uploader = meta.uploaderUid || '';
    if (recent.count(uploader) >= limits.perUploaderPerMinute) {
      log.info('upload refused', { uploader, reason: 'too many uploads' });
      throw new RequestError('上传过于频繁, 请稍后再试');
    }
    const adding = buffer.length + (meta.small ? meta.small.length : 0);
    if (total + adding > limits.maxTotalBytes) {
      log.warn('upload refused: the upload folder is full', { uploader, bytes: total, limit: limits.maxTotalBytes });
      throw new RequestError('图片存储空间已满');
    }
    recent.add(uploader);
    const smallKey = meta.small && meta.small.length ? writeFile(meta.small) : '';
    const key = writeFile(buffer);
    insert.run(key, meta.companyId || '', meta.uploaderUid || '', String(name || ''), sniffMime(buffer),
      buffer.length, smallKey, nowSeconds());
    total += adding;
    return key;
  }

  function urlFor(imageKey) {
    return `${ctx.baseUrl}apiForFile/getPlayerFiles?key=${encodeURIComponent(imageKey)}`;
  }

  // Returns { file, mime } for a stored key, the reduced copy unless hd is asked for.
  function lookup(imageKey, hd) {
    if (typeof imageKey !== 'string' || !KEY_PATTERN.test(imageKey)) return null;
    const row = ctx.db.prepare('SELECT * FROM uploads WHERE imageKey = ?').get(imageKey);
    if (!row) return null;
    const useKey = !hd && row.smallKey && KEY_PATTERN.test(row.smallKey) ? row.smallKey : row.imageKey;
    const file = path.join(dir, useKey);
    if (!fs.existsSync(file)) return null;
    const mime = useKey === row.imageKey ? row.mime : sniffMime(fs.readFileSync(file).subarray(0, 16));
    return { file, mime };
  }

  function removeAll() {
    for (const f of fs.readdirSync(dir)) if (KEY_PATTERN.test(f)) fs.rmSync(path.join(dir, f), { force: true });
    total = storedBytes(dir);
    recent.clear();
  }

  return { saveUpload, urlFor, lookup, removeAll };
}

module.exports = { createFileStore, sniffMime };
