'use strict';
// Lookups shared by the page endpoints: company scoping of players and products, company features,
// literal LIKE patterns.
const { RequestError } = require('./respond');
const { parsePlayerUid } = require('../domain/playerUid');

function companyProduct(db, companyId, productCode) {
  return db.prepare('SELECT * FROM products WHERE companyId = ? AND productCode = ?').get(companyId, productCode);
}

// A player may only be looked at by agents of the company that runs the player's game. Answers
// { uid, parts, product, player } (player undefined when the uid is not stored).
function requirePlayerOfCompany(db, agent, playerUid) {
  const parts = parsePlayerUid(playerUid);
  if (!parts) throw new RequestError('无法获取此玩家更多信息');
  const product = companyProduct(db, agent.companyId, parts.productCode);
  if (!product) throw new RequestError('无权查看此玩家');
  const player = db.prepare('SELECT * FROM players WHERE uid = ?').get(playerUid);
  return { uid: playerUid, parts, product, player };
}

function featureValue(db, companyId, code) {
  const row = db.prepare('SELECT val FROM company_features WHERE companyId = ? AND code = ?').get(companyId, code);
  return row ? row.val : null;
}

function hasFeature(db, companyId, code) {
  const v = featureValue(db, companyId, code);
  return v !== null && v !== '0';
}

// The job-order form sends the id of the category the agent picked (sub-category, else main
// category); the views show its name. A value that names no category of the product is shown as
// it was filed (older job orders and other clients file the name itself).
function questionTypeName(db, productCode, value) {
  const text = value === undefined || value === null ? '' : String(value);
  if (!/^\d{1,15}$/.test(text)) return text;
  const row = db.prepare(`SELECT c.name FROM problem_categories c JOIN products p ON p.id = c.productId
                          WHERE c.id = ? AND p.productCode = ?`).get(Number(text), productCode);
  return row ? row.name : text;
}

// LIKE pattern that matches the text literally.
function likeContains(text) {
  return `%${String(text).replace(/[\\%_]/g, (c) => `\\${c}`)}%`;
}

module.exports = { companyProduct, requirePlayerOfCompany, hasFeature, featureValue, likeContains, questionTypeName };
