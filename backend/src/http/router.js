'use strict';
// A small router: exact paths for the API, prefixes for file areas. Agent requests are refused here,
// once, when uid/token do not match, so no handler can forget the check.
const { readBody, parseForm } = require('./body');
const { RequestError, fail } = require('./respond');
const { send, sendJson } = require('../httpReply');
const { parseInteger } = require('../domain/integer');
const { createLogger } = require('../logger');

const log = createLogger('http');

const FORM_LIMIT = 64 * 1024;

class Router {
  constructor(ctx) {
    this.ctx = ctx;
    this.exact = new Map();
    this.prefixes = [];
  }

  // opts.agent: check uid/token (field names in opts.uidField, default "uid"); opts.bodyLimit: bytes.
  api(path, opts, handler) {
    this.exact.set(path, { kind: 'api', opts, handler });
  }

  // A raw handler gets (req, res, rest-of-path, url) and answers by itself.
  raw(path, handler) {
    this.exact.set(path, { kind: 'raw', handler });
  }

  prefix(prefix, handler) {
    this.prefixes.push({ prefix, handler });
    this.prefixes.sort((a, b) => b.prefix.length - a.prefix.length);
  }

  async handle(req, res) {
    // Pages of the work views and the portal read answers from other origins of the same deployment.
    res.setHeader('Access-Control-Allow-Origin', '*');
    let url;
    try {
      // Leading "//" would otherwise be read as a host name.
      url = new URL(`http://localhost${String(req.url).replace(/^\/+/, '/')}`);
    } catch {
      return send(res, 400, 'bad request', 'text/plain; charset=utf-8');
    }
    // The protocol page builds some addresses as base URL + "/static/..." so two slashes meet.
    const path = url.pathname.replace(/\/{2,}/g, '/').replace(/^\//, '');
    if (req.method === 'OPTIONS') {
      return send(res, 204, '', 'text/plain', {
        'Access-Control-Allow-Methods': 'GET, POST, OPTIONS',
        'Access-Control-Allow-Headers': 'Content-Type',
      });
    }
    const route = this.exact.get(path);
    if (route && route.kind === 'raw') return route.handler(req, res, '', url);
    if (route) return this.handleApi(route, req, res, url);
    for (const p of this.prefixes) {
      if (path.startsWith(p.prefix)) return p.handler(req, res, path.slice(p.prefix.length), url);
    }
    req.resume();
    return send(res, 404, 'not found', 'text/plain; charset=utf-8');
  }

  async handleApi(route, req, res, url) {
    const { opts, handler } = route;
    let answer;
    try {
      const limit = opts.bodyLimit || FORM_LIMIT;
      const body = req.method === 'POST' ? await readBody(req, limit) : Buffer.alloc(0);
      const form = Object.assign(parseForm(url.search), parseForm(body.toString('utf8')));
      let agent = null;
      if (opts.agent) {
        const uidField = opts.uidField || 'uid';
        agent = this.ctx.auth.checkAgent(this.ctx.db, form[uidField], form.token);
        if (!agent) {
          answer = fail('登录已失效，请重新登录');
          return sendJson(res, 200, answer);
        }
      }
      answer = await handler({ ctx: this.ctx, form, agent, req, res, body, url });
      if (answer !== undefined) sendJson(res, 200, answer);
    } catch (err) {
      if (err && err.expose) return sendJson(res, 200, fail(err.message));
      // The client went away mid-body: nobody is left to answer.
      if (req.aborted || (err && (err.code === 'ECONNRESET' || err.message === 'aborted'))) return undefined;
      // Unexpected faults are logged; the page gets a plain refusal.
      log.error(`${url.pathname} failed`, { error: err });
      sendJson(res, 500, fail('服务器内部错误'));
    }
    return undefined;
  }
}

// Field readers: a missing or wrong-typed field is bad input, refused with a message.
function requireText(form, name, { max = 10000, allowEmpty = false } = {}) {
  const v = form[name];
  if (typeof v !== 'string' || (!allowEmpty && v.trim() === '')) throw new RequestError(`缺少参数 ${name}`);
  if (v.length > max) throw new RequestError(`参数 ${name} 过长`);
  return v;
}

function optionalText(form, name, fallback = '', max = 10000) {
  const v = form[name];
  if (typeof v !== 'string') return fallback;
  if (v.length > max) throw new RequestError(`参数 ${name} 过长`);
  return v;
}

function requireInt(form, name, { min = -Infinity, max = Infinity } = {}) {
  const n = typeof form[name] === 'string' ? parseInteger(form[name]) : undefined;
  if (n === undefined) throw new RequestError(`参数 ${name} 无效`);
  if (n < min || n > max) throw new RequestError(`参数 ${name} 超出范围`);
  return n;
}

function optionalInt(form, name, fallback, limits) {
  if (form[name] === undefined || form[name] === '') return fallback;
  return requireInt(form, name, limits);
}

module.exports = { Router, requireText, optionalText, requireInt, optionalInt };
