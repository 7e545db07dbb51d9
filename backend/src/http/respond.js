'use strict';
// Every page request is answered with {result, data, error.message}; the helpers keep that shape in one place.

class RequestError extends Error {
  constructor(message) {
    super(message);
    this.expose = true;
  }
}

function ok(data) {
  return { result: true, data: data === undefined ? {} : data };
}

function fail(message) {
  return { result: false, data: {}, error: { message } };
}

function send(res, status, body, contentType, extraHeaders) {
  if (res.headersSent) return;
  const buf = Buffer.isBuffer(body) ? body : Buffer.from(String(body), 'utf8');
  res.writeHead(status, {
    'Content-Type': contentType,
    'Content-Length': buf.length,
    'Access-Control-Allow-Origin': '*',
    ...extraHeaders,
  });
  res.end(buf);
}

function sendJson(res, obj, status = 200) {
  send(res, status, JSON.stringify(obj), 'application/json; charset=utf-8');
}

module.exports = { RequestError, ok, fail, send, sendJson };
