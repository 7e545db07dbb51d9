// The configuration page with a fake window, its requests answered by the reference back end and
// its seed: what the configuration text shows, what a save sends and writes, the locks of each
// seed agent, the game manager and the custom hot key.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { openServedPage, startTestServer, loginAs, ACCOUNTS, b64Json } from './support/servedPages.mjs';

const LOCK_HINT = '您需要管理权限方可变更此项配置';
const SAVED_KEYS = ['useKeyNoActive', 'useKeyNoAction_liveTime', 'useKeyNoAction_action', 'useGetMessageHotKey',
                    'useGetMessageHotKeyVal', 'useSendMessageHotKey', 'useSendMessageHotKeyVal', 'closeSet',
                    'updateSet', 'closeSound', 'waringKeepTime', 'autoLauther', 'autoLogin', 'showNotice',
                    'autoSubmitOrder', 'autoAfk', 'autoRelyUsed', 'restartLastPlayer', 'autoSelect', 'autoTips',
                    'autoChangeLang', 'baiduFanyiAppId', 'baiduFanyiAppSecret'];
const DEFAULTS = {
  autoSelect: '1', useKeyNoActive: '1', autoTips: '0', restartLastPlayer: '1', autoRelyUsed: '1', autoAfk: '1',
  autoLogin: '0', showNotice: '1', autoSubmitOrder: '0', autoLauther: '0', closeSound: '1', waringKeepTime: '0',
  useKeyNoAction_liveTime: '5', useKeyNoAction_action: '1', useGetMessageHotKey: '1',
  useGetMessageHotKeyVal: 'Ctrl + Alt + X', useSendMessageHotKey: '1', useSendMessageHotKeyVal: 'Enter',
  closeSet: '2', updateSet: '1',
};

let server;
const agents = {};
before(async () => {
  server = await startTestServer();
  for (const name of ['alice', 'bob', 'boss']) {
    const login = await loginAs(server, ACCOUNTS[name]);
    const row = server.ctx.db.prepare('SELECT * FROM agents WHERE uid = ?').get(login.uid);
    const d = login.answer.data;
    const has = (right) => String(d.isTopUser) === '1' || (d.rightArray || []).includes(`tools@${right}`);
    agents[name] = {
      ...login, row,
      rights: Object.fromEntries(['changeAutoGetPlayerNum', 'autoSubmitJobOrder', 'editRecGame',
                                  'changeMustSubmitJobOrder'].map((r) => [r, has(r)])),
    };
  }
});
after(async () => { await server?.close(); });

// The nine arguments as the window hands them over.
function showArgs(name, conf) {
  const a = agents[name];
  return [typeof conf === 'string' ? conf : JSON.stringify(conf), a.uid, a.token, a.row.autoGetPlayerNum,
          a.row.nickName, a.row.welcomeSay, b64Json(a.rights), a.row.productList, String(a.row.mustPutOrder)];
}

async function openFor(name, conf = DEFAULTS) {
  const browser = await openServedPage('systemConfig.html', server);
  await browser.call('showConfig', ...showArgs(name, conf));
  return browser;
}

// What the page shows: every check box and option group, the number and text fields.
function shown(page) {
  return page.evaluate(() => {
    const out = {};
    document.querySelectorAll('.config-check[data-key]').forEach((e) => {
      out[e.dataset.key] = e.classList.contains('is-on') ? 'on' : 'off';
    });
    document.querySelectorAll('[data-group]').forEach((g) => {
      const on = g.querySelector('.config-option.is-on');
      out[g.dataset.group] = on ? on.dataset.value : null;
    });
    for (const id of ['useKeyNoAction_liveTime', 'waringKeepTime', 'customHotKey', 'baiduFanyiAppId',
                      'baiduFanyiAppSecret', 'autoGetPlayerNum', 'nickName', 'welcomeSay']) {
      out[id] = document.getElementById(id).value;
    }
    out.mustPutOrder = document.getElementById('mustPutOrder').classList.contains('is-on') ? 'on' : 'off';
    out.offlineShown = !document.querySelector('[data-group="useKeyNoAction_action"] [data-value="2"]').hidden;
    return out;
  });
}

async function save(browser) {
  await browser.call('saveConfig');
  const taken = await browser.calls();
  // The back end's answer may come at any time; it waits for accountAnswer.
  browser.answers = [...(browser.answers || []), ...taken.filter((c) => c.name === 'changeUserDataEnd')];
  const calls = taken.filter((c) => c.name !== 'changeUserDataEnd');
  const json = calls.find((c) => c.name === 'saveConfigJson');
  return { calls, conf: json && JSON.parse(json.args[0]) };
}

// The page's report of the account values, once the back end has answered.
async function accountAnswer(browser) {
  for (let i = 0; i < 200; ++i) {
    const taken = await browser.calls();
    const end = [...(browser.answers || []), ...taken].find((c) => c.name === 'changeUserDataEnd');
    browser.answers = [];
    if (end) return end.args[0];
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error('no changeUserDataEnd');
}

const click = (browser, selector) => browser.page.click(selector);

describe('configuration page', () => {
  test('a configuration text shows as the items say', async () => {
    const cases = [
      { conf: DEFAULTS, expect: { autoLauther: 'off', autoSelect: 'on', restartLastPlayer: 'on', closeSound: 'on',
        useGetMessageHotKeyVal: 'Ctrl + Alt + X', customHotKey: '', useSendMessageHotKeyVal: 'Enter',
        closeSet: '2', updateSet: '1', useKeyNoAction_action: '1', waringKeepTime: '0', offlineShown: false,
        useKeyNoAction_liveTime: '5' } },
      { conf: { ...DEFAULTS, restartLastPlayer: 'yes', useGetMessageHotKeyVal: 'Ctrl + Q', closeSet: '1',
                useSendMessageHotKeyVal: 'Ctrl + Enter', updateSet: '2', autoLauther: '1', waringKeepTime: '30',
                baiduFanyiAppId: '20180101000000001', baiduFanyiAppSecret: 'k"ey\\1' },
        expect: { restartLastPlayer: 'on', useGetMessageHotKeyVal: 'custom', customHotKey: 'Ctrl + Q',
                  closeSet: '1', useSendMessageHotKeyVal: 'Ctrl + Enter', updateSet: '2', autoLauther: 'on',
                  waringKeepTime: '30', baiduFanyiAppId: '20180101000000001', baiduFanyiAppSecret: 'k"ey\\1' } },
      { conf: { restartLastPlayer: '0', autoSelect: '0' },
        expect: { restartLastPlayer: 'off', autoSelect: 'off', waringKeepTime: '0', closeSet: null,
                  updateSet: null, useSendMessageHotKeyVal: 'Ctrl + Enter', baiduFanyiAppId: '',
                  baiduFanyiAppSecret: '' } },
      { conf: 'not json', expect: { autoSelect: 'off', restartLastPlayer: 'on', closeSet: null } },
    ];
    const browser = await openFor('alice');
    try {
      for (const c of cases) {
        await browser.call('showConfig', ...showArgs('alice', c.conf));
        const state = await shown(browser.page);
        for (const [key, want] of Object.entries(c.expect)) {
          assert.equal(state[key], want, `${JSON.stringify(c.conf)}: ${key}`);
        }
      }
      const state = await shown(browser.page);
      assert.equal(state.nickName, agents.alice.row.nickName);
      assert.equal(state.welcomeSay, agents.alice.row.welcomeSay);
      assert.equal(state.autoGetPlayerNum, agents.alice.row.autoGetPlayerNum);
      assert.equal(state.mustPutOrder, 'on');
      assert.deepEqual(browser.errors, []);
    } finally {
      await browser.close();
    }
  });

  test('a save sends the account values, then the nick name, the entry at logon and the settings in order',
    async () => {
      const browser = await openFor('alice', { ...DEFAULTS, closeSet: '1', useKeyNoActive: '0',
                                               useGetMessageHotKey: '0', openFanyiMode: '1' });
      try {
        await click(browser, '[data-group="closeSet"] [data-value="1"]'); // on: leaves none on
        await click(browser, '.config-check[data-key="autoLauther"]');
        await browser.page.fill('#waringKeepTime', '');
        await browser.page.type('#useKeyNoAction_liveTime', 'a1');
        await browser.page.fill('#baiduFanyiAppSecret', 'secret-1');
        await browser.calls();
        const { calls, conf } = await save(browser);
        assert.deepEqual(calls.map((c) => c.name), ['changeNickName', 'registerAutoLauther', 'saveConfigJson']);
        assert.deepEqual(calls[0].args, [agents.alice.row.nickName]);
        assert.deepEqual(calls[1].args, ['1']);
        // Off at load and never clicked: those two keys are left to the file.
        assert.deepEqual(Object.keys(conf), SAVED_KEYS.filter((k) => k !== 'useKeyNoActive' &&
                                                                     k !== 'useGetMessageHotKey'));
        assert.equal(conf.closeSet, '2');
        assert.equal(conf.waringKeepTime, '0');
        assert.equal(conf.useKeyNoAction_liveTime, '51');
        assert.equal(conf.restartLastPlayer, '1');
        assert.equal(conf.baiduFanyiAppSecret, 'secret-1');
        assert.ok(Object.values(conf).every((v) => typeof v === 'string'));

        const request = browser.requests.at(-1);
        assert.equal(request.path, 'api/changeUserData');
        assert.equal(request.timeoutMs, 3000);
        assert.deepEqual(request.fields.map((f) => f[0]),
                         ['uid', 'token', 'format', 'autoGetPlayerNum', 'nickName', 'mustPutOrder']);
        assert.equal(JSON.parse(await accountAnswer(browser)).result, true);

        // Clicked once, the switch is written from then on.
        await click(browser, '.config-check[data-key="useKeyNoActive"]');
        assert.equal((await save(browser)).conf.useKeyNoActive, '1');
      } finally {
        await browser.close();
      }
    });

  test('each seed agent finds the items their rights lock', async () => {
    const lockedOf = (page) => page.evaluate((hint) => [...document.querySelectorAll('[data-right]')]
      .filter((row) => row.querySelector(`.config-lock[title="${hint}"]`)).map((row) => row.dataset.right), LOCK_HINT);
    const cases = [
      { name: 'boss', locked: ['restartLastPlayer'] },
      { name: 'alice', locked: ['restartLastPlayer', 'changeMustSubmitJobOrder'] },
      { name: 'bob', locked: ['changeAutoGetPlayerNum', 'restartLastPlayer', 'changeMustSubmitJobOrder',
                              'editRecGame'] },
    ];
    for (const c of cases) {
      const browser = await openFor(c.name);
      try {
        assert.deepEqual((await lockedOf(browser.page)).sort(), c.locked.sort(), c.name);
        // A locked box does not change.
        await click(browser, '.config-check[data-key="restartLastPlayer"]');
        assert.equal((await shown(browser.page)).restartLastPlayer, 'on', c.name);
        assert.equal(await browser.page.isDisabled('#autoGetPlayerNum'), c.locked.includes('changeAutoGetPlayerNum'));
        // The game manager opens for everyone; only agents with the right can tick its boxes.
        await click(browser, '#openGames');
        await browser.page.waitForSelector('#gamesList .config-check');
        const before = await browser.page.$$eval('#gamesList .config-check.is-on', (e) => e.length);
        await click(browser, '#gamesList .config-check');
        const after = await browser.page.$$eval('#gamesList .config-check.is-on', (e) => e.length);
        assert.equal(before !== after, !c.locked.includes('editRecGame'), c.name);
        assert.deepEqual(browser.requests.find((r) => r.path === 'api/getCompProduct').fields.map((f) => f[0]),
                         ['uid', 'token', 'format']);
      } finally {
        await browser.close();
      }
    }
  });

  test("alice's games are stored and a later save keeps them", async () => {
    const browser = await openFor('alice');
    const stored = () => server.ctx.db.prepare('SELECT productList FROM agents WHERE uid = ?')
      .get(agents.alice.uid).productList;
    try {
      await click(browser, '#openGames');
      await browser.page.waitForSelector('#gamesList .config-check');
      assert.deepEqual(await browser.page.$$eval('#gamesList .config-check',
                                                 (e) => e.map((x) => [x.textContent, x.classList.contains('is-on')])),
                       [['龙之远征', true], ['星海物语', true]]);
      await click(browser, '#gamesList .config-check[data-id="1"]');
      await save(browser);
      await accountAnswer(browser);
      assert.equal(stored(), '2');
      assert.equal(browser.requests.at(-1).fields.find((f) => f[0] === 'productList')[1], '2');

      await save(browser);
      await accountAnswer(browser);
      assert.ok(!browser.requests.at(-1).fields.some((f) => f[0] === 'productList'));
      assert.equal(stored(), '2');
      // The manager loads again and shows the list that was sent.
      await click(browser, '#openGames');
      await browser.page.waitForSelector('#gamesList .config-check');
      assert.deepEqual(await browser.page.$$eval('#gamesList .config-check.is-on', (e) => e.map((x) => x.dataset.id)),
                       ['2']);
      assert.equal(browser.requests.filter((r) => r.path === 'api/getCompProduct').length, 2);
    } finally {
      await browser.close();
    }
  });

  test('a refused refill count and a lost network reach the window with their reasons', async () => {
    const browser = await openFor('alice');
    try {
      await browser.page.fill('#autoGetPlayerNum', '');
      await browser.page.type('#autoGetPlayerNum', '1x23');
      await save(browser);
      const answer = JSON.parse(await accountAnswer(browser));
      assert.equal(answer.result, false);
      assert.equal(answer.error.message, '自动补充玩家数无效');

      assert.equal(browser.requests.at(-1).fields.find((f) => f[0] === 'autoGetPlayerNum')[1], '123');

      browser.network = 'down';
      await save(browser);
      assert.equal(await accountAnswer(browser), '无法连接服务器');
      // An empty nick name is not sent.
      browser.network = 'up';
      await browser.page.fill('#nickName', '  ');
      await save(browser);
      assert.ok(!browser.requests.at(-1).fields.some((f) => f[0] === 'nickName'));
    } finally {
      await browser.close();
    }
  });

  test('the custom hot key takes Ctrl or Alt with a key', async () => {
    const cases = [
      { keys: ['Control', 'Alt', 'KeyZ'], want: 'Ctrl + Alt + Z' },
      { keys: ['Alt', 'Control', 'KeyQ'], want: 'Ctrl + Alt + Q' },
      { keys: ['Control', 'Enter'], want: 'Ctrl + Enter' },
      { keys: ['Shift', 'Alt', 'Digit5'], want: 'Alt + Shift + 5' },
      { keys: ['KeyZ'], want: 'Ctrl + Q' },            // a bare key is refused: the last one stays
      { keys: ['Shift', 'KeyZ'], want: 'Ctrl + Q' },
      { keys: ['Control', 'Alt'], want: 'Ctrl + Q' },  // modifiers alone name no key
    ];
    const browser = await openFor('alice', { ...DEFAULTS, useGetMessageHotKeyVal: 'Ctrl + Q' });
    try {
      for (const c of cases) {
        await browser.call('showConfig', ...showArgs('alice', { ...DEFAULTS, useGetMessageHotKeyVal: 'Ctrl + Q' }));
        await browser.page.focus('#customHotKey');
        for (const k of c.keys) await browser.page.keyboard.down(k);
        for (const k of [...c.keys].reverse()) await browser.page.keyboard.up(k);
        assert.equal(await browser.page.inputValue('#customHotKey'), c.want, c.keys.join('+'));
        assert.equal((await save(browser)).conf.useGetMessageHotKeyVal, c.want, c.keys.join('+'));
      }
      // Off by a second click: the default is saved again.
      await click(browser, '[data-group="useGetMessageHotKeyVal"] [data-value="custom"]');
      assert.equal((await save(browser)).conf.useGetMessageHotKeyVal, 'Ctrl + Alt + X');
    } finally {
      await browser.close();
    }
  });

  test('section links scroll to their section; the update button asks for a check', async () => {
    const browser = await openFor('boss');
    try {
      await click(browser, '#nav a[data-section="sectionClose"]');
      await browser.page.waitForTimeout(400);
      const top = await browser.page.evaluate(() => document.getElementById('sectionClose').getBoundingClientRect().top -
                                              document.getElementById('main').getBoundingClientRect().top);
      const atEnd = await browser.page.evaluate(() => {
        const m = document.getElementById('main');
        return m.scrollTop + m.clientHeight >= m.scrollHeight - 1;
      });
      assert.ok(Math.abs(top) < 2 || atEnd, `section at ${top}`);
      await browser.calls();
      await click(browser, '#checkVersion');
      assert.deepEqual(await browser.calls(), [{ name: 'checkVersionClick', args: [''] }]);
    } finally {
      await browser.close();
    }
  });
});
