/*
 * The action centre page on the right of the main window: job orders, canned replies, contacts
 * and the system panel. Native code calls the page functions below; the agent's own nickname and
 * welcome reply are stored on the service from here.
 */

var NICKNAME_PATH = 'api/changeNickName';
var AUTO_REPLY_PATH = 'api/changeAutoReplyUrl';
var STORE_TIMEOUT_MS = 3000;
// What the main window's welcome-reply editor shows when it is empty: never stored as a reply.
var AUTO_REPLY_PLACEHOLDER = '<点击此处编辑自动接入欢迎语>';

// The agent, from loadSayTypeList.
var uid = '';
var token = '';
// From setRightList: whether the agent may see the agent management, and the company's
// job-order flag ("0": no job orders).
var rightList = { seeServiceManage: false, useOrder: '0' };
// The agent's recently served players, from loadFriendList.
var friendList = [];

// The agent's identity, {uid, token} in Base64 JSON. A damaged argument leaves the page as it
// was.
function loadSayTypeList(b64) {
  var agent = jsonFromBase64(b64);
  if (!isObject(agent)) {
    if (window.console) console.warn('actionCenter: loadSayTypeList ignored, not an agent');
    return;
  }
  uid = textOf(agent.uid);
  token = textOf(agent.token);
  // The canned replies follow the product list (actionCenterReplies.js).
  return centrePlayers.loadProductList().then(function () { return centreReplies.loadReplies(); });
}

function setRightList(b64) {
  var rights = jsonFromBase64(b64);
  if (!isObject(rights)) {
    if (window.console) console.warn('actionCenter: setRightList ignored, not a rights object');
    return;
  }
  rightList = { seeServiceManage: rights.seeServiceManage === true, useOrder: textOf(rights.useOrder) };
  centrePlayers.applyOrderRights();
  if (typeof centreSystem !== 'undefined') centreSystem.applySystemTools();
}

// The recent players as a JSON array of objects; anything else is an empty list, and entries
// that are not objects are left out.
function loadFriendList(jsonText) {
  var list = jsonFromText(jsonText);
  friendList = Array.isArray(list) ? list.filter(isObject) : [];
  centrePlayers.drawRecentList();
}

// Stores one of the agent's own texts on the service. The answer is not read; a failed request
// changes nothing here (the main window shows the new text either way). Returns the request's
// promise, settled when it has ended, or nothing when no request was made.
function storeAgentText(path, name, value, what) {
  if (uid === '' || token === '') {
    if (window.console) console.warn('actionCenter: ' + what + ' not stored, the agent is not known yet');
    return undefined;
  }
  if (typeof service === 'undefined' || !service.post) return undefined;
  return service.post(path, [['uid', uid], ['token', token], [name, value], ['format', 'json']], STORE_TIMEOUT_MS)
    .then(function () {}, function (e) {
      if (window.console) console.warn('actionCenter: ' + what + ' not stored: ' + (e && e.message));
    });
}

function changeNickName(text) {
  return storeAgentText(NICKNAME_PATH, 'nickName', textOf(text), 'nickname');
}

function changeAutoReply(text) {
  var reply = textOf(text);
  if (reply === AUTO_REPLY_PLACEHOLDER) return undefined;
  return storeAgentText(AUTO_REPLY_PATH, 'autoReply', reply, 'welcome reply');
}

function resize(width, height) {
  sizePage('#actionCenter', width, height, 'actionCenter');
}
