// Opens Debian's Chromium on a page that includes the shared page script, the way every
// workstation page does. Pages are served through request interception, so nothing leaves
// the browser.
import { chromium } from 'playwright-core';
import { mkdtemp, readFile, rm, stat } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const sourceDir = process.env.TARVO_SOURCE_DIR ||
  path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');
// The parts of the shared page script, in the order the build joins them (resources/CMakeLists.txt).
const sharedScriptParts = ['node_modules/jquery/dist/jquery.min.js', 'resources/scripts/pageChannel.js',
                           'resources/scripts/pageHelpers.js', 'resources/scripts/pageRichText.js'].map((part) => path.join(sourceDir, part));

async function modifiedAt(file) {
  try {
    return (await stat(file)).mtimeMs;
  } catch {
    return -1;
  }
}

// The built file is what pages really get; when it is missing or older than any of its parts,
// the same concatenation is made here so the tests always see the current scripts.
export async function sharedPageScript() {
  const built = process.env.TARVO_BINARY_DIR &&
    path.join(process.env.TARVO_BINARY_DIR, 'resources/gen/jquery.js');
  const newestPart = Math.max(...(await Promise.all(sharedScriptParts.map(modifiedAt))));
  if (built && (await modifiedAt(built)) >= newestPart) {
    return readFile(built, 'utf8');
  }
  const parts = await Promise.all(sharedScriptParts.map((part) => readFile(part, 'utf8')));
  return parts.map((text) => text + '\n').join('');
}

export const ORIGIN = 'http://pages.test';

// Where the test server finds what a page asks for under qrc:/<prefix>/Resources/<folder>/.
const RESOURCE_FOLDERS = {
  'Scripts/Resources/scripts': 'resources/pages',
  'Js/Resources/scripts': 'resources/scripts',
  'Styles/Resources/styles': 'resources/styles',
  'Icon/Resources/icon': 'resources/icons',
  'Background/Resources/background': 'resources/background',
};
const NODE_SCRIPTS = {
  'purify.min.js': 'node_modules/dompurify/dist/purify.min.js',
  'socket.io.min.js': 'node_modules/socket.io-client/dist/socket.io.min.js',
  'viewer.min.js': 'node_modules/viewerjs/dist/viewer.min.js',
  'viewer.min.css': 'node_modules/viewerjs/dist/viewer.min.css',
};
const CONTENT_TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'application/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.gif': 'image/gif',
};

// The browser has no qrc: scheme, so the resource tree is served under /qrc/ of the test
// origin and a page's qrc: addresses are pointed there.
async function resourceFile(pathname) {
  // One sub-folder is allowed (the faces live in icon/face/).
  const match = /^\/qrc\/(\w+\/Resources\/\w+)\/((?:\w+\/)?[\w.-]+)$/.exec(pathname);
  const folder = match && RESOURCE_FOLDERS[match[1]];
  if (!folder) return null;
  const name = match[2];
  const file = folder === 'resources/scripts' && NODE_SCRIPTS[name]
    ? path.join(sourceDir, NODE_SCRIPTS[name])
    : path.join(sourceDir, folder, name);
  try {
    return { contentType: CONTENT_TYPES[path.extname(name)] || 'application/octet-stream',
             body: await readFile(file) };
  } catch {
    return null;
  }
}

// Returns { page, errors, close }. With `body`, a page of that body HTML with the shared script
// in the head, as in every page of the workstation; with `file` (a page of resources/pages),
// that page as it ships, its qrc: resources served from the source tree. `init` is a script
// that runs in every document before the page's own scripts. `expose` maps names to node
// functions the page may call (window[name](...) → Promise of the function's result). With
// `loopback`, the page may open connections to servers on 127.0.0.1 (the engine blocks a page of
// a public origin from reaching the local network otherwise; the workstation's pages come from
// the program's resources and may).
export async function openPage({ body = '', file, init, timezoneId, expose = {}, loopback = false } = {}) {
  const userDataDir = await mkdtemp(path.join(tmpdir(), 'tarvo-pages-'));
  const context = await chromium.launchPersistentContext(userDataDir, {
    executablePath: '/usr/bin/chromium',
    headless: true,
    timezoneId,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync',
           ...(loopback ? ['--disable-features=LocalNetworkAccessChecks,LocalNetworkAccessChecksWebSockets'] : [])],
  });
  if (init) await context.addInitScript(init);
  for (const [name, fn] of Object.entries(expose)) await context.exposeFunction(name, fn);
  const script = await sharedPageScript();
  const html = file
    ? (await readFile(path.join(sourceDir, 'resources/pages', file), 'utf8')).replace(/qrc:\/+/g, '/qrc/')
    : `<!DOCTYPE html><html><head><meta charset="utf-8">
<script src="/Resources/scripts/jquery.js"></script></head><body>${body}</body></html>`;
  await context.route('**/*', async (route) => {
    const url = new URL(route.request().url());
    if (url.origin !== ORIGIN) return route.abort();
    if (url.pathname === '/Resources/scripts/jquery.js' || url.pathname === '/qrc/Js/Resources/scripts/jquery.js') {
      return route.fulfill({ contentType: 'application/javascript; charset=utf-8', body: script });
    }
    if (url.pathname.startsWith('/qrc/')) {
      const resource = await resourceFile(url.pathname);
      return route.fulfill(resource || { status: 404, body: '' });
    }
    if (file && url.pathname !== '/page.html') return route.fulfill({ status: 404, body: '' });
    return route.fulfill({ contentType: 'text/html; charset=utf-8', body: html });
  });
  const page = context.pages()[0] || (await context.newPage());
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  await page.goto(`${ORIGIN}/page.html`);
  await page.waitForFunction(() => window.jQuery && jQuery.isReady);
  return {
    page,
    errors,
    close: async () => {
      await context.close();
      await rm(userDataDir, { recursive: true, force: true });
    },
  };
}
