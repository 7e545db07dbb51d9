'use strict';
// Drives a page of a workstation running in another process, through the web engine's remote
// debugging port: node remotePage.js PORT PAGE ACTION SELECTOR
//   PAGE      a part of the page's address, e.g. "confirmChangeService.html"
//   ACTION    "click" (waits until the element shows, then a real mouse click) or "text"
// Prints "ok <text>" or "failed <reason>"; exits 0 either way so the caller reads the reason.
const { chromium } = require('playwright-core');

const [port, pagePart, action, selector] = process.argv.slice(2);
const WAIT_MS = 20000;

async function findPage(browser) {
  const deadline = Date.now() + WAIT_MS;
  while (Date.now() < deadline) {
    for (const context of browser.contexts()) {
      for (const page of context.pages()) if (page.url().includes(pagePart)) return page;
    }
    await new Promise((resolve) => setTimeout(resolve, 200));
  }
  throw new Error(`no page with "${pagePart}"`);
}

(async () => {
  const browser = await chromium.connectOverCDP(`http://127.0.0.1:${port}`, { timeout: WAIT_MS });
  try {
    const page = await findPage(browser);
    const element = page.locator(selector).first();
    if (action === 'click') {
      await element.click({ timeout: WAIT_MS });
      console.log('ok clicked');
    } else if (action === 'text') {
      console.log('ok ' + (await element.textContent({ timeout: WAIT_MS })));
    } else {
      throw new Error(`unknown action ${action}`);
    }
  } finally {
    // Leaves the workstation running: only this connection goes.
    await browser.close().catch(() => {});
  }
})().catch((e) => console.log('failed ' + String(e.message).split('\n')[0]));
