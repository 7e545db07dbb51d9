import { readFileSync } from 'node:fs';

// A stand-in for the native window behind a page. It arrives the way the real one does: the
// shared page script opens a web channel on qt.webChannelTransport and sets
// window.mainWindowObject from it; here the channel opens only when the test says so, like a
// slow connection. Every call of a bridge method is recorded in the page.
//
// With `post` (the name of a function given to openPage's `expose`), the channel also carries the
// page host that service.post goes through: each post calls that function in node with
// (path, fields as [name, value] pairs, timeoutMs) and answers the page with what it resolves to,
// { ok, text }; a rejection is a failed request.
//
// With `translate`, the host also takes translation requests (service.translate): each is kept in
// the page, untouched, until the test answers it with answerTranslation (or never does).

function installFakeChannel(methods, post, translate) {
  const calls = [];
  const translations = [];
  let open = null;
  let finished = () => {};
  const bridge = {};
  for (const name of methods) {
    bridge[name] = (...args) => { calls.push({ name, args }); };
  }
  const objects = { mainWindowObject: bridge };
  if (post || translate) {
    objects.tarvoPageHost = {
      postFinished: { connect: (callback) => { finished = callback; } },
      ready: () => {},
    };
  }
  if (post) {
    objects.tarvoPageHost.post = (requestId, path, fieldsJson, timeoutMs) => {
      Promise.resolve()
        .then(() => window[post](path, JSON.parse(fieldsJson), timeoutMs))
        .then((r) => finished(requestId, Boolean(r && r.ok), String(r && r.text)),
              (e) => finished(requestId, false, String(e && e.message)));
    };
  }
  if (translate) {
    objects.tarvoPageHost.translate = (...args) => { translations.push(args); };
  }
  window.qt = { webChannelTransport: {} };
  window.QWebChannel = function (transport, opened) {
    open = () => opened({ objects });
  };
  window.__fakeChannel = {
    open: () => { if (open) open(); },
    take: () => calls.splice(0),
    count: () => calls.length,
    translations: () => translations.splice(0),
    translationCount: () => translations.length,
    answer: (requestId, ok, text) => finished(requestId, ok, text),
  };
}

// The slots of every page's bridge, page (its file name without ".html") -> slot signatures. The
// workstation's unit tests check that each real bridge holds exactly these and that the page's
// scripts call them all, so a stand-in built from it offers what the page really gets.
const PAGE_BRIDGES = JSON.parse(readFileSync(new URL('../../support/pageBridges.json', import.meta.url), 'utf8'));

// The names of the slots the bridge of `page` ("sayBox.html" or "sayBox") offers.
export function pageSlots(page) {
  const signatures = PAGE_BRIDGES[String(page).replace(/\.html$/, '')];
  if (!signatures) throw new Error(`no bridge is listed for ${page} in tests/support/pageBridges.json`);
  return [...new Set(signatures.map((signature) => signature.replace(/\(.*$/, '')))];
}

// The init script for openPage({ init }): the bridge the workstation gives `page` (a page file
// name), or, for a page of the test's own, one offering exactly `page` (a list of method names).
export function fakeChannel(page, { post, translate = false } = {}) {
  const methods = Array.isArray(page) ? page : pageSlots(page);
  return `(${installFakeChannel})(${JSON.stringify(methods)}, ${JSON.stringify(post || null)}, ${Boolean(translate)});`;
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

// The translation requests made since the last look, oldest first: { requestId, q, to, timeoutMs }.
export async function takeTranslations(page) {
  return (await page.evaluate(() => window.__fakeChannel.translations()))
    .map(([requestId, q, to, timeoutMs]) => ({ requestId, q, to, timeoutMs }));
}

// Resolves once at least n translation requests are waiting to be taken.
export async function waitForTranslations(page, n, timeout = 10000) {
  await page.waitForFunction((k) => window.__fakeChannel.translationCount() >= k, n, { timeout });
}

// The host's answer to translation request `requestId`: ok with the service's answer body, or a
// failure with its reason.
export function answerTranslation(page, requestId, ok, text) {
  return page.evaluate(([id, o, t]) => window.__fakeChannel.answer(id, o, t), [requestId, ok, text]);
}
