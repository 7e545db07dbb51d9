'use strict';
// Lookups shared by the page endpoints: time texts, company scoping of players and products, rights.
const { RequestError, splitPlayerUid } = require('./router');

const now = () => Math.floor(Date.now() / 1000);
const pad = (n) => String(n).padStart(2, '0');

function timeText(seconds) {
  if (!seconds) return '';
  const d = new Date(seconds * 1000);
  return `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())} ${pad(d.getHours())}:${pad(d.getMinutes())}:${pad(d.getSeconds())}`;
}

function dayText(seconds) {
  return timeText(seconds).slice(0, 10);
}

function companyProduct(db, companyId, productCode) {
  return db.prepare('SELECT * FROM products WHERE companyId = ? AND productCode = ?').get(companyId, productCode);
}

// A player may only be looked at by agents of the company that runs the player's game.
function requirePlayerOfCompany(db, agent, playerUid) {
  const parts = splitPlayerUid(playerUid);
  if (!parts) throw new RequestError('无法获取此玩家更多信息');
  const product = companyProduct(db, agent.companyId, parts.productCode);
  if (!product) throw new RequestError('无权查看此玩家');
  const player = db.prepare('SELECT * FROM players WHERE uid = ?').get(playerUid);
  return { parts, product, player };
}

function parseJsonArray(text) {
  try {
    const v = JSON.parse(text);
    return Array.isArray(v) ? v : [];
  } catch {
    return [];
  }
}

function hasRight(agent, code) {
  return agent.isTopUser === '1' || parseJsonArray(agent.rights).includes(code);
}

function featureValue(db, companyId, code) {
  const row = db.prepare('SELECT val FROM company_features WHERE companyId = ? AND code = ?').get(companyId, code);
  return row ? row.val : null;
}

function hasFeature(db, companyId, code) {
  const v = featureValue(db, companyId, code);
  return v !== null && v !== '0';
}

// LIKE pattern that matches the text literally.
function likeContains(text) {
  return `%${String(text).replace(/[\\%_]/g, (c) => `\\${c}`)}%`;
}

module.exports = { now, timeText, dayText, companyProduct, requirePlayerOfCompany, parseJsonArray, hasRight, hasFeature, featureValue, likeContains };
