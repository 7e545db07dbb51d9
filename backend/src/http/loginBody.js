'use strict';
// The login body is signed over the plain values: "name=value&" for each parameter in name order,
// then md5(that text + signing key). On the wire the workstation percent-encodes each name and value
// ("name=enc(value)&" ... "&sign=<md5>"), so "&", "=", "+" or "%" in a user name stay part of it.
// Bodies of workstations that do not encode yet are still read by their fixed shape.
const { md5Hex, safeEqualHex } = require('../domain/digest');

const SIGN_MARK = '&sign=';
const LOGIN_NAMES = ['password', 'platform', 'username', 'version'];
const LOGIN_SHAPE = /^password=([0-9a-f]{32})&platform=([^&]*)&username=([\s\S]*)&version=(\d{1,9})&$/;

function signedText(params) {
  return Object.keys(params).sort().map((k) => `${k}=${params[k]}&`).join('');
}

// The unencoded form some older clients send (and the tests use to show they still work).
function signParams(params, key) {
  const query = signedText(params);
  return `${query}&sign=${md5Hex(query + key)}`;
}

// The encoded form, signed over the plain values: what the workstation sends.
function signFormParams(params, key) {
  const encoded = Object.keys(params).sort().map((k) => `${encodeURIComponent(k)}=${encodeURIComponent(params[k])}&`).join('');
  return `${encoded}&sign=${md5Hex(signedText(params) + key)}`;
}

function buildLoginBody(username, password, key, { version = '127', platform = '1' } = {}) {
  return signFormParams({ username, password: md5Hex(password), version, platform }, key);
}

function signatureMatches(text, key, sign) {
  return /^[0-9a-f]{32}$/.test(sign) && safeEqualHex(md5Hex(text + key), sign);
}

function checkedLogin(fields) {
  if (!/^[0-9a-f]{32}$/.test(fields.password) || !/^\d{1,9}$/.test(fields.version)) return { error: 'bad body' };
  return { passwordDigest: fields.password, platform: fields.platform, username: fields.username, version: fields.version };
}

// The encoded form: exactly the four names, each once, and the signature over their decoded values.
function readEncoded(signed, sign, key) {
  if (!signed.endsWith('&')) return { error: 'bad body' };
  let pairs;
  try {
    pairs = signed.slice(0, -1).split('&').map((pair) => {
      const at = pair.indexOf('=');
      if (at < 0) throw new Error('no value');
      return [decodeURIComponent(pair.slice(0, at)), decodeURIComponent(pair.slice(at + 1))];
    });
  } catch {
    return { error: 'bad body' };
  }
  const fields = Object.fromEntries(pairs);
  const names = Object.keys(fields).sort();
  if (pairs.length !== LOGIN_NAMES.length || names.join('&') !== LOGIN_NAMES.join('&')) return { error: 'bad body' };
  if (!signatureMatches(signedText(fields), key, sign)) return { error: 'bad signature' };
  return checkedLogin(fields);
}

// The unencoded form: taken apart by its fixed shape, signed over its exact text.
function readPlain(signed, sign, key) {
  if (!signatureMatches(signed, key, sign)) return { error: 'bad signature' };
  const m = LOGIN_SHAPE.exec(signed);
  if (!m) return { error: 'bad body' };
  return { passwordDigest: m[1], platform: m[2], username: m[3], version: m[4] };
}

// Returns { username, passwordDigest, version, platform } or { error }.
function verifyLoginBody(bodyText, key) {
  const at = bodyText.lastIndexOf(SIGN_MARK);
  if (at < 0) return { error: 'unsigned' };
  const signed = bodyText.slice(0, at);
  const sign = bodyText.slice(at + SIGN_MARK.length).trim().toLowerCase();
  const encoded = readEncoded(signed, sign, key);
  return encoded.error ? readPlain(signed, sign, key) : encoded;
}

module.exports = { signParams, signFormParams, buildLoginBody, verifyLoginBody };
