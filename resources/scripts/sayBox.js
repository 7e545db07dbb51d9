/*
 * The chat page: one message pane per open session, in the middle of the main window. Native code
 * calls the page functions below; the lines themselves are built by sayBoxLines.js, history by
 * sayBoxHistory.js, the tabs by sayBoxTabs.js, the menu by sayBoxMenu.js and translation by
 * sayBoxTranslate.js.
 */

var GROUP_UID = 'system';
var RECALLED_TEXT = '你撤回了一条消息';
var ENDED_TEXT = '此玩家已主动结束对话其消息将不会转发至客服，';
var BACK_TEXT = '重新将其接入对话';

// What native code told the page.
var sayState = {
  nowUid: '0',
  nowIsService: true,
  uid: '',
  token: '',
  waringKeepTime: 0,
  serviceBaseUrl: '',
};

// uid -> pane element.
var panes = new Map();
// Products by code from setProductList, for the lines' product pictures.
var productIcons = new Map();

function paneOf(paneUid) {
  return panes.get(textOf(paneUid));
}

function addPane(paneUid, isService) {
  var pane = document.createElement('div');
  pane.className = 'say-pane' + (isService ? ' is-colleague' : '');
  pane.dataset.uid = paneUid;
  pane.hidden = paneUid !== sayState.nowUid;
  var top = document.createElement('div');
  top.className = 'say-top';
  var lines = document.createElement('div');
  lines.className = 'say-lines';
  // Said while the pane shows no line (the style hides it otherwise).
  var empty = document.createElement('div');
  empty.className = 'tv-empty say-empty';
  empty.textContent = '暂时没有消息';
  pane.appendChild(top);
  pane.appendChild(lines);
  pane.appendChild(empty);
  document.getElementById('panes').appendChild(pane);
  sayScrollback.watch(pane);
  panes.set(paneUid, pane);
  return pane;
}

// A player pane waits for its latest messages behind a loading mark.
function addLoadingMark(pane) {
  pane.querySelector('.say-lines').appendChild(pictureElement(iconPath('loading.gif'), '', 'say-loading'));
  return pane;
}

function hasLoadingMark(pane) {
  return !!pane.querySelector('.say-loading');
}

// A hidden pane has nothing to scroll; it is scrolled when it is selected.
function scrollToEnd(pane) {
  sayScrollback.toEnd(pane);
}

// A pane that follows its conversation lets its oldest lines go (sayScrollback); one the agent has
// scrolled up in keeps them until the agent is back at its end.
function addLine(pane, line) {
  var following = sayScrollback.following(pane);
  pane.querySelector('.say-lines').appendChild(line);
  if (following) sayScrollback.trim(pane);
  return line;
}

// A stored line goes before the lines the service stored after it: lines written while the agent
// was away come with the catch-up after the newer ones that arrived live.
function addLineInOrder(pane, line, id) {
  var box = pane.querySelector('.say-lines');
  var stored = box.querySelectorAll('.say-line[data-line-id]');
  var before = null;
  for (var i = stored.length - 1; i >= 0 && Number(stored[i].dataset.lineId) > id; i--) before = stored[i];
  if (before && before === stored[0] && sayScrollback.kept(pane).length > 0) {
    sayScrollback.addKeptInOrder(pane, line, id);
    return line;
  }
  var following = sayScrollback.following(pane);
  box.insertBefore(line, before);
  if (following) sayScrollback.trim(pane);
  return line;
}

function playerPane(uid) {
  return paneOf(uid) || addLoadingMark(addPane(textOf(uid), false));
}

function createPlayer(string) {
  var data = jsonFromBase64(string);
  if (!isObject(data) || textOf(data.uid) === '') {
    if (window.console) console.warn('sayBox: createPlayer ignored, not a session');
    return;
  }
  var paneUid = textOf(data.uid);
  var online = data.userOnline === true || textOf(data.userOnline) === '1';
  if (!paneOf(paneUid)) {
    var pane = addPane(paneUid, false);
    var list = textOf(data.messageList) !== '' ? jsonFromBase64(data.messageList) : undefined;
    if (Array.isArray(list) && list.length > 0) {
      sayHistory.insertAtTop(pane, sayHistory.entryLines(pane, list, paneUid));
      sayHistory.centreLink(pane);
      scrollToEnd(pane);
      sayTranslate.autoTranslate();
    } else {
      addLoadingMark(pane);
    }
  }
  // The service forwards an online player's waiting messages once the pane is there.
  if (online) callSlot('createPlayerConfim', paneUid);
}

function createService(string) {
  var data = jsonFromBase64(string);
  if (!isObject(data) || textOf(data.uid) === '') {
    if (window.console) console.warn('sayBox: createService ignored, not a colleague');
    return;
  }
  if (!paneOf(data.uid)) addPane(textOf(data.uid), true);
}

function selectPlayer(paneUid, isService) {
  var key = textOf(paneUid);
  var colleague = textOf(isService) === '1';
  sayState.nowUid = key;
  sayState.nowIsService = colleague;
  if (!paneOf(key) && key !== '' && !colleague) playerPane(key);
  panes.forEach(function (pane, uid) { pane.hidden = uid !== key; });
  var pane = paneOf(key);
  scrollToEnd(pane);
  if (colleague) {
    sayTabs.choose('chat');
    return;
  }
  if (!pane) return;
  var ready = hasLoadingMark(pane) ? sayHistory.fetchLatest(pane, key) : Promise.resolve(true);
  ready.then(function (shown) {
    if (!shown || sayState.nowUid !== key) return;
    sayTabs.reload();
    sayHistory.checkWaiting(pane);
    scrollToEnd(pane);
    sayMenu.close();
  });
}

function removePlayer(paneUid) {
  var pane = paneOf(paneUid);
  if (!pane) return;
  sayScrollback.unwatch(pane);
  pane.remove();
  panes.delete(textOf(paneUid));
}

// "1": the player's tabs (events, orders, complaints, player data) are shown; anything else hides
// them (colleague and group sessions).
function hidePlayerDetail(string) {
  sayTabs.showPlayerTabs(textOf(string) === '1');
}

function setProductList(b64) {
  var list = jsonFromBase64(b64);
  if (!Array.isArray(list)) {
    if (window.console) console.warn('sayBox: setProductList ignored, not a list');
    return;
  }
  productIcons = new Map();
  list.filter(isObject).forEach(function (product) {
    productIcons.set(textOf(product.productCode), { icon: product.icon, grayIcon: product.grayIcon });
  });
  sayLines.redrawProducts();
}

// The agent's own message (an OutgoingMessage), shown with a waiting delivery mark when it went to
// a player.
function sendMessage(b64) {
  var message = jsonFromBase64(b64);
  if (!isObject(message) || textOf(message.toUid) === '') {
    if (window.console) console.warn('sayBox: sendMessage ignored, not a message');
    return;
  }
  var toUid = textOf(message.toUid);
  var key = textOf(message.md5Key);
  if (key !== '' && sayLines.ownLineShown(key)) return;
  var html = base64_decode(textOf(message.message));
  var toPlayer = sayText.isPlayerUid(toUid);
  var pane = toPlayer ? playerPane(toUid) : paneOf(toUid) || addPane(toUid, true);
  addLine(pane, sayLines.own(html, '', key, { fromAgent: true, waiting: toPlayer, sendTime: message.sendTime }));
  // A picture grows the line once it has loaded; the pane follows it there (sayScrollback.watch).
  scrollToEnd(pane);
}

// A player message by its kind.
function playerMessageLine(message) {
  var kind = Number(message.showType);
  if (kind === 2) return sayLines.notice(message.message);
  if (kind === 3) return sayLines.rating(message.message, message.sendTime, message.productCode);
  if (kind === 4 || kind === 5) return sayLines.form(message.message);
  return sayLines.player(message.message, message.sendTime, message.productCode, true);
}

function pushMessage(b64) {
  var message = jsonFromBase64(b64);
  if (!isObject(message) || textOf(message.uid) === '') {
    if (window.console) console.warn('sayBox: pushMessage ignored, not a player message');
    return;
  }
  var uid = textOf(message.uid);
  // A pane that still waits for its history asks for it (again, when an earlier request failed);
  // the line shows at once all the same, and the history leaves it out when it comes.
  var pane = playerPane(uid);
  if (hasLoadingMark(pane)) sayHistory.fetchLatest(pane, uid);
  // The service sends a line again when its acknowledgement was lost, and a line may already have
  // come with the pane's history: its stored id tells.
  var id = textOf(message.id);
  if (id !== '' && sayLines.hasLineId(pane, id)) return;
  var line = playerMessageLine(message);
  if (id !== '') {
    line.dataset.lineId = id;
    addLineInOrder(pane, line, Number(id));
  } else {
    addLine(pane, line);
  }
  if (Number(message.showType) === 1) sayPictures.toJobOrder(uid, message.message);
  scrollToEnd(pane);
  if (line.dataset.kind === 'player') sayTranslate.autoTranslate();
}

function pushServiceMessage(b64) {
  var message = jsonFromBase64(b64);
  if (!isObject(message) || textOf(message.sendUid) === '') {
    if (window.console) console.warn('sayBox: pushServiceMessage ignored, not a colleague message');
    return;
  }
  var uid = textOf(message.sendUid);
  var pane = paneOf(uid) || addPane(uid, true);
  if (Number(message.showType) === 2) {
    addLine(pane, sayLines.notice(message.message));
  } else {
    addLine(pane, sayLines.colleague(message.message, message.sendAvatarUrl, message.sendTime, message.productCode));
    sayPictures.toJobOrder(uid, message.message);
  }
  scrollToEnd(pane);
}

function pushGroupMessage(b64) {
  var message = jsonFromBase64(b64);
  if (!isObject(message)) {
    if (window.console) console.warn('sayBox: pushGroupMessage ignored, not a group message');
    return;
  }
  var pane = paneOf(GROUP_UID);
  addLine(pane, Number(message.showType) === 2
    ? sayLines.notice(message.message)
    : sayLines.group(message.message, message.nickName, message.avatarUrl, message.sendTime));
  scrollToEnd(pane);
}

function setGroupMessage(jsonText) {
  sayHistory.setGroupPage(paneOf(GROUP_UID), jsonText);
}

var endedNotice = sayLines.remembered(function (playerUid) {
  var line = sayLines.ownNotice(ENDED_TEXT);
  line.classList.add('is-ended');
  var link = document.createElement('a');
  link.className = 'say-back';
  link.textContent = BACK_TEXT;
  link.addEventListener('click', function () { callSlot('getPlayer', playerUid); });
  line.firstChild.appendChild(link);
  return line;
});

// The delivery receipt of an own message.
function messageBack(jsonText) {
  var receipt = jsonFromText(jsonText);
  if (!isObject(receipt)) {
    if (window.console) console.warn('sayBox: messageBack ignored, not a receipt');
    return;
  }
  var key = textOf(receipt.messageKey);
  var playerUid = textOf(receipt.playerUid);
  if (key !== '') sayLines.setTime(key, receipt.recTime);
  var status = textOf(receipt.status);
  if (status === 'online') {
    if (key !== '') sayLines.setStatus(key, 'online');
    callSlot('playOnline', playerUid);
  } else if (status === 'playerEnd') {
    if (key !== '') sayLines.setStatus(key, 'playerEnd');
    var pane = paneOf(playerUid);
    if (pane) {
      var last = pane.querySelector('.say-lines').lastElementChild;
      if (!last || !last.classList.contains('is-ended')) addLine(pane, endedNotice(playerUid));
      scrollToEnd(pane);
    }
  } else {
    if (key !== '') sayLines.setStatus(key, 'offline');
    callSlot('playOffline', playerUid);
  }
}

function callbackMessageStatus(b64) {
  sayMenu.recallAnswered(jsonFromBase64(b64));
}

// An own line the service wrote for the agent (the answer to an urge).
function appendMessage(playerUid, message, sendTime, md5Key) {
  var key = textOf(md5Key);
  if (key !== '' && sayLines.ownLineShown(key)) return;
  var pane = playerPane(playerUid);
  addLine(pane, sayLines.own(message, sendTime, key));
  scrollToEnd(pane);
}

function sendForm(playerUid, message) {
  var pane = playerPane(playerUid);
  addLine(pane, sayLines.notice(message));
  scrollToEnd(pane);
}

// The chat font file's text, {"name": ..., "size": ...}; lines already shown follow it.
function setFont(text) {
  if (textOf(text) === '') return;
  var font = jsonFromText(text);
  if (!isObject(font) || textOf(font.name) === '') {
    if (window.console) console.warn('sayBox: setFont ignored, not a font');
    return;
  }
  var name = textOf(font.name).replace(/["\\;{}]/g, '');
  var size = /^\d{1,2}(\.\d+)?px$/.test(textOf(font.size)) ? textOf(font.size) : '';
  var root = document.documentElement.style;
  root.setProperty('--say-font', '"' + name + '"');
  if (size) root.setProperty('--say-size', size);
}

function setUserData(uid, token, avatarUrl) {
  // Another agent signs in: the panes left (the group chat) hold what the previous agent saw.
  if (sayState.uid !== '' && sayState.uid !== textOf(uid)) {
    panes.forEach(function (pane) {
      pane.querySelector('.say-lines').replaceChildren();
      sayScrollback.clear(pane);
    });
    sayHistory.groupLink(paneOf(GROUP_UID));
  }
  sayState.uid = textOf(uid);
  sayState.token = textOf(token);
  sayLines.setOwnHead(avatarUrl);
}

// Seconds of player silence before the waiting notice; 0 or empty switch it off.
function setWaringTime(seconds) {
  var text = textOf(seconds).trim();
  sayState.waringKeepTime = /^\d+$/.test(text) ? text : 0;
}

// The service's base address, for its own pictures (the error picture of a broken address).
function setServiceBaseUrl(url) {
  sayState.serviceBaseUrl = /^https?:\/\//i.test(textOf(url)) ? textOf(url) : '';
}

function resize(width, height) {
  sizePage('#sayBox', width, height, 'sayBox');
}

$(function () {
  // The group chat has its pane from the start, with its history link; it is shown until a session
  // is selected.
  var group = addPane(GROUP_UID, true);
  group.hidden = false;
  sayHistory.groupLink(group);
});
