'use strict';
// Writing an HTTP answer in one go, for both ports: the HTTP API and file host, and the socket port's
// player page. Headers common to a whole port are set by that port's server before its handlers run.

function send(res, status, body, contentType, extraHeaders) {
  if (res.headersSent) return;
  const buf = Buffer.isBuffer(body) ? body : Buffer.from(String(body), 'utf8');
  res.writeHead(status, { 'Content-Type': contentType, 'Content-Length': buf.length, ...extraHeaders });
  res.end(buf);
}

function sendJson(res, status, value, extraHeaders) {
  send(res, status, JSON.stringify(value), 'application/json; charset=utf-8', extraHeaders);
}

module.exports = { send, sendJson };
