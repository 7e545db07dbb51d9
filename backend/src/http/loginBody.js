'use strict';
// The login body is signed over its exact text: "name=value&" for each parameter in name order,
// then "&sign=" and md5(that text + signing key). Values are not percent-encoded, so the body is
// taken apart by its fixed shape rather than by a form parser.
const { md5Hex, safeEqualHex } = require('../domain/digest');

const SIGN_MARK = '&sign=';
const LOGIN_SHAPE = /^password=([0-9a-f]{32})&platform=([^&]*)&username=([\s\S]*)&version=(\d{1,9})&$/;

function signParams(params, key) {
  const query = Object.keys(params).sort().map((k) => `${k}=${params[k]}&`).join('');
  return `${query}&sign=${md5Hex(query + key)}`;
}

function buildLoginBody(username, password, key, { version = '127', platform = '1' } = {}) {
  return signParams({ username, password: md5Hex(password), version, platform }, key);
}

// Returns { username, passwordDigest, version, platform } or { error }.
function verifyLoginBody(bodyText, key) {
  const at = bodyText.lastIndexOf(SIGN_MARK);
  if (at < 0) return { error: 'unsigned' };
  const signed = bodyText.slice(0, at);
  const sign = bodyText.slice(at + SIGN_MARK.length).trim().toLowerCase();
  if (!/^[0-9a-f]{32}$/.test(sign) || !safeEqualHex(md5Hex(signed + key), sign)) return { error: 'bad signature' };
  const m = LOGIN_SHAPE.exec(signed);
  if (!m) return { error: 'bad body' };
  return { passwordDigest: m[1], platform: m[2], username: m[3], version: m[4] };
}

module.exports = { signParams, buildLoginBody, verifyLoginBody };
