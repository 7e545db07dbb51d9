// A stand-in for the native window behind a page. It arrives the way the real one does: the
// shared page script opens a web channel on qt.webChannelTransport and sets
// window.mainWindowObject from it; here the channel opens only when the test says so, like a
// slow connection. Every call of a bridge method is recorded in the page.

function installFakeChannel(methods) {
  const calls = [];
  let open = null;
  const bridge = {};
  for (const name of methods) {
    bridge[name] = (...args) => { calls.push({ name, args }); };
  }
  window.qt = { webChannelTransport: {} };
  window.QWebChannel = function (transport, opened) {
    open = () => opened({ objects: { mainWindowObject: bridge } });
  };
  window.__fakeChannel = {
    open: () => { if (open) open(); },
    take: () => calls.splice(0),
  };
}

// The init script for openPage({ init }) of a page whose window offers these methods.
export function fakeChannel(methods) {
  return `(${installFakeChannel})(${JSON.stringify(methods)});`;
}

export async function openChannel(page) {
  await page.evaluate(() => window.__fakeChannel.open());
  await page.waitForFunction(() => window.mainWindowObject !== undefined);
}

// The calls made since the last look, oldest first.
export function takeCalls(page) {
  return page.evaluate(() => window.__fakeChannel.take());
}
