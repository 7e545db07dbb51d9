'use strict';
// The workstation's pages over the web engine's remote-debugging port (QTWEBENGINE_REMOTE_DEBUGGING):
// a script is evaluated in a page the way a person's click or a test's probe would reach it.
const http = require('node:http');
const path = require('node:path');

const TOP = path.resolve(__dirname, '..', '..');
const WebSocket = require(require.resolve('ws', { paths: [TOP] }));

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Polls test() every 100 ms until it gives a true value, which is returned.
async function until(test, timeoutMs, what) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = await test();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await sleep(100);
  }
}

function getJson(port, pathName) {
  return new Promise((resolve, reject) => {
    http.get({ host: '127.0.0.1', port, path: pathName }, (res) => {
      let body = '';
      res.on('data', (d) => { body += d; });
      res.on('end', () => { try { resolve(JSON.parse(body)); } catch (e) { reject(e); } });
    }).on('error', reject);
  });
}

// A connection to the page whose address holds urlPart: evaluate(expression) resolves to its value
// (promises are awaited); an exception in the page rejects with its text.
async function pageSession(port, urlPart, timeoutMs) {
  const target = await until(async () => {
    const list = await getJson(port, '/json/list').catch(() => []);
    return list.find((t) => t.type === 'page' && t.url.includes(urlPart));
  }, timeoutMs, `the page ${urlPart}`);
  const ws = new WebSocket(target.webSocketDebuggerUrl);
  await new Promise((resolve, reject) => { ws.once('open', resolve); ws.once('error', reject); });
  let id = 0;
  const waiting = new Map();
  ws.on('message', (data) => {
    const message = JSON.parse(data);
    const w = waiting.get(message.id);
    if (w) { waiting.delete(message.id); w(message); }
  });
  ws.on('close', () => {
    for (const [, w] of waiting) w({ error: { message: 'the page connection closed' } });
    waiting.clear();
  });
  // Sends one protocol command; resolves to its result, rejects with its error.
  const command = (method, params) => {
    const n = ++id;
    ws.send(JSON.stringify({ id: n, method, params: params || {} }));
    return new Promise((resolve, reject) => waiting.set(n, (m) => {
      if (m.error) reject(new Error(`${urlPart}: ${m.error.message}`));
      else resolve(m.result || {});
    }));
  };
  return {
    command,
    async evaluate(expression) {
      const result = await command('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
      if (result.exceptionDetails) {
        const d = result.exceptionDetails;
        throw new Error(`${urlPart}: ${(d.exception && d.exception.description) || d.text}`);
      }
      return result.result && result.result.value;
    },
    close() { ws.close(); },
  };
}

module.exports = { sleep, until, getJson, pageSession };
