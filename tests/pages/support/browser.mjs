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
const helpersFile = path.join(sourceDir, 'resources/scripts/pageHelpers.js');

async function modifiedAt(file) {
  try {
    return (await stat(file)).mtimeMs;
  } catch {
    return -1;
  }
}

// The built file is what pages really get; when it is missing or older than the helpers'
// source, the same concatenation is made here so the tests always see the current helpers.
export async function sharedPageScript() {
  const built = process.env.TARVO_BINARY_DIR &&
    path.join(process.env.TARVO_BINARY_DIR, 'resources/gen/jquery.js');
  if (built && (await modifiedAt(built)) >= (await modifiedAt(helpersFile))) {
    return readFile(built, 'utf8');
  }
  const jquery = await readFile(path.join(sourceDir, 'node_modules/jquery/dist/jquery.min.js'), 'utf8');
  return jquery + '\n' + (await readFile(helpersFile, 'utf8')) + '\n';
}

const ORIGIN = 'http://pages.test';

// Returns { page, errors, close }. `body` is the page's body HTML; the shared script sits in
// the head as in every page of the workstation.
export async function openPage({ body = '', timezoneId } = {}) {
  const userDataDir = await mkdtemp(path.join(tmpdir(), 'tarvo-pages-'));
  const context = await chromium.launchPersistentContext(userDataDir, {
    executablePath: '/usr/bin/chromium',
    headless: true,
    timezoneId,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
  const script = await sharedPageScript();
  const html = `<!DOCTYPE html><html><head><meta charset="utf-8">
<script src="/Resources/scripts/jquery.js"></script></head><body>${body}</body></html>`;
  await context.route('**/*', (route) => {
    const url = new URL(route.request().url());
    if (url.origin !== ORIGIN) return route.abort();
    if (url.pathname === '/Resources/scripts/jquery.js') {
      return route.fulfill({ contentType: 'application/javascript; charset=utf-8', body: script });
    }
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
