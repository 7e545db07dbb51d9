import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { openPage, ORIGIN } from './support/browser.mjs';
import { fakeChannel, openChannel, takeCalls } from './support/bridge.mjs';

const b64 = (text) => Buffer.from(text, 'utf8').toString('base64');
const colleagueList = (list) => b64(JSON.stringify(list));
const DEFAULT_AVATAR = '/qrc/Icon/Resources/icon/defaultAvatar.png';
const HOSTILE = '<img src=x onerror="window.__ran=1">';
// A note an agent may well type: both quote kinds, a backslash, line breaks, the field separator
// of other texts, Chinese.
const NOTE = '玩家说 "充值没到账"\n他又说 \'已经等了一天\' \\ 请跟进\n\n末行 |@| 完';

// Pictures that do not load (the avatar cases below fail on purpose) are no page faults.
const scriptErrors = (browser) => browser.errors.filter((e) => !e.startsWith('Failed to load resource'));

// How the native side hands free text to a page: a single-quoted script string literal.
function literal(text) {
  return "'" + text.replace(/\\/g, '\\\\').replace(/'/g, "\\'").replace(/\n/g, '\\n')
    .replace(/\r/g, '\\r').replace(/\u2028/g, '\\u2028').replace(/\u2029/g, '\\u2029') + "'";
}

describe('transfer request page', () => {
  let browser;
  let page;
  before(async () => {
    browser = await openPage({ file: 'changeService.html',
                               init: fakeChannel('changeService.html') });
    page = browser.page;
  });
  after(async () => { await browser?.close(); });

  const setList = (player, self, encoded) =>
    page.evaluate(([p, s, e]) => setServerList(p, s, e), [player, self, encoded]);
  const line = (uid) => page.locator(`#colleagues li[data-uid="${uid}"]`);
  const buttonText = () => page.locator('#transfer').textContent();
  const selectedUids = () => page.$$eval('#colleagues .is-selected', (ls) => ls.map((l) => l.dataset.uid));

  test('one press sends one request, with the note as typed, once the window is connected', async () => {
    await setList('p1', 'me', colleagueList([
      { uid: 'me', nickName: '我自己', username: 'alice' },
      { uid: 'c1', nickName: '小李', username: 'bob' },
      { uid: 2, nickName: '小王', username: 'carol' },
    ]));
    assert.match(await line('me').textContent(), /我自己\s*\(自己\)/);

    // The own line cannot be chosen, and nothing goes out without a choice.
    await line('me').click();
    await page.click('#transfer');
    assert.deepEqual(await selectedUids(), []);

    await line('c1').click();
    await page.fill('#note', NOTE);
    // The native window is not connected yet: the press is not lost to a half-sent request.
    await page.click('#transfer');
    assert.equal(await buttonText(), '立即转接');

    await openChannel(page);
    await page.click('#transfer');
    await page.click('#transfer');
    assert.deepEqual(await takeCalls(page), [
      { name: 'requestChangeService', args: ['p1|tvCut|c1|tvCut|' + NOTE] },
    ]);
    assert.equal(await buttonText(), '等待确认...');

    // Choosing a line again (another, or the same after a refusal) allows the next request.
    await line('me').click();
    await page.click('#transfer');
    assert.deepEqual(await takeCalls(page), []);
    await line('2').click();
    assert.equal(await buttonText(), '立即转接');
    await page.click('#transfer');
    await line('2').click();
    await page.click('#transfer');
    assert.deepEqual((await takeCalls(page)).map((c) => c.args[0]),
                     ['p1|tvCut|2|tvCut|' + NOTE, 'p1|tvCut|2|tvCut|' + NOTE]);
    assert.deepEqual(scriptErrors(browser), []);
  });

  test('a new list ends the wait and the choice; the note stays for the same player only', async () => {
    const list = colleagueList([{ uid: 'me', nickName: '我' }, { uid: 'c1', nickName: '小李' }]);
    await openChannel(page);
    await setList('p1', 'me', list);
    await line('c1').click();
    await page.fill('#note', NOTE);
    await page.click('#transfer');
    assert.equal((await takeCalls(page)).length, 1);

    await setList('p1', 'me', list);
    assert.equal(await buttonText(), '立即转接');
    assert.deepEqual(await selectedUids(), []);
    assert.equal(await page.inputValue('#note'), NOTE);
    await page.click('#transfer');
    assert.deepEqual(await takeCalls(page), []);

    await setList('p2', 'me', list);
    assert.equal(await page.inputValue('#note'), '');
    await line('c1').click();
    await page.click('#transfer');
    assert.deepEqual((await takeCalls(page)).map((c) => c.args[0]), ['p2|tvCut|c1|tvCut|']);

    // Without both uids nothing is sent, whatever is chosen.
    for (const [player, self] of [['', 'me'], ['p1', '']]) {
      await setList(player, self, list);
      await line('c1').click();
      await page.click('#transfer');
      assert.deepEqual(await takeCalls(page), [], `player "${player}", self "${self}"`);
    }
  });

  test('empty or damaged lists show the empty state; odd entries are skipped', async () => {
    const cases = [
      // name, list argument, lines drawn
      ['empty list', b64('[]'), []],
      ['not Base64', '%%%%', []],
      ['no argument', undefined, []],
      ['Base64 of broken JSON', b64('[{"uid":"c1",'), []],
      ['an object, not a list', b64('{"uid":"c1","nickName":"A"}'), []],
      ['entries that are no colleagues', b64('[null,7,"c9",[],{"uid":"c1","nickName":"小李"}]'), ['小李']],
      ['a colleague without a nick name', colleagueList([{ uid: 'c3', username: 'dave' }, { uid: 'c4' }]),
       ['dave', 'c4']],
    ];
    for (const [name, encoded, names] of cases) {
      await setList('p1', 'me', encoded);
      const got = await page.evaluate(() => ({
        names: $('#colleagues .colleague-name').map((i, el) => el.textContent).get(),
        empty: $('#colleaguesEmpty').is(':visible') ? $('#colleaguesEmpty').text() : null,
      }));
      assert.deepEqual(got, { names, empty: names.length ? null : '暂时没有可转接的客服' }, name);
    }
    await page.click('#transfer');
    assert.deepEqual(await takeCalls(page), []);
    assert.deepEqual(scriptErrors(browser), []);
  });

  test('names and uids from the list are shown as text and run nothing', async () => {
    const oddUid = '"><img src=x onerror="window.__ran=2">';
    await setList('p1', 'me', colleagueList([
      { uid: 'c1', nickName: HOSTILE },
      { uid: oddUid, nickName: '<b>粗体</b>' },
    ]));
    const got = await page.evaluate(() => ({
      names: $('#colleagues .colleague-name').map((i, el) => el.textContent).get(),
      foreign: document.querySelectorAll('#colleagues .colleague-name *, #colleagues b').length,
      pictures: document.querySelectorAll('#colleagues img').length,
      ran: window.__ran,
    }));
    assert.deepEqual(got, { names: [HOSTILE, '<b>粗体</b>'], foreign: 0, pictures: 2, ran: undefined });

    await openChannel(page);
    await page.locator('#colleagues li').nth(1).click();
    await page.fill('#note', HOSTILE);
    await page.click('#transfer');
    assert.deepEqual((await takeCalls(page)).map((c) => c.args[0]),
                     [`p1|tvCut|${oddUid}|tvCut|${HOSTILE}`]);
  });
});

describe('transfer confirmation page', () => {
  let browser;
  let page;
  before(async () => {
    browser = await openPage({ file: 'confirmChangeService.html',
                               init: fakeChannel('confirmChangeService.html') });
    page = browser.page;
  });
  after(async () => { await browser?.close(); });

  // Sent the way the native window sends it: the JSON text as it came, as an escaped literal.
  const setConfirm = (text) => page.evaluate(`setChangeConfirm(${literal(text)})`);
  const message = {
    serviceUid: 's7',
    serviceNickName: '小李',
    serviceAvatarUrl: '',
    playerUid: 'p9',
    changeNote: NOTE + '\r\nWindows 换行',
    sentAt: 1736067223,
    route: { group: [1, 2, { vip: true }], note: null },
  };

  test('refusing and accepting each answer once, with recStatus added and the rest unchanged', async () => {
    for (const [button, recStatus] of [['#refuse', '0'], ['#accept', '1']]) {
      // Laid out over several lines, as a JSON writer may hand it on.
      await setConfirm(JSON.stringify(message, null, '\t'));
      const shown = await page.evaluate(() => ({
        nickName: $('#nickName').text(),
        handover: $('#handover').text(),
        note: $('#note').val(),
        readOnly: $('#note').prop('readOnly'),
      }));
      assert.deepEqual(shown, {
        nickName: '小李',
        handover: '[小李] 向您转交了一位玩家',
        note: message.changeNote.replace(/\r\n/g, '\n'),   // a text area shows line breaks as LF
        readOnly: true,
      });

      if (recStatus === '0') {
        // Not connected yet: the press is kept for later rather than lost.
        await page.click(button);
        await openChannel(page);
      }
      await page.click(button);
      await page.click('#accept');
      await page.click('#refuse');
      const calls = await takeCalls(page);
      assert.equal(calls.length, 1, button);
      assert.equal(calls[0].name, 'requestChangeServiceConfirm');
      assert.deepEqual(JSON.parse(calls[0].args[0]), { ...message, recStatus }, button);
    }
    assert.deepEqual(scriptErrors(browser), []);
  });

  test('the request names the player: role name and game, a guest without a role', async () => {
    const cases = [
      [{ userRoleName: '勇者', productCode: 'dragon', productName: '龙之远征' }, '玩家：勇者（龙之远征）'],
      [{ userRoleName: '', productCode: 'dragon', productName: '' }, '玩家：游客用户（dragon）'],
      [{}, '玩家：游客用户'],
      [{ userRoleName: HOSTILE, productName: { name: 'x' } }, `玩家：${HOSTILE}`],
    ];
    for (const [player, expected] of cases) {
      await setConfirm(JSON.stringify({ ...message, ...player }));
      assert.deepEqual(await page.evaluate(() => [$('#player').text(), $('#player').attr('title'), window.__ran]),
                       [expected, expected, undefined], expected);
    }
  });

  test('the colleague name and the note are shown as text and run nothing', async () => {
    await setConfirm(JSON.stringify({ ...message, serviceNickName: HOSTILE, changeNote: `<b>注意</b>${HOSTILE}` }));
    const got = await page.evaluate(() => ({
      nickName: $('#nickName').text(),
      handover: $('#handover').text(),
      note: $('#note').val(),
      foreign: document.querySelectorAll('img:not(#avatar), b').length,
      ran: window.__ran,
    }));
    assert.deepEqual(got, {
      nickName: HOSTILE,
      handover: `[${HOSTILE}] 向您转交了一位玩家`,
      note: `<b>注意</b>${HOSTILE}`,
      foreign: 0,
      ran: undefined,
    });
  });

  test('the avatar is a web or resource picture that loads, else the default one', async () => {
    // Record every address the picture is given, not only the last: a refused address must
    // never be tried at all.
    await page.evaluate(() => {
      const img = document.getElementById('avatar');
      const setAttribute = img.setAttribute;
      window.avatarAddresses = [];
      img.setAttribute = function (name, value) {
        if (name === 'src') window.avatarAddresses.push(String(value));
        return setAttribute.call(this, name, value);
      };
    });
    const icon = `${ORIGIN}/qrc/Icon/Resources/icon/icon-48.png`;
    const missing = `${ORIGIN}/no-such-picture.png`;
    const cases = [
      // avatar address, addresses the picture is given
      [icon, [icon]],
      ['', [DEFAULT_AVATAR]],
      [missing, [missing, DEFAULT_AVATAR]],
      ['javascript:window.__ran=3', [DEFAULT_AVATAR]],
      ['file:///etc/hostname', [DEFAULT_AVATAR]],
      ['//elsewhere.test/a.png', [DEFAULT_AVATAR]],
    ];
    for (const [url, addresses] of cases) {
      await page.evaluate(() => { window.avatarAddresses = []; });
      await setConfirm(JSON.stringify({ ...message, serviceAvatarUrl: url }));
      const last = addresses[addresses.length - 1];
      await page.waitForFunction((expected) => {
        const img = document.getElementById('avatar');
        return img.complete && img.getAttribute('src') === expected;
      }, last, { timeout: 5000 }).catch(() => {});
      const got = await page.evaluate(() => ({
        addresses: window.avatarAddresses,
        loaded: document.getElementById('avatar').naturalWidth > 0,
      }));
      assert.deepEqual(got.addresses, addresses, `avatar ${url}`);
      if (last === icon) assert.equal(got.loaded, true);
    }
    assert.equal(await page.evaluate(() => window.__ran), undefined);
  });

  test('a message that does not parse shows nothing and answers nothing, but the window can close', async () => {
    await openChannel(page);
    for (const text of ['', '{"serviceNickName":"小李",', 'null', '[{"changeNote":"x"}]', '"text"', '42']) {
      await setConfirm(JSON.stringify(message));
      await setConfirm(text);
      const visible = await page.evaluate(() => ({
        request: $('#request').is(':visible'),
        nothing: $('#nothing').is(':visible') ? $('#nothing .tv-empty').text() : null,
      }));
      assert.deepEqual(visible, { request: false, nothing: '暂时没有转接请求' }, JSON.stringify(text));
      await page.evaluate(() => { $('#accept').trigger('click'); $('#refuse').trigger('click'); });
      assert.deepEqual(await takeCalls(page), [], JSON.stringify(text));
    }
    await page.click('#close');
    assert.deepEqual(await takeCalls(page), [{ name: 'closeClick', args: [] }]);
    assert.deepEqual(scriptErrors(browser), []);
  });
});
