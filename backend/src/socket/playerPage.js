'use strict';
// The player simulator page, served on the socket port under /player/.

const fs = require('node:fs');
const path = require('node:path');
const { sendJson } = require('../httpReply');

const PAGE_DIR = path.resolve(__dirname, '..', 'player');
// Face pictures are the workstation's own; the page falls back to the "[s:N]" text without them.
const FACE_DIR = path.resolve(__dirname, '..', '..', '..', 'resources', 'icons', 'face');
const FILES = {
  '/player/': ['index.html', 'text/html; charset=utf-8'],
  '/player/index.html': ['index.html', 'text/html; charset=utf-8'],
  '/player/player.js': ['player.js', 'text/javascript; charset=utf-8'],
  '/player/sanitize.js': ['sanitize.js', 'text/javascript; charset=utf-8'],
  '/player/player.css': ['player.css', 'text/css; charset=utf-8'],
};

// Agents' HTML is rebuilt by the page's own sanitiser; the policy is a second wall: no script but
// the page's own, pictures from anywhere.
const SECURITY_HEADERS = {
  'Content-Security-Policy': "default-src 'self'; img-src * data: blob:; style-src 'self' 'unsafe-inline'; connect-src 'self' ws: wss:; script-src 'self'; object-src 'none'; base-uri 'none'; form-action 'none'",
  'X-Content-Type-Options': 'nosniff',
  'Referrer-Policy': 'no-referrer',
};

// Answers true when it handled the request.
function servePlayerPage(req, res, directory) {
  const url = new URL(req.url, 'http://localhost');
  if (req.method !== 'GET' && req.method !== 'HEAD') return false;
  if (url.pathname === '/player') {
    res.writeHead(301, { Location: '/player/' });
    res.end();
    return true;
  }
  if (url.pathname === '/player/products.json') {
    sendJson(res, 200, directory.allProducts().map((p) => ({ productCode: p.productCode, productName: p.productName })), SECURITY_HEADERS);
    return true;
  }
  const face = /^\/player\/face\/(\d{1,3})\.gif$/.exec(url.pathname);
  const file = face ? [path.join(FACE_DIR, `${Number(face[1])}.gif`), 'image/gif'] : FILES[url.pathname];
  if (!file) return false;
  fs.readFile(face ? file[0] : path.join(PAGE_DIR, file[0]), (err, body) => {
    if (err) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': file[1], 'Cache-Control': 'no-cache', ...SECURITY_HEADERS });
    res.end(req.method === 'HEAD' ? undefined : body);
  });
  return true;
}

module.exports = { servePlayerPage };
