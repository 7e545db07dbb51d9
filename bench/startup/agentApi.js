'use strict';
// An agent's own requests to the reference back end over HTTP, as the workstation makes them.
const path = require('node:path');
const { TOP } = require('./launch');

const { buildLoginBody } = require(path.join(TOP, 'backend', 'src', 'http', 'loginBody'));

async function postForm(backend, route, form) {
  const res = await fetch(`http://127.0.0.1:${backend.httpPort}/${route}`, {
    method: 'POST', headers: { 'Content-Type': 'application/x-www-form-urlencoded' }, body: form,
  });
  return res.json();
}

// Logs the agent in; resolves to its uid and token.
async function loginToken(backend, username, password) {
  const json = await postForm(backend, 'api/checkLogin', buildLoginBody(username, password, backend.signKey));
  if (json.result !== true) throw new Error(`login of ${username} refused`);
  const unb64 = (s) => Buffer.from(s, 'base64').toString('utf8');
  return { uid: unb64(json.data.uid), token: unb64(json.data.token) };
}

// Signs the agent in for today's shift, as the workstation's attendance question does, so that a
// workstation started later has nothing to ask.
async function signInForToday(backend, username, password) {
  const { uid, token } = await loginToken(backend, username, password);
  const json = await postForm(backend, 'api/ol', new URLSearchParams({ uid, token, type: '0', format: 'json' }));
  if (json.result !== true) throw new Error(`${username} could not sign in for today: ${(json.error && json.error.message) || ''}`);
}

module.exports = { loginToken, signInForToday };
