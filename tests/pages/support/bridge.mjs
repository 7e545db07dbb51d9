// A stand-in for the native window behind a page. It arrives the way the real one does: the
// shared page script opens a web channel on qt.webChannelTransport and sets
// window.mainWindowObject from it; here the channel opens only when the test says so, like a
// slow connection. Every call of a bridge method is recorded in the page.
//
// With `post` (the name of a function given to openPage's `expose`), the channel also carries the
// page host that service.post goes through: each post calls that function in node with
// (path, fields as [name, value] pairs, timeoutMs) and answers the page with what it resolves to,
// { ok, text }; a rejection is a failed request.

function installFakeChannel(methods, post) {
  const calls = [];
  let open = null;
  const bridge = {};
  for (const name of methods) {
    bridge[name] = (...args) => { calls.push({ name, args }); };
  }
  const objects = { mainWindowObject: bridge };
  if (post) {
    let finished = () => {};
    objects.tarvoPageHost = {
      postFinished: { connect: (callback) => { finished = callback; } },
      ready: () => {},
      post: (requestId, path, fieldsJson, timeoutMs) => {
        Promise.resolve()
          .then(() => window[post](path, JSON.parse(fieldsJson), timeoutMs))
          .then((r) => finished(requestId, Boolean(r && r.ok), String(r && r.text)),
                (e) => finished(requestId, false, String(e && e.message)));
      },
    };
  }
  window.qt = { webChannelTransport: {} };
  window.QWebChannel = function (transport, opened) {
    open = () => opened({ objects });
  };
  window.__fakeChannel = {
    open: () => { if (open) open(); },
    take: () => calls.splice(0),
    count: () => calls.length,
  };
}

// The init script for openPage({ init }) of a page whose window offers these methods.
export function fakeChannel(methods, { post } = {}) {
  return `(${installFakeChannel})(${JSON.stringify(methods)}, ${JSON.stringify(post || null)});`;
}

export async function openChannel(page) {
  await page.evaluate(() => window.__fakeChannel.open());
  await page.waitForFunction(() => window.mainWindowObject !== undefined);
}

// Resolves once at least n calls are waiting to be taken.
export async function waitForCalls(page, n, timeout = 10000) {
  await page.waitForFunction((k) => window.__fakeChannel.count() >= k, n, { timeout });
}

// The calls made since the last look, oldest first.
export function takeCalls(page) {
  return page.evaluate(() => window.__fakeChannel.take());
}
