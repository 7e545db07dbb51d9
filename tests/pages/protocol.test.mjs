// The protocol page against a socket.io server of the test's own: what the page sends for each
// page call (members and their order), which slot each event of the service reaches, the early
// request to take players, outgoing pictures and script errors.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { waitForCalls, takeCalls } from './support/bridge.mjs';
import { openProtocolPage, startWireServer, connectText, b64, nowSeconds, Feed } from './support/protocol.mjs';

const AGENT = { uid: '10002', username: 'alice', nickName: '小爱', token: 'tok-a', companyId: '1001',
                avatarUrl: 'http://pics.test/a.png', clientVersion: 127 };
const SERVICE_BASE = 'http://service.test/';
const HOSTILE = '<img src=x onerror="window.__ran=1"><script>window.__ran=2</script>';
const entries = (o) => Object.entries(o);

let wire;
let uploads;
before(async () => { wire = await startWireServer(); });
after(async () => { await wire?.close(); });

// Opens the page, gives it the addresses and announces the agent in one page turn, as the main
// window's load handler does; resolves when the service has the announce. The connection comes
// up after the page call, so the announce goes out once, from the connect handler: the page
// call's is not held for the connection.
async function openAnnounced(agent = AGENT) {
  const browser = await openProtocolPage({ post: (...request) => uploads(...request) });
  await browser.page.evaluate(([port, text, base]) => {
    setServerAddress('http://127.0.0.1', base, String(port));
    connectServer(text);
  }, [wire.port, connectText(agent), SERVICE_BASE]);
  const sent = await wire.received.take();
  assert.equal(sent.event, 'SServiceOnLine');
  browser.announce = sent.data;
  return browser;
}

// What the page sent up to and including `event` (a marker the test provoked).
async function sentUntil(event) {
  return wire.received.until((e) => e.event === event);
}

describe('with an announced agent', { timeout: 120000 }, () => {
  let browser;
  let page;
  before(async () => {
    browser = await openAnnounced();
    page = browser.page;
    // onLineTime stays in the page; the token is the login's.
    assert.deepEqual(entries(browser.announce), entries({ uid: '10002', username: 'alice', nickName: '小爱',
      token: 'tok-a', companyId: '1001', avatarUrl: 'http://pics.test/a.png', clientVersion: 127 }));
    wire.send('CGetAuthResult', true);
    await waitForCalls(page, 1);
    assert.deepEqual(await takeCalls(page), [{ name: 'checkAuthSuccess', args: ['yes'] }]);
    assert.deepEqual(entries((await wire.received.take()).data), [['token', 'tok-a']]);
  });
  after(async () => { await browser?.close(); });

  test('each page call sends its event with the members in the order the service reads them', async () => {
    const message = (toUid, type) => b64(JSON.stringify({
      type, sendTime: 1700000000, uid: '10002', toUid, md5Key: 'a'.repeat(32), groupId: '',
      message: b64('你好 <b>"x"</b> & \'y\''), showType: '1' }));
    const sentMessage = (toUid, messageType) => ({ messageType, sendTime: 1700000000, toUid,
      message: '你好 <b>"x"</b> & \'y\'', md5Key: 'a'.repeat(32), showType: '1' });
    const agentPart = { uid: '10002', username: 'alice', nickName: '小爱', companyId: '1001', token: 'tok-a' };
    const transfer = { transferId: 't1', playerUid: 'p___c___1', changeNote: '请接待', serviceNickName: '小王',
                       serviceAvatarUrl: '', recStatus: '1' };
    const broadcast = { productList: '1,3', content: '今晚维护', uid: '10002', token: 'tok-a' };
    const cases = [
      // page call, its arguments, event, payload
      ['changeService', ['p1|tvCut|10003|tvCut|说明 |tvCut| 续'], 'SChangeService',
       { playerUid: 'p1', toServiceUid: '10003', changeNote: '说明 |tvCut| 续' }],
      ['changeService', ['p1'], 'SChangeService', { playerUid: 'p1' }],
      ['sendGetScore', ['p1'], 'SServiceWantScore', { playerUid: 'p1' }],
      ['changeServiceConfirm', [b64(JSON.stringify(transfer))], 'SChangeServiceConfirm', transfer],
      ['changeUserStatus', ['10002', '4', ''], 'SServiceChangeStatus',
       { serviceUid: '10002', serviceStatus: '4', message: '' }],
      ['loadGroupMessage', ['2'], 'SLoadGroupMessage', { page: '2' }],
      ['sendForm', ['p1', 'f9', '满意度调查'], 'SSendForm', { playerUid: 'p1', formId: 'f9', formName: '满意度调查' }],
      ['assignServiceGetPlayer', ['10002', b64(JSON.stringify({ playerUid: 'p2', serviceUid: '10003', x: 1 }))],
       'SAssignServiceGetUser', { ...agentPart, playerUid: 'p2', wantServiceUid: '10003' }],
      ['getPlayer', ['p1', '3'], 'SServiceGetUser', { ...agentPart, playerUid: 'p1', nowPlayerNum: '3' }],
      ['getPlayer', [''], 'SServiceGetUser', { ...agentPart, playerUid: '' }],
      ['createPlayerConfim', ['p1'], 'SServiceGetUserConfirm', { playerUid: 'p1' }],
      ['getServiceManageInfo', [], 'SGetServiceManage', { time: 'rand' }],
      ['callbackMessage', ['b'.repeat(32), 'p1'], 'SServiceCallbackMessage', { messageKey: 'b'.repeat(32), playerUid: 'p1' }],
      ['reminderOrder', ['p1', '77'], 'SServiceReminderOrder', { ggid: '77', playerUid: 'p1' }],
      ['tagPlayer', ['p1'], 'SServiceTagPlayer', { playerUid: 'p1' }],
      ['unTagPlayer', ['p1'], 'SServiceUnTagPlayer', { playerUid: 'p1' }],
      ['removePlayer', ['p1'], 'SServiceEndPlayer', { toUid: 'p1' }],
      ['localGetPlayer', ['10002', 'tok-a', 'p1'], 'SServiceGetPlayerData', { playerUid: 'p1' }],
      ['restartLastUnEndPlayer', [], 'SRestartLastUnEndPlayer', {}],
      ['sendServiceBroadcast', [b64(JSON.stringify(broadcast))], 'SServiceBroadcast', broadcast],
      ['sendMessage', [message('p1', '1'), '0'], 'SServiceMessage', sentMessage('p1', '1')],
      ['sendMessage', [message('10003', '1'), '1'], 'SServiceToService', sentMessage('10003', '1')],
      ['sendMessage', [message('system', '1'), '1'], 'SServiceGroup', sentMessage('system', '1')],
    ];
    for (const [name, args, event, data] of cases) {
      await browser.call(name, ...args);
      const sent = await wire.received.take();
      assert.equal(sent.event, event, `${name}(${args.join(', ')})`);
      assert.deepEqual(entries(sent.data), entries(data), `${name}(${args.join(', ')})`);
    }
    assert.deepEqual(await takeCalls(page), []);
  });

  test('a page call whose argument cannot be read sends nothing', async () => {
    for (const [name, args] of [
      ['changeService', ['|tvCut|10003|tvCut|说明']], ['changeService', ['']],
      ['changeServiceConfirm', ['e30']], ['sendMessage', ['bm90IGpzb24=', '0']],
      ['sendMessage', [b64(JSON.stringify({ type: '1', toUid: 'p1', message: '<b>不是Base64</b>' })), '0']],
      ['sendServiceBroadcast', [b64('[1,2]')]], ['assignServiceGetPlayer', ['10002', '']],
    ]) await browser.call(name, ...args);
    await browser.call('getServiceManageInfo');
    assert.deepEqual((await sentUntil('SGetServiceManage')).map((e) => e.event), ['SGetServiceManage']);
  });

  test('each event of the service reaches its slot with the listed text', async () => {
    const json = (o) => JSON.stringify(o);
    const playerMessage = json({ uid: 'p1', showType: 1, message: '充值没到账 ' + HOSTILE, sendTime: 1700000000 });
    const session = json({ uid: 'p1', productName: '星河', userRoleName: HOSTILE, messageList: '', isRecing: true });
    const cases = [
      // event, argument, slot calls
      ['COtherLogined', '', [['otherLogined', '']]],
      ['CServiceGetUser', session, [['imGetPlayer', session]]],
      ['CReturnPlayerData', session, [['imGetPlayer', session]]],
      ['CServiceUpdateWaitList', 4, [['updateWaitUserNum', '4']]],
      ['CServiceGetPlayerMessage', playerMessage, [['pushMessage', b64(playerMessage)]]],
      ['CServiceGetServiceMessage', playerMessage, [['pushServiceMessage', b64(playerMessage)]]],
      ['CServiceGroup', playerMessage, [['systemGroupMessage', b64(playerMessage)]]],
      ['CRecGroupMessageList', json({ page: 1, list: [] }), [['recGroupMessageList', json({ page: 1, list: [] })]]],
      ['CServiceMessageRec', json({ messageKey: 'k', status: 'online' }),
       [['messageRecback', json({ messageKey: 'k', status: 'online' })]]],
      ['CCallbackMessageStatus', json({ status: true }), [['callbackMessageStatus', b64(json({ status: true }))]]],
      ['CServiceReminderOrderRec', json({ playerUid: 'p1', say: '已催单', sendTime: 1700000001, md5Key: 'k2' }),
       [['showMessageSlots', '已提交催单请求并反馈玩家'], ['putMessageToChat', 'p1', '已催单', '1700000001', 'k2']]],
      ['CSendFormConfirm', json({ playerUid: 'p1', message: HOSTILE }), [['showSendFormRec', 'p1', HOSTILE]]],
      ['CServiceUserOffine', json({ offlineUid: 'p1' }), [['playOffline', 'p1']]],
      ['CServiceUserOnline', json({ onlineUid: 'p1' }), [['playOnline', 'p1']]],
      ['CPlayerEndSession', { playerUid: 'p1' }, [['playerEndSession', 'p1'],
        ['pushMessage', b64(json({ uid: 'p1', showType: 2, message: '玩家主动结束了本次会话' }))]]],
      ['CReloadTagPlayer', null, [['tagPlayerRec', '']]],
      ['CGetUnEndPlayerNum', json({ unEndPlayerNum: 0 }), [['getLastUnEndPlayerNum', '0']]],
      ['CServiceChangeConfirm', json({ changeNote: HOSTILE }), [['toChangeServiceConfirm', json({ changeNote: HOSTILE })]]],
      ['CServiceChangeRecStatus', json({ recStatus: '3' }), [['toChangeServiceConfirmRec', json({ recStatus: '3' })]]],
      ['CAssignGetPlayer', json({ commandNickName: '老板', playerUid: 'p2' }),
       [['assginGetPlayer', '[老板]向您指派了一位玩家', 'p2']]],
      ['CServiceNoMatchWaitPlayer', 'p2', [['noMatchWaitPlayer', 'p2']]],
      ['CServiceListUpdate', json([{ uid: '10002' }]), [['updateServiceMember', b64(json([{ uid: '10002' }]))]]],
      ['CServiceUpdateStatus', json({ uid: '10002', userStatus: 1 }),
       [['pushServiceStatusChange', b64(json({ uid: '10002', userStatus: 1 }))]]],
      ['CGetServiceManage', json({ waitUserList: [] }), [['pushServiceManage', b64(json({ waitUserList: [] }))]]],
      ['CServiceUserOnWait', json({ status: 1 }), [['pushServiceUserOnWait', b64(json({ status: 1 }))]]],
      ['CServiceGetUserChange', json({ status: 2 }), [['pushServiceGetUser', b64(json({ status: 2 }))]]],
      ['CGetAuthResult', false, [['checkAuthSuccess', 'no']]],
    ];
    for (const [event, arg, calls] of cases) {
      wire.send(event, arg);
      await waitForCalls(page, calls.length);
      assert.deepEqual(await takeCalls(page), calls.map(([name, ...args]) => ({ name, args })), event);
    }
    assert.equal(await page.evaluate(() => window.__ran), undefined);

    // Asked for a named player, the page asks the service for that one (no count).
    wire.send('CServiceGetWhichUser', json({ uid: 'p1' }));
    const asked = await wire.received.take();
    assert.equal(asked.event, 'SServiceGetUser');
    assert.deepEqual(entries(asked.data), entries({ uid: '10002', username: 'alice', nickName: '小爱',
      companyId: '1001', token: 'tok-a', playerUid: 'p1' }));
    assert.deepEqual(browser.errors, []);
  });

  test('an event whose JSON text does not parse is reported as a script error and does nothing else', async () => {
    for (const event of ['CServiceGetWhichUser', 'CServiceReminderOrderRec', 'CSendFormConfirm', 'CServiceUserOffine',
      'CServiceUserOnline', 'CPlayerEndSession', 'CGetUnEndPlayerNum', 'CAssignGetPlayer']) {
      wire.send(event, '{"uid": "p1", ');
      // A later event is still served: whatever the broken one did would have come first.
      wire.send('CServiceNoMatchWaitPlayer', 'marker');
      await waitForCalls(page, 2);
      const [error, marker, ...rest] = await takeCalls(page);
      assert.equal(error.name, 'imProcessError', event);
      assert.match(error.args[0], /^Uncaught SyntaxError: .+\|.*\/imProcess\.js\|\d+$/, event);
      assert.deepEqual(marker, { name: 'noMatchWaitPlayer', args: ['marker'] }, event);
      assert.deepEqual(rest, [], event);
    }
    await browser.call('getServiceManageInfo');
    assert.deepEqual((await sentUntil('SGetServiceManage')).map((e) => e.event), ['SGetServiceManage']);

    // Any other uncaught error of the page is reported the same way.
    await page.evaluate(() => { setTimeout(() => { window.notThere.call(); }); });
    await waitForCalls(page, 1);
    const [error] = await takeCalls(page);
    assert.equal(error.name, 'imProcessError');
    assert.match(error.args[0], /^Uncaught TypeError: .+\|.*\|\d+$/);
  });
});

test('the first request to take players within 15 s of the announce is dropped, later ones are not', { timeout: 60000 }, async () => {
  const json = JSON.stringify;
  const cases = [
    // seconds since the announce, requests (n each), SServiceGetUser events sent for each
    // (a young announce: starting the browser on a busy machine must not age it past 15 s)
    [1, [2, 1], [0, 1]],
    [20, [3], [3]],
  ];
  for (const [age, requests, expected] of cases) {
    const browser = await openAnnounced({ ...AGENT, onLineTime: nowSeconds() - age });
    try {
      for (let i = 0; i < requests.length; i++) {
        wire.send('CServiceNeedGetUser', requests[i]);
        wire.send('CServiceGetWhichUser', json({ uid: 'marker' }));
        const sent = (await wire.received.until((e) => e.data?.playerUid === 'marker')).slice(0, -1);
        assert.equal(sent.length, expected[i], `${age} s, request ${i + 1}`);
        for (const e of sent) {
          assert.equal(e.event, 'SServiceGetUser');
          assert.deepEqual(entries(e.data), entries({ uid: '10002', username: 'alice', nickName: '小爱',
            companyId: '1001', token: 'tok-a', playerUid: '' }));
        }
      }
    } finally {
      await browser.close();
    }
  }
});

test('a message with pictures goes out once, after every upload has answered', { timeout: 60000 }, async () => {
  const started = new Feed();
  uploads = (path, fields, timeoutMs) => new Promise((resolve) => started.push({ path, fields, timeoutMs, resolve }));
  const browser = await openAnnounced();
  try {
    const one = 'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==';
    const two = 'R0lGODlhAQABAIAAAP///wAAACH5BAEAAAAALAAAAAABAAEAAAICRAEAOw==';
    const tag = (file, data) => `<img class="openImage" onload="javascript:imageLoad(this)" style="max-width:100%;" ` +
      `src="file:\\\\\\${file}" truesrc="data:image/png;base64,${data}">`;
    const html = `看图 ${tag('C:\\a.png', one)} 和 ${tag('C:\\b.png', two)} &lt;img 还有 <IMG src="face/1.gif"/>`;
    await browser.call('sendMessage', b64(JSON.stringify({ type: '2', sendTime: 1700000000, uid: '10002',
      toUid: 'p1', md5Key: 'c'.repeat(32), groupId: '', message: b64(html), showType: '1' })), '0');

    const pending = [await started.take(), await started.take()];
    assert.deepEqual(pending.map((p) => [p.path, p.fields, p.timeoutMs]), [one, two].map((data) =>
      ['apiForFile/receivePlayerFiles', [['companyId', '1001'], ['playerUid', 'server_10002'], ['imgData', data],
        ['format', 'json'], ['uid', '10002'], ['token', 'tok-a']], 30000]));

    // The second answers first, with a failure: the message still waits for the first.
    pending[1].resolve({ ok: true, text: JSON.stringify({ result: false, error: { message: '图片数据无效' } }) });
    await browser.call('getServiceManageInfo');
    assert.deepEqual((await sentUntil('SGetServiceManage')).map((e) => e.event), ['SGetServiceManage']);

    pending[0].resolve({ ok: true, text: JSON.stringify({ result: true, data: { imageKey: 'k1' } }) });
    const sent = await wire.received.take();
    assert.equal(sent.event, 'SServiceMessage');
    const placeholder = SERVICE_BASE + '/static/im_image/imageClick.png';
    assert.equal(sent.data.message,
      `看图 ${tag('C:\\a.png', one).replace(/src="file:[^"]*"/, `src="${placeholder}"`)
        .replace(`data:image/png;base64,${one}`, `${SERVICE_BASE}apiForFile/getPlayerFiles?key=k1`)} ` +
      `和 ${tag('C:\\b.png', two).replace(/src="file:[^"]*"/, `src="${placeholder}"`)} &lt;img 还有 <IMG src="face/1.gif"/>`);

    // Neither a late second answer nor anything else sends it again.
    await browser.call('getServiceManageInfo');
    assert.deepEqual((await sentUntil('SGetServiceManage')).map((e) => e.event), ['SGetServiceManage']);
    assert.deepEqual(browser.errors, []);
  } finally {
    await browser.close();
  }
});

test('the socket server address: the base URL\'s host with port 18424 unless a port is given', { timeout: 60000 }, async () => {
  const browser = await openProtocolPage();
  try {
    const cases = [
      // base URL, port, user agent, address
      ['http://im.service.test', '', 'TarvoForService', 'http://im.service.test:18424'],
      ['http://im.service.test/', '', 'TarvoForService isDebug=1', 'http://im.service.test:18425'],
      ['https://im.service.test:9000/any/path', '', 'TarvoForService', 'https://im.service.test:18424'],
      ['http://127.0.0.1', '40123', 'TarvoForService', 'http://127.0.0.1:40123'],
      ['http://127.0.0.1', '70000', 'TarvoForService', 'http://127.0.0.1:18424'],
      ['file:///etc', '', 'TarvoForService', ''],
      ['im.service.test', '', 'TarvoForService', ''],
    ];
    for (const [base, port, ua, address] of cases) {
      assert.equal(await browser.page.evaluate((a) => socketAddress(...a), [base, port, ua]), address, `${base} ${port} ${ua}`);
    }
  } finally {
    await browser.close();
  }
});
