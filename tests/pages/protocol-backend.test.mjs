// The protocol page against the reference back end on loopback: the announce and its answer, a
// lost connection and the re-announce, and a message whose pictures go through the real upload.
// The page reaches the back end's socket port through a relay the test can cut.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { waitForCalls, takeCalls } from './support/bridge.mjs';
import { openProtocolPage, startRelay, connectText, requireFromBackend, b64 } from './support/protocol.mjs';

const { startTestServer, loginAs } = requireFromBackend('./test/helpers/server.js');
const { ACCOUNTS } = requireFromBackend('./test/helpers/seed.js');

const PNG = 'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==';
const entries = (o) => Object.entries(o);

let server;
let relay;
before(async () => {
  server = await startTestServer();
  relay = await startRelay(server.socketPort);
});
after(async () => {
  await relay?.close();
  await server?.close();
});

// service.post as the native host makes it: a form body to the service base URL + path. While
// `offline` is set, every request fails as it does without a network.
let offline = false;
async function post(path, fields) {
  if (offline) throw new Error('network unreachable');
  const res = await fetch(server.baseUrl + path, {
    method: 'POST',
    headers: { 'Content-Type': 'application/x-www-form-urlencoded; charset=utf-8' },
    body: new URLSearchParams(fields).toString(),
  });
  return { ok: res.ok, text: await res.text() };
}

// What the back end's agent connections of uid received, oldest first.
async function receivedBy(uid) {
  const res = await fetch(`http://127.0.0.1:${server.socketPort}/test/socket-log?uid=${uid}`);
  return (await res.json()).entries.filter((e) => e.direction === 'received');
}

// The slot calls of a page, awaited by name.
function slotCalls(page) {
  const seen = [];
  return async function next(name, pred = () => true) {
    for (;;) {
      const at = seen.findIndex((c) => c.name === name && pred(c));
      if (at >= 0) return seen.splice(at, 1)[0];
      await waitForCalls(page, 1, 15000);
      seen.push(...(await takeCalls(page)));
    }
  };
}

async function openConnected(agent) {
  const browser = await openProtocolPage({ post });
  await browser.page.evaluate(([port, text, base]) => {
    setServerAddress('http://127.0.0.1', base, String(port));
    connectServer(text);
  }, [relay.port, connectText(agent), server.baseUrl]);
  browser.next = slotCalls(browser.page);
  return browser;
}

describe('an agent of the reference back end', { timeout: 120000 }, () => {
  let browser;
  let agent;
  before(async () => {
    const login = await loginAs(server, ACCOUNTS.alice);
    agent = { uid: login.uid, username: 'alice', nickName: '小爱', token: login.token,
              companyId: login.companyId, onLineTime: Math.floor(Date.now() / 1000) - 600 };
    browser = await openConnected(agent);
  });
  after(async () => { await browser?.close(); });

  const announces = (log) => log.filter((e) => e.event === 'SServiceOnLine');

  test('is accepted, and after a lost connection announced once more with the same text', async () => {
    // Start-up: one announce (the connect handler's; the page call's is not held), one acceptance.
    await browser.next('checkAuthSuccess', (c) => c.args[0] === 'yes');
    const first = await receivedBy(agent.uid);
    assert.equal(announces(first).length, 1);
    assert.deepEqual(entries(announces(first)[0].data), entries({ uid: agent.uid, username: 'alice',
      nickName: '小爱', token: '(hidden)', companyId: agent.companyId, avatarUrl: '', clientVersion: 127 }));

    relay.hold();
    relay.cut();
    await browser.next('disconnect', (c) => c.args[0] === '');
    // Sent while the connection is down: it must reach the service after the new announce.
    await browser.call('sendMessage', b64(JSON.stringify({ type: '1', sendTime: 1700000100, uid: agent.uid,
      toUid: 'system', md5Key: 'd'.repeat(32), groupId: '', message: b64('断线时发的'), showType: '1' })), '0');
    // Asks for players and a presence made meanwhile are not replayed: the presence is restored
    // by the workstation on acceptance, and an old ask would hand the agent a player nobody wants.
    await browser.call('getPlayer', '', '0');
    await browser.call('assignServiceGetPlayer', agent.uid, b64(JSON.stringify({ playerUid: 'p1', serviceUid: agent.uid })));
    await browser.call('changeUserStatus', agent.uid, '1', '');
    relay.release();

    await browser.next('checkAuthSuccess', (c) => c.args[0] === 'yes');
    // The service drops what a connection sends before its announce: a receipt shows the message
    // came after it.
    const receipt = await browser.next('messageRecback');
    assert.equal(JSON.parse(receipt.args[0]).messageKey, 'd'.repeat(32));

    const later = (await receivedBy(agent.uid)).slice(first.length);
    assert.deepEqual(announces(later).map((e) => e.data), [announces(first)[0].data]);
    const replayed = ['SServiceGetUser', 'SAssignServiceGetUser', 'SServiceChangeStatus'];
    assert.deepEqual(later.filter((e) => replayed.includes(e.event)), []);
    assert.deepEqual(browser.errors, []);
  });

  test('sends a two-picture message once, the uploaded picture by address, the refused one inline', async () => {
    const bad = 'bm90IGFuIGltYWdl!!!!';
    const tag = (file, data) => `<img class="openImage" src="file:\\\\\\C:\\${file}" truesrc="data:image/png;base64,${data}">`;
    const md5Key = 'e'.repeat(32);
    await browser.call('sendMessage', b64(JSON.stringify({ type: '2', sendTime: 1700000200, uid: agent.uid,
      toUid: 'system', md5Key, groupId: '', message: b64(`两张图 ${tag('a.png', PNG)}${tag('b.png', bad)}`),
      showType: '1' })), '0');
    await browser.next('messageRecback', (c) => JSON.parse(c.args[0]).messageKey === md5Key);

    const sent = (await receivedBy(agent.uid)).filter((e) => e.event === 'SServiceGroup' && e.data.md5Key === md5Key);
    assert.equal(sent.length, 1);
    const html = sent[0].data.message;
    const placeholder = server.baseUrl + '/static/im_image/imageClick.png';
    const address = new RegExp(`^两张图 <img class="openImage" src="${placeholder}" ` +
      `truesrc="(${server.baseUrl}apiForFile/getPlayerFiles\\?key=[^"]+)">` +
      `<img class="openImage" src="${placeholder}" truesrc="data:image/png;base64,${bad.replace(/[+!]/g, '\\$&')}">$`)
      .exec(html);
    assert.ok(address, html);
    const picture = await fetch(address[1]);
    assert.equal(picture.status, 200);
    assert.deepEqual(Buffer.from(await picture.arrayBuffer()), Buffer.from(PNG, 'base64'));
    assert.deepEqual(browser.errors, []);
  });

  test('attendance: the day\'s check and signing in and out are reported through the window', async () => {
    const TIPS = '您今日尚未进行签到,是否点击签到?';
    await browser.call('checkSignStatus', '0');
    const check = await browser.next('showSignTips');
    assert.deepEqual(check.args.slice(0, 2), [TIPS, '0']);
    assert.match(check.args[2], /^[01]$/);

    const cases = [
      // type, network down, slot (a success has its own look), notice
      ['0', false, 'showSuccessMessage', /^上班签到成功,时间:\d{4}-\d\d-\d\d \d\d:\d\d:\d\d$/],
      ['0', false, 'showMessageSlots', /^上班签到失败,今日已签到,时间:/],
      ['1', true, 'showMessageSlots', /^下班签到失败,请确定网络状态后重新签到!$/],
      ['1', false, 'showSuccessMessage', /^下班签到成功,时间:/],
    ];
    for (const [type, down, slot, notice] of cases) {
      offline = down;
      try {
        await browser.call('signStatus', type);
        assert.match((await browser.next(slot)).args[0], notice);
      } finally {
        offline = false;
      }
    }
    await browser.call('checkSignStatus', '0');
    assert.deepEqual((await browser.next('showSignTips')).args.slice(0, 2), [TIPS, '1']);
  });
});

test('an announce with a token the back end does not know is refused', { timeout: 60000 }, async () => {
  const browser = await openConnected({ uid: ACCOUNTS.bob.uid, username: 'bob', token: 'not-the-token',
                                        companyId: ACCOUNTS.bob.companyId });
  try {
    await browser.next('checkAuthSuccess', (c) => c.args[0] === 'no');
    assert.equal(await browser.page.evaluate(() => isOnline), false);
  } finally {
    await browser.close();
  }
});
