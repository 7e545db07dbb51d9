'use strict';
// Drives a page of a workstation running in another process, through the web engine's remote
// debugging port (the DevTools protocol spoken directly: the web engine offers no browser contexts,
// which the usual automation libraries need). Run with node --experimental-websocket:
//   node remotePage.js PORT PAGE ACTION SELECTOR
//   PAGE      a part of the page's address, e.g. "confirmChangeService.html"
//   ACTION    "click": waits until the element shows, then presses and releases the mouse on its
//             centre; "text": the element's text
// Prints "ok <text>" or "failed <reason>" as its last line; exits 0 either way.

const [port, pagePart, action, selector] = process.argv.slice(2);
const WAIT_MS = 20000;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function findTarget() {
  const deadline = Date.now() + WAIT_MS;
  while (Date.now() < deadline) {
    try {
      const targets = await (await fetch(`http://127.0.0.1:${port}/json/list`)).json();
      const target = targets.find((t) => t.type === 'page' && String(t.url).includes(pagePart));
      if (target) return target;
    } catch (e) {
      // not listening yet
    }
    await sleep(200);
  }
  throw new Error(`no page with "${pagePart}"`);
}

function connect(url) {
  const socket = new WebSocket(url);
  let nextId = 0;
  const waiting = new Map();
  socket.addEventListener('message', (event) => {
    const message = JSON.parse(event.data);
    const pending = waiting.get(message.id);
    if (!pending) return;
    waiting.delete(message.id);
    if (message.error) pending.reject(new Error(message.error.message));
    else pending.resolve(message.result);
  });
  const send = (method, params = {}) => new Promise((resolve, reject) => {
    const id = ++nextId;
    waiting.set(id, { resolve, reject });
    socket.send(JSON.stringify({ id, method, params }));
  });
  return new Promise((resolve, reject) => {
    socket.addEventListener('open', () => resolve({ send, close: () => socket.close() }));
    socket.addEventListener('error', () => reject(new Error('the debugging connection failed')));
  });
}

async function evaluate(session, expression) {
  const { result, exceptionDetails } = await session.send('Runtime.evaluate', { expression, returnByValue: true });
  if (exceptionDetails) throw new Error(exceptionDetails.text);
  return result.value;
}

// The centre of the element in the page's viewport, once it is shown; null while it is not.
function centreScript() {
  return `(function () {
    var el = document.querySelector(${JSON.stringify(selector)});
    if (!el) return null;
    var r = el.getBoundingClientRect();
    if (r.width === 0 || r.height === 0 || el.closest('[hidden]')) return null;
    return { x: r.left + r.width / 2, y: r.top + r.height / 2, text: el.textContent };
  })()`;
}

(async () => {
  const target = await findTarget();
  const session = await connect(target.webSocketDebuggerUrl);
  try {
    let found = null;
    const deadline = Date.now() + WAIT_MS;
    while (!(found = await evaluate(session, centreScript())) && Date.now() < deadline) await sleep(200);
    if (!found) throw new Error(`"${selector}" is not shown`);
    if (action === 'text') {
      console.log('ok ' + found.text);
      return;
    }
    if (action !== 'click') throw new Error(`unknown action ${action}`);
    for (const type of ['mousePressed', 'mouseReleased']) {
      await session.send('Input.dispatchMouseEvent', { type, x: found.x, y: found.y, button: 'left', clickCount: 1 });
    }
    console.log('ok clicked');
  } finally {
    session.close();
  }
})().catch((e) => console.log('failed ' + String(e.message).split('\n')[0]));
