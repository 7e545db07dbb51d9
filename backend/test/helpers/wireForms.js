'use strict';
// The form in which the workstation's protocol page takes each event of the service: JSON text (parsed
// or passed on as text), a number, a boolean, a plain text, or (one event) an object; and the members
// its receivers read. checkWireForms() holds everything an agent connection received against it, so a
// payload sent as an object where a JSON text is read (or a member gone missing) fails the flow tests.
const assert = require('node:assert/strict');

const SESSION_DATA = ['uid', 'productCode', 'productName', 'channelName', 'userRoleName', 'userRoleServer', 'deviceId',
  'deviceName', 'deviceOs', 'userOnline', 'messageList', 'hasNoRead', 'isRecing', 'pushToken'];

// event -> { form: 'json' | 'number' | 'boolean' | 'text' | 'object' | 'any', members?, each? (members of array elements) }
const FORMS = {
  CGetAuthResult: { form: 'boolean' },
  COtherLogined: { form: 'any' },
  CReloadTagPlayer: { form: 'any' },
  CServiceNeedGetUser: { form: 'number' },
  CServiceUpdateWaitList: { form: 'number' },
  CServiceNoMatchWaitPlayer: { form: 'text' },
  CPlayerEndSession: { form: 'object', members: ['playerUid'] },
  CServiceGetUser: { form: 'json', members: SESSION_DATA },
  CReturnPlayerData: { form: 'json', members: SESSION_DATA },
  CServiceGetWhichUser: { form: 'json', members: ['uid'] },
  CServiceGetPlayerMessage: { form: 'json', members: ['uid', 'showType', 'message', 'productCode', 'sendTime'] },
  CServiceGetServiceMessage: { form: 'json', members: ['sendUid', 'sendNickName', 'sendUsername', 'sendAvatarUrl', 'showType', 'message', 'sendTime', 'productCode'] },
  CServiceGroup: { form: 'json', members: ['uid', 'nickName', 'avatarUrl', 'showType', 'message', 'sendTime'] },
  CRecGroupMessageList: { form: 'json', members: ['page', 'list'] },
  CServiceMessageRec: { form: 'json', members: ['messageKey', 'recTime', 'status', 'playerUid'] },
  CCallbackMessageStatus: { form: 'json', members: ['status', 'playerUid', 'messageKey'] },
  CServiceReminderOrderRec: { form: 'json', members: ['playerUid', 'say', 'sendTime', 'md5Key'] },
  CSendFormConfirm: { form: 'json', members: ['playerUid', 'message'] },
  CServiceUserOffine: { form: 'json', members: ['offlineUid'] },
  CServiceUserOnline: { form: 'json', members: ['onlineUid'] },
  CGetUnEndPlayerNum: { form: 'json', members: ['unEndPlayerNum'] },
  CServiceChangeConfirm: { form: 'json', members: ['changeNote', 'serviceNickName', 'serviceAvatarUrl'] },
  CServiceChangeRecStatus: { form: 'json', members: ['recStatus', 'toServiceNickName', 'playerUid'] },
  CAssignGetPlayer: { form: 'json', members: ['commandNickName', 'playerUid'] },
  CServiceListUpdate: { form: 'json', each: ['uid', 'nickName', 'username', 'avatarUrl', 'userStatus'] },
  CServiceUpdateStatus: { form: 'json', members: ['uid', 'userStatus'] },
  CGetServiceManage: { form: 'json', members: ['waitUserList', 'serviceList', 'productGroup'] },
  CServiceUserOnWait: { form: 'json', members: ['status', 'uid', 'productCode', 'userRoleName', 'userOnline'] },
  CServiceGetUserChange: { form: 'json', members: ['status', 'playerUid', 'serviceUid', 'uid', 'userRoleName', 'productCode',
    'serviceNickName', 'serviceAvatarl', 'avgScore', 'userStatus', 'todayService', 'allService'] },
};

// Pictures are shown by pages loaded from the program's own resources: a relative address would point
// into them. Every picture address in a payload is empty or absolute.
function checkPictureAddresses(value, where) {
  if (Array.isArray(value)) return value.forEach((v, i) => checkPictureAddresses(v, `${where}[${i}]`));
  if (value === null || typeof value !== 'object') return undefined;
  for (const [k, v] of Object.entries(value)) {
    if (/avatar(url|l)$|^iconUrl$/i.test(k) && typeof v === 'string' && v !== '') {
      const address = k === 'iconUrl' ? Buffer.from(v, 'base64').toString('utf8') : v;
      assert.match(address, /^https?:\/\//, `${where}.${k} is an absolute address`);
    } else {
      checkPictureAddresses(v, `${where}.${k}`);
    }
  }
  return undefined;
}

function checkMembers(obj, members, where) {
  assert.ok(obj !== null && typeof obj === 'object' && !Array.isArray(obj), `${where} is an object`);
  for (const m of members) assert.ok(m in obj, `${where} has ${m}`);
}

// inbox: an EventInbox of an agent connection (events the client library reports itself are skipped).
function checkWireForms(inbox, label = 'agent') {
  const seen = new Set();
  for (const { event, data } of inbox.items) {
    if (event === 'disconnect') continue;
    const where = `${label} ${event}`;
    const rule = FORMS[event];
    assert.ok(rule, `${where}: an event the workstation listens to`);
    seen.add(event);
    if (rule.form === 'boolean') assert.equal(typeof data, 'boolean', where);
    else if (rule.form === 'number') assert.equal(typeof data, 'number', where);
    else if (rule.form === 'text') assert.equal(typeof data, 'string', where);
    else if (rule.form === 'object') checkMembers(data, rule.members, where);
    else if (rule.form === 'json') {
      assert.equal(typeof data, 'string', `${where} is JSON text`);
      const value = JSON.parse(data);
      if (rule.each) {
        assert.ok(Array.isArray(value), `${where} is an array`);
        value.forEach((v, i) => checkMembers(v, rule.each, `${where}[${i}]`));
      } else {
        checkMembers(value, rule.members, where);
      }
      checkPictureAddresses(value, where);
    }
  }
  return seen;
}

module.exports = { checkWireForms, FORMS };
