/*
 * The protocol page: the workstation's one real-time connection. Native code calls the page
 * functions below; each sends one socket event. Every event of the service reaches one slot of
 * mainWindowObject. Texts from the wire (messages, names, HTML) are only passed on, never shown
 * or run here.
 *
 * Before connectServer the main window tells the page where the service is:
 *   setServerAddress(socketBaseUrl, serviceBaseUrl, socketPort)
 * socketPort may be empty: the real-time service then listens on 18424 (18425, the debug server,
 * when the user agent asks for it with "isDebug=1").
 */

var SOCKET_PORT = 18424;
var DEBUG_SOCKET_PORT = 18425;
var PNG_PREFIX = 'data:image/png;base64,';
var PLACEHOLDER_PATH = '/static/im_image/imageClick.png';
var UPLOAD_PATH = 'apiForFile/receivePlayerFiles';
var PICTURE_PATH = 'apiForFile/getPlayerFiles';
var UPLOAD_TIMEOUT_MS = 30000;
var ATTENDANCE_TIMEOUT_MS = 30000;
var FIELD_SEPARATOR = '|tvCut|';
// The first request of the service to take players this soon after the announce is dropped: the
// workstation restores its own sessions first.
var EARLY_NEED_SECONDS = 15;
// A request to take n players sends n events from the GUI thread; more than this is not a
// request any agent can follow, only a way to freeze the workstation.
var MAX_PLAYERS_ASKED = 50;

var socket = null;
var socketServerUrl = '';
var serviceBaseUrl = '';
var connectString = '';
var isOnline = false;
var uid, username, nickName, token, avatarUrl;
var companyId = 0;
var clientVersion;
var onlineTime = 0;
var hasTopOnce = false;

// Events emitted while the connection is down wait here until it is up again, and go out after
// the agent has been announced on the new connection: the service drops every event of a
// connection that has not announced its agent yet.
var heldEvents = [];

// Events that are not held through an outage. A held ask for a player would hand the agent one
// more player after the outage, long after anyone wanted it; the announcement, the presence and
// the queue length are sent anew whenever the service accepts the agent, and the overview is asked
// for again by its next refresh. Everything else (the agent's lines, receipts, answers) is held.
var NOT_HELD = {
  SServiceGetUser: true,
  SAssignServiceGetUser: true,
  SServiceOnLine: true,
  SServiceChangeStatus: true,
  SServiceGetWaitListNum: true,
  SGetServiceManage: true
};

// ---------------------------------------------------------------------------------------------
// Helpers

// The members in the order given; a member whose value is undefined is left out.
function payload(pairs) {
  var out = {};
  for (var i = 0; i < pairs.length; i++) {
    if (pairs[i][1] !== undefined) out[pairs[i][0]] = pairs[i][1];
  }
  return out;
}

// A native argument holding the Base64 of a JSON object: the object, or null when it is not one.
function objectFromBase64(text) {
  var json = base64_decode(textOf(text));
  if (json === '') return null;
  try {
    var value = JSON.parse(json);
    return isObject(value) ? value : null;
  } catch (e) {
    return null;
  }
}

function replaceFirst(text, what, by) {
  var at = what === '' ? -1 : text.indexOf(what);
  return at < 0 ? text : text.slice(0, at) + by + text.slice(at + what.length);
}

function refused(what) {
  if (window.console) console.warn('imProcess: ' + what);
}

// ---------------------------------------------------------------------------------------------
// Script errors go to the main window as "message|script|line".

function reportError(message, source, line) {
  callSlot('imProcessError', textOf(message) + '|' + textOf(source) + '|' + textOf(line));
}

// Where an error was thrown, read from its stack: the first frame with a script address.
function reportCaught(error) {
  var source = '';
  var line = 0;
  var stack = error && error.stack ? String(error.stack).split('\n') : [];
  for (var i = 0; i < stack.length; i++) {
    var frame = /\(?([a-z][\w+.-]*:[^\s()]*?):(\d+):\d+\)?\s*$/i.exec(stack[i]);
    if (frame) {
      source = frame[1];
      line = Number(frame[2]);
      break;
    }
  }
  // Worded as the engine words the errors that reach window.onerror.
  reportError('Uncaught ' + (error && error.name ? error.name + ': ' + error.message : textOf(error)), source, line);
}

window.onerror = function (message, source, line) {
  reportError(message, source, line);
};

window.addEventListener('unhandledrejection', function (event) {
  reportCaught(event.reason);
});

// ---------------------------------------------------------------------------------------------
// Connection

// The socket server's address: the origin of the base URL with the service's port.
function socketAddress(baseUrl, port, userAgent) {
  var url;
  try {
    url = new URL(textOf(baseUrl));
  } catch (e) {
    return '';
  }
  if (!/^(https?|wss?):$/.test(url.protocol) || url.hostname === '') return '';
  var given = /^\d{1,5}$/.test(textOf(port)) ? Number(port) : 0;
  if (given < 1 || given > 65535) {
    given = textOf(userAgent).indexOf('isDebug=1') >= 0 ? DEBUG_SOCKET_PORT : SOCKET_PORT;
  }
  url.port = String(given);
  return url.protocol + '//' + url.host;
}

function setServerAddress(socketBaseUrl, serviceBase, socketPort) {
  var base = textOf(serviceBase);
  if (base !== '') {
    try {
      if (!/^https?:$/.test(new URL(base).protocol)) throw new Error('scheme');
      serviceBaseUrl = /\/$/.test(base) ? base : base + '/';
    } catch (e) {
      refused('the service base URL is not an http(s) address');
    }
  }
  if (socket) return;
  var address = socketAddress(socketBaseUrl, socketPort, navigator.userAgent);
  if (address === '') {
    refused('the socket server URL is not usable');
    return;
  }
  socketServerUrl = address;
  openConnection();
}

function openConnection() {
  if (typeof io !== 'function') {
    refused('the socket.io client is missing');
    return;
  }
  socket = io(socketServerUrl, { transports: ['websocket'] });
  socket.on('connect', function () {
    checkReOnline();
    var held = heldEvents.splice(0);
    for (var i = 0; i < held.length; i++) socket.emit(held[i][0], held[i][1]);
  });
  socket.on('disconnect', function () {
    isOnline = false;
    callSlot('disconnect', '');
  });
  for (var name in INCOMING) {
    if (Object.prototype.hasOwnProperty.call(INCOMING, name)) listen(name, INCOMING[name]);
  }
}

// A handler that fails (a JSON text that does not parse, say) drops its event and reports why.
// An event the service wants acknowledged (a player's line) is acknowledged once it has been
// handed on, also when its handler failed: sending it again would fail the same way.
function listen(name, handler) {
  socket.on(name, function (argument, ack) {
    try {
      handler(argument);
    } catch (e) {
      reportCaught(e);
    }
    if (typeof ack === 'function') ack();
  });
}

function emit(event, data) {
  if (socket && socket.connected) socket.emit(event, data);
  else if (!NOT_HELD[event]) heldEvents.push([event, data]);
}

// ---------------------------------------------------------------------------------------------
// Page functions called by native code

function connectServer(text) {
  var agent = objectFromBase64(text);
  if (!agent) {
    refused('connectServer: the connect text is not the Base64 of a JSON object');
    return;
  }
  connectString = textOf(text);
  uid = agent.uid;
  username = agent.username;
  nickName = agent.nickName;
  token = agent.token;
  avatarUrl = agent.avatarUrl;
  companyId = agent.companyId;
  clientVersion = agent.clientVersion;
  onlineTime = Number(agent.onLineTime) || 0;
  emit('SServiceOnLine', payload([
    ['uid', uid], ['username', username], ['nickName', nickName], ['token', token],
    ['companyId', companyId], ['avatarUrl', avatarUrl], ['clientVersion', clientVersion]]));
}

function checkReOnline() {
  if (isOnline) return;
  if (connectString !== '') connectServer(connectString);
}

function changeService(text) {
  var fields = textOf(text).split(FIELD_SEPARATOR);
  if (fields[0] === '') return;
  emit('SChangeService', payload([
    ['playerUid', fields[0]], ['toServiceUid', fields[1]],
    ['changeNote', fields.length > 2 ? fields.slice(2).join(FIELD_SEPARATOR) : undefined]]));
}

function sendGetScore(playerUid) {
  emit('SServiceWantScore', payload([['playerUid', playerUid]]));
}

function changeServiceConfirm(text) {
  var answer = objectFromBase64(text);
  if (!answer) return refused('changeServiceConfirm: not the Base64 of a JSON object');
  emit('SChangeServiceConfirm', answer);
}

function changeUserStatus(serviceUid, status, message) {
  emit('SServiceChangeStatus', payload([
    ['serviceUid', serviceUid], ['serviceStatus', status], ['message', message]]));
}

function loadGroupMessage(page) {
  emit('SLoadGroupMessage', payload([['page', page === undefined ? undefined : textOf(page)]]));
}

function sendForm(playerUid, formId, formName) {
  emit('SSendForm', payload([['playerUid', playerUid], ['formId', formId], ['formName', formName]]));
}

function assignServiceGetPlayer(suid, text) {
  var assignment = objectFromBase64(text);
  if (!assignment) return refused('assignServiceGetPlayer: not the Base64 of a JSON object');
  emit('SAssignServiceGetUser', payload([
    ['uid', uid], ['username', username], ['nickName', nickName], ['companyId', companyId],
    ['token', token], ['playerUid', assignment.playerUid], ['wantServiceUid', assignment.serviceUid]]));
}

function getPlayer(playerUid, nowPlayerNum) {
  emit('SServiceGetUser', payload([
    ['uid', uid], ['username', username], ['nickName', nickName], ['companyId', companyId],
    ['token', token], ['playerUid', playerUid === undefined ? '' : playerUid],
    ['nowPlayerNum', nowPlayerNum === undefined ? undefined : textOf(nowPlayerNum)]]));
}

function createPlayerConfim(playerUid) {
  emit('SServiceGetUserConfirm', payload([['playerUid', playerUid]]));
}

function getServiceManageInfo() {
  emit('SGetServiceManage', { time: 'rand' });
}

function callbackMessage(messageKey, playerUid) {
  emit('SServiceCallbackMessage', payload([['messageKey', messageKey], ['playerUid', playerUid]]));
}

function reminderOrder(playerUid, ggid) {
  emit('SServiceReminderOrder', payload([['ggid', ggid], ['playerUid', playerUid]]));
}

function tagPlayer(playerUid) {
  emit('SServiceTagPlayer', payload([['playerUid', playerUid]]));
}

function unTagPlayer(playerUid) {
  emit('SServiceUnTagPlayer', payload([['playerUid', playerUid]]));
}

function removePlayer(playerUid) {
  emit('SServiceEndPlayer', payload([['toUid', playerUid]]));
}

function localGetPlayer(agentUid, agentToken, playerUid) {
  emit('SServiceGetPlayerData', payload([['playerUid', playerUid]]));
}

function restartLastUnEndPlayer() {
  emit('SRestartLastUnEndPlayer', {});
}

function sendServiceBroadcast(text) {
  var broadcast = objectFromBase64(text);
  if (!broadcast) return refused('sendServiceBroadcast: not the Base64 of a JSON object');
  emit('SServiceBroadcast', broadcast);
}

// ---------------------------------------------------------------------------------------------
// Outgoing chat messages: pictures are uploaded first and the message goes out once every upload
// has answered; a picture whose upload failed keeps its inline data.

function attributeOf(tag, name) {
  var match = new RegExp('[\\s/]' + name + '\\s*=\\s*(?:"([^"]*)"|\'([^\']*)\'|([^\\s"\'>]+))', 'i').exec(tag);
  if (!match) return undefined;
  return match[1] !== undefined ? match[1] : match[2] !== undefined ? match[2] : match[3];
}

function placeholderUrl() {
  return serviceBaseUrl + PLACEHOLDER_PATH;
}

function sendMessage(text, isService) {
  var message = objectFromBase64(text);
  if (!message) return refused('sendMessage: not the Base64 of a JSON object');
  var html = base64_decode(textOf(message.message));
  if (html === '' && textOf(message.message) !== '') return refused('sendMessage: the message is not Base64');
  var toUid = message.toUid;
  var event = toUid === 'system' ? 'SServiceGroup'
            : textOf(isService) === '1' ? 'SServiceToService' : 'SServiceMessage';

  var pictures = [];
  var tags = html.match(/<img[\s\S]*?>/gi) || [];
  for (var i = 0; i < tags.length; i++) {
    var trueSrc = attributeOf(tags[i], 'truesrc');
    if (trueSrc === undefined || trueSrc === '') continue;
    var src = attributeOf(tags[i], 'src');
    if (src) html = replaceFirst(html, src, placeholderUrl());
    pictures.push(trueSrc.indexOf(PNG_PREFIX) === 0 ? trueSrc.slice(PNG_PREFIX.length) : trueSrc);
  }

  function send() {
    emit(event, payload([
      ['messageType', message.type], ['sendTime', message.sendTime], ['toUid', toUid],
      ['message', html], ['md5Key', message.md5Key], ['showType', message.showType]]));
  }

  var waiting = pictures.length;
  if (waiting === 0) return send();
  pictures.forEach(function (data) {
    var answered = false;
    uploadFile(data, function (sentData, url) {
      if (answered) return;
      answered = true;
      if (url) html = replaceFirst(html, PNG_PREFIX + sentData, url);
      waiting -= 1;
      if (waiting === 0) send();
    });
  });
}

// The picture's address from the upload answer, or '' when the upload failed.
function uploadedAddress(answerText) {
  var answer;
  try {
    answer = JSON.parse(answerText);
  } catch (e) {
    return '';
  }
  if (!isObject(answer) || answer.result === false || !isObject(answer.data)) return '';
  var key = answer.data.imageKey;
  if ((typeof key !== 'string' && typeof key !== 'number') || key === '') return '';
  return serviceBaseUrl + PICTURE_PATH + '?key=' + encodeURIComponent(String(key));
}

// Uploads one picture (its Base64 data) and calls back with the data and the address, or with
// the data and '' when the upload failed or timed out. The agent's token goes along so that the
// service knows who uploads.
function uploadFile(imgSrc, callback) {
  var data = textOf(imgSrc);
  function done(url) {
    try {
      callback(data, url);
    } catch (e) {
      reportCaught(e);
    }
  }
  if (typeof service === 'undefined' || !service.post) return done('');
  service.post(UPLOAD_PATH, [
    ['companyId', companyId], ['playerUid', 'server_' + textOf(uid)], ['imgData', data],
    ['format', 'json'], ['uid', uid], ['token', token]], UPLOAD_TIMEOUT_MS)
    .then(uploadedAddress, function () { return ''; })
    .then(done);
}

// ---------------------------------------------------------------------------------------------
// Attendance

function attendanceFields(type) {
  return [['companyId', companyId], ['uid', uid], ['token', token], ['type', textOf(type)], ['format', 'json']];
}

function checkSignStatus(type) {
  if (typeof service === 'undefined' || !service.post) return;
  service.post('api/ol_check', attendanceFields(type), ATTENDANCE_TIMEOUT_MS).then(function (text) {
    var answer = JSON.parse(text);
    var data = isObject(answer) ? answer.data : null;
    if (!isObject(data) || data.signNo === undefined || data.needSign === undefined) return;
    callSlot('showSignTips', '您今日尚未进行签到,是否点击签到?', data.signNo, data.needSign);
  }).catch(function () { /* the check is made again another day */ });
}

function signStatus(type) {
  var prefix = textOf(type) === '0' ? '上班签到' : '下班签到';
  var failed = prefix + '失败,请确定网络状态后重新签到!';
  if (typeof service === 'undefined' || !service.post) {
    callSlot('showMessageSlots', failed);
    return;
  }
  service.post('api/ol', attendanceFields(type), ATTENDANCE_TIMEOUT_MS).then(function (text) {
    var answer = JSON.parse(text);
    if (!isObject(answer)) throw new Error('not an answer');
    if (answer.result === true) {
      if (!isObject(answer.data) || answer.data.time === undefined) throw new Error('no time');
      return { success: true, text: prefix + '成功,时间:' + textOf(answer.data.time) };
    }
    if (!isObject(answer.error) || answer.error.message === undefined) throw new Error('no reason');
    return { success: false, text: prefix + '失败,' + textOf(answer.error.message) };
  }).catch(function () {
    return { success: false, text: failed };
  }).then(function (notice) {
    // A success has a look of its own; a failure or a refusal is a warning.
    if (notice.success) callSlot('showSuccessMessage', notice.text);
    else callSlot('showMessageSlots', notice.text);
  });
}

// ---------------------------------------------------------------------------------------------
// Events of the service

// A JSON text from the wire: the parsed value (a parse failure throws and drops the event).
function parsed(argument) {
  return typeof argument === 'string' ? JSON.parse(argument) : argument;
}

// A JSON text passed on as it came; anything else as its JSON text.
function passed(argument) {
  if (typeof argument === 'string') return argument;
  return argument !== null && typeof argument === 'object' ? JSON.stringify(argument) : textOf(argument);
}

// A member that must be there; without it the event is dropped.
function member(value, name) {
  if (!isObject(value)) return undefined;
  var v = value[name];
  return (typeof v === 'string' && v !== '') || typeof v === 'number' ? v : undefined;
}

function toSlot(slot) {
  return function (argument) { callSlot(slot, passed(argument)); };
}

function toSlotBase64(slot) {
  return function (argument) { callSlot(slot, base64_encode(passed(argument))); };
}

function needGetUser(n) {
  var now = Math.floor(Date.now() / 1000);
  if (!hasTopOnce && onlineTime !== 0 && now !== 0 && now - onlineTime < EARLY_NEED_SECONDS) {
    hasTopOnce = true;
    return;
  }
  var count = Math.min(parseInt(textOf(n), 10) || 0, MAX_PLAYERS_ASKED);
  for (var i = 0; i < count; i++) getPlayer('');
}

var INCOMING = {
  CGetAuthResult: function (value) {
    isOnline = value === true;
    if (isOnline) {
      callSlot('checkAuthSuccess', 'yes');
      emit('SServiceGetWaitListNum', payload([['token', token]]));
    } else {
      callSlot('checkAuthSuccess', 'no');
    }
  },
  COtherLogined: toSlot('otherLogined'),
  CServiceGetUser: toSlot('imGetPlayer'),
  CReturnPlayerData: toSlot('imGetPlayer'),
  CServiceNeedGetUser: needGetUser,
  CServiceGetWhichUser: function (argument) {
    var playerUid = member(parsed(argument), 'uid');
    if (playerUid !== undefined) getPlayer(textOf(playerUid));
  },
  CServiceUpdateWaitList: toSlot('updateWaitUserNum'),
  CServiceGetPlayerMessage: toSlotBase64('pushMessage'),
  CServiceGetServiceMessage: toSlotBase64('pushServiceMessage'),
  CServiceGroup: toSlotBase64('systemGroupMessage'),
  CRecGroupMessageList: toSlot('recGroupMessageList'),
  CServiceMessageRec: toSlot('messageRecback'),
  CCallbackMessageStatus: toSlotBase64('callbackMessageStatus'),
  CServiceReminderOrderRec: function (argument) {
    var rec = parsed(argument);
    if (!isObject(rec)) return;
    callSlot('showMessageSlots', '已提交催单请求并反馈玩家');
    callSlot('putMessageToChat', rec.playerUid, rec.say, rec.sendTime, rec.md5Key);
  },
  CSendFormConfirm: function (argument) {
    var rec = parsed(argument);
    if (isObject(rec)) callSlot('showSendFormRec', rec.playerUid, rec.message);
  },
  CServiceUserOffine: function (argument) {
    var playerUid = member(parsed(argument), 'offlineUid');
    if (playerUid !== undefined) callSlot('playOffline', playerUid);
  },
  CServiceUserOnline: function (argument) {
    var playerUid = member(parsed(argument), 'onlineUid');
    if (playerUid !== undefined) callSlot('playOnline', playerUid);
  },
  CPlayerEndSession: function (argument) {
    var playerUid = member(parsed(argument), 'playerUid');
    if (playerUid === undefined) return;
    callSlot('playerEndSession', playerUid);
    callSlot('pushMessage', base64_encode(JSON.stringify(
      { uid: playerUid, showType: 2, message: '玩家主动结束了本次会话' })));
  },
  CReloadTagPlayer: function () { callSlot('tagPlayerRec', ''); },
  CGetUnEndPlayerNum: function (argument) {
    var count = member(parsed(argument), 'unEndPlayerNum');
    if (count !== undefined) callSlot('getLastUnEndPlayerNum', count);
  },
  CServiceChangeConfirm: toSlot('toChangeServiceConfirm'),
  CServiceChangeRecStatus: toSlot('toChangeServiceConfirmRec'),
  CAssignGetPlayer: function (argument) {
    var offer = parsed(argument);
    if (!isObject(offer)) return;
    callSlot('assginGetPlayer', '[' + textOf(offer.commandNickName) + ']向您指派了一位玩家', offer.playerUid);
  },
  CServiceNoMatchWaitPlayer: toSlot('noMatchWaitPlayer'),
  CServiceListUpdate: toSlotBase64('updateServiceMember'),
  CServiceUpdateStatus: toSlotBase64('pushServiceStatusChange'),
  CGetServiceManage: toSlotBase64('pushServiceManage'),
  CServiceUserOnWait: toSlotBase64('pushServiceUserOnWait'),
  CServiceGetUserChange: toSlotBase64('pushServiceGetUser')
};
