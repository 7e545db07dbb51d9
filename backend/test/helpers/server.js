'use strict';
// Starts the back end in-process on free loopback ports with a throw-away database and test control
// on. Callers must close() it.
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const { start } = require('../../src/server');
const { buildLoginBody } = require('../../src/http/loginBody');
const { fromBase64 } = require('../../src/domain/base64');

const TEST_SETTINGS = path.join(__dirname, '..', '..', 'settings', 'test.json');

// How long a test waits to see that something does not happen (an event that must not arrive). On
// loopback an answer that comes at all comes within a few milliseconds.
const QUIET_MS = 300;

// overrides: settings to change; options.testControl: false to start without test control.
async function startTestServer(overrides = {}, options = {}) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tarvo-backend-'));
  const srv = await start({
    settingsPath: TEST_SETTINGS,
    testControl: options.testControl !== false,
    settings: {
      httpPort: 0,
      socketPort: 0,
      dbPath: path.join(dir, 'store.db'),
      uploadDir: path.join(dir, 'uploads'),
      patchDir: path.join(dir, 'patches'),
      ...overrides,
    },
  });
  return {
    httpPort: srv.httpPort,
    socketPort: srv.socketPort,
    baseUrl: `http://127.0.0.1:${srv.httpPort}/`,
    ctx: srv.ctx,
    issuedPlayerKeys: srv.issuedPlayerKeys,
    dir,
    async close() {
      await srv.close();
      fs.rmSync(dir, { recursive: true, force: true });
    },
  };
}

// POSTs form fields (UTF-8, URL-encoded) and returns { status, text, json }.
async function postForm(baseUrl, pathName, fields) {
  const res = await fetch(baseUrl + pathName, {
    method: 'POST',
    headers: { 'Content-Type': 'application/x-www-form-urlencoded' },
    body: new URLSearchParams({ format: 'json', ...fields }).toString(),
  });
  const text = await res.text();
  let json = null;
  try { json = JSON.parse(text); } catch { /* not JSON: callers look at text */ }
  return { status: res.status, text, json };
}

async function postRaw(baseUrl, pathName, body) {
  const res = await fetch(baseUrl + pathName, {
    method: 'POST',
    headers: { 'Content-Type': 'application/x-www-form-urlencoded' },
    body,
  });
  const text = await res.text();
  let json = null;
  try { json = JSON.parse(text); } catch { /* not JSON */ }
  return { status: res.status, text, json };
}

// POSTs a body from another loopback address (any 127.x.y.z reaches the server), for limits kept per
// address; returns { status, json }.
function postFrom(localAddress, baseUrl, pathName, body) {
  return new Promise((resolve, reject) => {
    const req = http.request(new URL(pathName, baseUrl), {
      method: 'POST', localAddress, headers: { 'Content-Type': 'application/x-www-form-urlencoded' },
    }, (res) => {
      let text = '';
      res.setEncoding('utf8');
      res.on('data', (d) => { text += d; });
      res.on('end', () => {
        let json = null;
        try { json = JSON.parse(text); } catch { /* not JSON */ }
        resolve({ status: res.statusCode, json });
      });
    });
    req.on('error', reject);
    req.end(body);
  });
}

const unb64 = fromBase64;

// Logs in as the workstation does; returns { uid, token, companyId, answer }.
async function login(server, username, password) {
  const body = buildLoginBody(username, password, server.ctx.settings.signKey);
  const { json } = await postRaw(server.baseUrl, 'api/checkLogin', body);
  if (!json || json.result !== true) throw new Error(`login of ${username} refused: ${JSON.stringify(json)}`);
  return { uid: unb64(json.data.uid), token: unb64(json.data.token), companyId: json.data.companyId, answer: json };
}

// account: one of ACCOUNTS in ./seed.
function loginAs(server, account) {
  return login(server, account.username, account.password);
}

// A server for one socket test and the clients the test opens (pass each to track); the clients
// and the server are closed when the test ends.
async function startSocketTest(t, overrides) {
  const server = await startTestServer(overrides);
  const clients = [];
  t.after(async () => {
    for (const c of clients) c.close();
    await server.close();
  });
  const track = (c) => { clients.push(c); return c; };
  return { server, url: `http://127.0.0.1:${server.socketPort}`, track };
}

module.exports = { startTestServer, startSocketTest, postForm, postRaw, postFrom, login, loginAs, unb64, QUIET_MS };
