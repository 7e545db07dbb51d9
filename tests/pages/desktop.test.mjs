import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { openPage } from './support/browser.mjs';

const body = `
  <input id="text" type="text" value="abc">
  <input id="untyped" value="abc">
  <input id="readonly" type="text" value="abc" readonly>
  <input id="disabled" type="text" value="abc" disabled>
  <input id="password" type="password" value="abc">
  <input id="number" type="number" value="123">
  <textarea id="area">abc</textarea>
  <textarea id="readonlyArea" readonly>abc</textarea>
  <button id="button">b</button>
  <a id="link" href="#x" draggable="true">link</a>`;

let browser;
before(async () => {
  browser = await openPage({ body });
  // Record, after the page's own handler has run, whether Backspace was suppressed.
  await browser.page.evaluate(() => {
    window.lastBackspaceSuppressed = null;
    document.addEventListener('keydown', (e) => { if (e.keyCode === 8) window.lastBackspaceSuppressed = e.defaultPrevented; });
  });
});
after(async () => { await browser?.close(); });

async function pressBackspace(selector, stopAll) {
  const { page } = browser;
  await page.evaluate((s) => { window.stopAll = s; }, stopAll);
  await page.focus(selector);
  await page.evaluate((sel) => { const el = document.querySelector(sel); if (el.setSelectionRange && el.type !== 'number') el.setSelectionRange(3, 3); }, selector);
  await page.keyboard.press('Backspace');
  return page.evaluate((sel) => ({ value: document.querySelector(sel).value, suppressed: window.lastBackspaceSuppressed }), selector);
}

test('Backspace edits only in editable text fields, and nowhere while stopAll is set', async () => {
  const cases = [
    // selector, stopAll, suppressed, value after
    ['#text', false, false, 'ab'],
    ['#untyped', false, false, 'ab'],
    ['#password', false, false, 'ab'],
    ['#area', false, false, 'ab'],
    ['#readonly', false, true, 'abc'],
    ['#readonlyArea', false, true, 'abc'],
    ['#number', false, true, '123'],
    ['#button', false, true, ''],
    ['#text', true, true, 'ab'],   // already "ab" from the first case: unchanged now
    ['#area', true, true, 'ab'],
  ];
  for (const [selector, stopAll, suppressed, value] of cases) {
    const got = await pressBackspace(selector, stopAll);
    assert.deepEqual(got, { value, suppressed }, `${selector} with stopAll=${stopAll}`);
  }
});

test('stopAll starts false', async () => {
  const fresh = await openPage();
  try {
    assert.equal(await fresh.page.evaluate(() => window.stopAll), false);
  } finally {
    await fresh.close();
  }
});

test('no context menu, no drag start, confirm and open do nothing', async () => {
  const { page } = browser;
  let dialogs = 0;
  page.on('dialog', (d) => { dialogs++; d.dismiss(); });
  const got = await page.evaluate(() => {
    const suppressed = (e) => {
      document.getElementById('link').dispatchEvent(e);
      return e.defaultPrevented;
    };
    return {
      contextMenuSuppressed: suppressed(new MouseEvent('contextmenu', { bubbles: true, cancelable: true })),
      dragSuppressed: suppressed(new DragEvent('dragstart', { bubbles: true, cancelable: true })),
      confirmResult: confirm('really?'),
      openResult: window.open('http://pages.test/other.html'),
    };
  });
  assert.deepEqual(got, { contextMenuSuppressed: true, dragSuppressed: true, confirmResult: undefined, openResult: undefined });
  assert.equal(dialogs, 0);
  assert.equal(page.context().pages().length, 1);
});

test('outside the workstation the channel stays quiet and service.post rejects', async () => {
  const { page, errors } = browser;
  const got = await page.evaluate(async () => {
    let message = null;
    try {
      await service.post('api/getHSList', { format: 'json' }, 3000);
    } catch (e) {
      message = e instanceof Error ? e.message : String(e);
    }
    return { bridge: typeof window.mainWindowObject, message };
  });
  assert.equal(got.bridge, 'undefined');
  assert.match(got.message, /not connected/);
  assert.deepEqual(errors, []);
});
