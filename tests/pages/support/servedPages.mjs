// The main window's pages against the reference back end on loopback: service.post goes to the
// back end as the native host sends it (a form body to the service base URL + path), and every
// request is recorded with its fields in order and its time-out. A test can make requests fail
// the way a lost network does, or hold them until it lets them go.
import { openPage } from './browser.mjs';
import { fakeChannel, openChannel, takeCalls, waitForCalls } from './bridge.mjs';
import { requireFromBackend } from './protocol.mjs';

export const { startTestServer, loginAs } = requireFromBackend('./test/helpers/server.js');
export const { ACCOUNTS, PLAYERS } = requireFromBackend('./test/helpers/seed.js');

export const b64 = (text) => Buffer.from(text, 'utf8').toString('base64');
export const unb64 = (text) => Buffer.from(text, 'base64').toString('utf8');
export const b64Json = (value) => b64(JSON.stringify(value));

// Opens `file` with a fake main window (offering its bridge's slots); its requests reach `server`. The result has
//   requests: what the page posted, { path, fields, timeoutMs }, oldest first;
//   network: 'up', 'down' (every request fails unanswered) or a function (path) → boolean, true
//            when that request is to fail;
//   hold(): later requests wait until release() lets them go;
//   call(name, ...args): a page call as native code makes it, every argument a text; resolves with
//            what the page function returns, awaited;
//   calls(): the slot calls since the last look.
export async function openServedPage(file, server) {
  const state = { requests: [], network: 'up', held: null };
  async function post(path, fields, timeoutMs) {
    state.requests.push({ path, fields, timeoutMs });
    if (state.held) await state.held.promise;
    const down = state.network === 'down' || (typeof state.network === 'function' && state.network(path));
    if (down) throw new Error('network unreachable');
    const res = await fetch(server.baseUrl + path, {
      method: 'POST',
      headers: { 'Content-Type': 'application/x-www-form-urlencoded; charset=utf-8' },
      body: new URLSearchParams(fields).toString(),
    });
    return { ok: res.ok, text: await res.text() };
  }
  const browser = await openPage({ file, init: fakeChannel(file, { post: '__servicePost' }),
                                   expose: { __servicePost: post } });
  await openChannel(browser.page);
  Object.defineProperty(browser, 'requests', { get: () => state.requests });
  Object.defineProperty(browser, 'network', { get: () => state.network, set: (v) => { state.network = v; } });
  browser.hold = () => {
    let release;
    const promise = new Promise((resolve) => { release = resolve; });
    state.held = { promise, release };
  };
  browser.release = () => {
    const held = state.held;
    state.held = null;
    held?.release();
  };
  browser.call = (name, ...args) => browser.page.evaluate(([n, a]) => window[n](...a), [name, args]);
  browser.calls = () => takeCalls(browser.page);
  browser.waitForCalls = (n) => waitForCalls(browser.page, n);
  return browser;
}

// Pictures that cannot be loaded (a player's own picture on an address nobody serves) are no page
// faults.
export const scriptErrors = (browser) => browser.errors.filter((e) => !e.startsWith('Failed to load resource'));

// The session data of a player, as native code hands it to the user list page.
export function playerData(uid, more = {}) {
  return {
    userRoleName: '勇士', uid, productCode: uid.split('___')[0], isService: false, userOnline: true,
    deviceName: 'iPhone 14', deviceOs: 'iPhone OS 17', noteName: '', taged: false, canPush: false, isVip: false,
    vipLevelName: '', iconUrl: '', noReadNum: 0, ...more,
  };
}
