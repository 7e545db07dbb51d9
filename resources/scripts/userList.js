/*
 * The user list page: the open sessions on the left of the main window. The list starts with the
 * agents' group chat ("system"), a colleague entry; player and colleague entries are added by
 * later page calls. Native code calls the page functions below.
 *
 * Every text that comes from outside (role names, notes, nick names, level names, device names)
 * is put in as text, and pictures are built with DOM calls, so no such text can add markup.
 */

var OFFLINE_TEXT = '离线';
var OFFLINE_TIP = '您已离线';
// The search row (40 px) and the bottom bar (42 px) keep their height; the list gets the rest.
var FIXED_ROWS_HEIGHT = 82;
var GROUP_UID = 'system';
var EMPTY_TEXT = '暂时没有会话';
var NO_MATCH_TEXT = '没有找到会话';
var REQUEST_TIMEOUT_MS = 3000;
// A badge from this count on uses the small font, so two digits fit.
var SMALL_BADGE_FROM = 10;

var DEVICE_MARKS = [
  // what deviceOs contains, picture, tool tip (null: deviceOs itself)
  ['iPhone', 'markIos.png', null],
  ['Android', 'markAndroid.png', null],
  ['wx', 'markWechat.png', '来自微信公众号'],
];
var PC_MARK = 'markPc.png';
var TAG_TIP = '您已标记此用户';
var PUSH_TIP = '此用户已启用推送 消息可离线送达';

var uid = '';
var token = '';
// Products by code, from setProductList: { icon, grayIcon }.
var productIcons = new Map();
// uid -> entry { uid, isService, productCode, iconUrl, online, unread, roleName, note, el }.
var entries = new Map();

function setUserData(newUid, newToken) {
  uid = textOf(newUid);
  token = textOf(newToken);
}

function truthy(value) {
  return value === true || value === 1 || value === '1' || value === 'true';
}

function entryOf(entryUid) {
  return entries.get(textOf(entryUid));
}

function selectedEntry() {
  for (var entry of entries.values()) {
    if (entry.el.classList.contains('is-selected')) return entry;
  }
  return null;
}

// --- pictures -----------------------------------------------------------------------------------

function defaultPictures() {
  return { icon: iconPath('defaultChannel.png'), grayIcon: iconPath('defaultChannelGray.png') };
}

// The coloured and grey pictures of a player entry: the player's own picture replaces both; else
// the product's icons; else the default ones.
function playerPictures(entry) {
  var defaults = defaultPictures();
  var own = webPicture(entry.iconUrl, '');
  if (own !== '') return { icon: own, grayIcon: own, fallback: entry.online ? defaults.icon : defaults.grayIcon };
  var product = productIcons.get(entry.productCode);
  return {
    icon: product ? webPicture(product.icon, defaults.icon) : defaults.icon,
    grayIcon: product ? webPicture(product.grayIcon, defaults.grayIcon) : defaults.grayIcon,
    fallback: entry.online ? defaults.icon : defaults.grayIcon,
  };
}

function drawPicture(entry) {
  if (entry.isService) return;
  var pictures = playerPictures(entry);
  var holder = entry.el.querySelector('.user-picture');
  holder.replaceChildren(pictureElement(entry.online ? pictures.icon : pictures.grayIcon, pictures.fallback));
  holder.classList.toggle('is-offline', !entry.online);
}

function mark(name, title, className) {
  var img = pictureElement(iconPath(name), '', 'user-mark ' + className);
  img.title = title;
  return img;
}

function deviceMark(deviceOs) {
  for (var i = 0; i < DEVICE_MARKS.length; i++) {
    if (deviceOs.indexOf(DEVICE_MARKS[i][0]) >= 0) {
      return mark(DEVICE_MARKS[i][1], DEVICE_MARKS[i][2] === null ? deviceOs : DEVICE_MARKS[i][2], 'mark-device');
    }
  }
  return mark(PC_MARK, deviceOs, 'mark-device');
}

function setVipMark(entry, levelName) {
  var marks = entry.el.querySelector('.user-marks');
  var old = marks.querySelector('.mark-vip');
  if (old) old.remove();
  marks.appendChild(mark('markVip.png', levelName, 'mark-vip'));
}

function setTagMark(entry, tagged) {
  var marks = entry.el.querySelector('.user-marks');
  var old = marks.querySelector('.mark-tag');
  if (!tagged) {
    if (old) old.remove();
    return;
  }
  if (old) return;
  var tag = mark('markTag.png', TAG_TIP, 'mark-tag');
  var device = marks.querySelector('.mark-device');
  marks.insertBefore(tag, device ? device.nextSibling : marks.firstChild);
}

// --- entries ------------------------------------------------------------------------------------

function span(className, text) {
  var el = document.createElement('span');
  el.className = className;
  if (text !== undefined) el.textContent = text;
  return el;
}

function buildEntry(entry) {
  var li = document.createElement('li');
  li.className = 'tv-list-item user-entry' + (entry.isService ? ' is-colleague' : '');
  li.dataset.uid = entry.uid;
  var picture = span('user-picture');
  li.appendChild(picture);

  var main = span('user-main');
  var line = span('user-line');
  var name = span('user-name tv-ellipsis', entry.roleName);
  name.title = entry.roleName;
  line.appendChild(name);
  line.appendChild(span('user-note tv-hint tv-ellipsis'));
  main.appendChild(line);
  main.appendChild(span('user-marks'));
  li.appendChild(main);

  var badge = span('user-badge tv-badge');
  badge.hidden = true;
  li.appendChild(badge);
  var close = span('user-close');
  close.title = '结束会话';
  close.hidden = true;
  li.appendChild(close);
  var loading = pictureElement(iconPath('loading3.gif'), '', 'user-loading');
  loading.hidden = true;
  li.appendChild(loading);
  entry.el = li;
  return li;
}

function showNote(entry, note) {
  entry.note = textOf(note);
  var el = entry.el.querySelector('.user-note');
  el.textContent = entry.note === '' ? '' : '(' + entry.note + ')';
  el.title = entry.note;
}

function showBadge(entry, count) {
  entry.unread = Math.max(0, Math.floor(Number(count)) || 0);
  var badge = entry.el.querySelector('.user-badge');
  badge.textContent = String(entry.unread);
  badge.classList.toggle('is-small', entry.unread >= SMALL_BADGE_FROM);
  // While the pointer is on the entry its close button takes the badge's place.
  badge.hidden = entry.unread <= 0 || entry.el.matches(':hover');
}

function moveToTop(entry) {
  var list = document.getElementById('entries');
  if (list.firstChild !== entry.el) list.insertBefore(entry.el, list.firstChild);
}

function addEntry(entry) {
  entries.set(entry.uid, entry);
  document.getElementById('entries').insertBefore(buildEntry(entry), document.getElementById('entries').firstChild);
}

// Hides the entries whose name (with the note) does not contain the search text.
function applySearch() {
  var text = textOf($('#search').val());
  var shown = 0;
  entries.forEach(function (entry) {
    var name = entry.roleName + (entry.note === '' ? '' : '(' + entry.note + ')');
    var visible = text === '' || name.indexOf(text) >= 0;
    entry.el.hidden = !visible;
    if (visible) shown++;
  });
  // Without a search the line says the group chat is all there is; with one, that nothing matches.
  var empty = document.getElementById('entriesEmpty');
  empty.textContent = text === '' ? EMPTY_TEXT : NO_MATCH_TEXT;
  empty.hidden = text === '' ? entries.size > 1 : shown > 0;
}

function countOnline() {
  var players = 0;
  var online = 0;
  entries.forEach(function (entry) {
    if (entry.isService) return;
    players++;
    if (entry.online) online++;
  });
  $('#onlineNum').text(String(online));
  $('#playerNum').text(String(players));
}

// The VIP level of a new player entry; a level that comes back adds the VIP mark.
function lookUpVip(entry) {
  if (uid === '' || token === '') return undefined;
  var fields = [['nowUid', uid], ['token', token], ['productCode', entry.productCode], ['uid', entry.uid],
                ['format', 'json']];
  return postJson('api/getMorePlayerData', fields, REQUEST_TIMEOUT_MS).then(function (answer) {
    var level = answer.result === true && isObject(answer.data) ? textOf(answer.data.vipLevelName) : '';
    if (level !== '' && entries.get(entry.uid) === entry) setVipMark(entry, level);
  }, function (e) {
    if (window.console) console.warn('userList: no VIP level for a player: ' + (e && e.message));
  });
}

// A new player entry at the top, or an existing one made visible again.
function createPlayer(str) {
  var data = jsonFromBase64(str);
  if (!isObject(data) || textOf(data.uid) === '') {
    if (window.console) console.warn('userList: createPlayer ignored, not a session');
    return undefined;
  }
  var old = entryOf(data.uid);
  if (old) {
    old.el.hidden = false;
    return undefined;
  }
  var entry = {
    uid: textOf(data.uid), isService: false, productCode: textOf(data.productCode), iconUrl: textOf(data.iconUrl),
    online: truthy(data.userOnline), unread: 0, roleName: textOf(data.userRoleName), note: '',
  };
  addEntry(entry);
  drawPicture(entry);
  showNote(entry, data.noteName);
  var marks = entry.el.querySelector('.user-marks');
  marks.appendChild(deviceMark(textOf(data.deviceOs)));
  setTagMark(entry, truthy(data.taged));
  if (truthy(data.canPush)) marks.appendChild(mark('markPush.png', PUSH_TIP, 'mark-push'));
  if (truthy(data.isVip)) setVipMark(entry, textOf(data.vipLevelName));
  showBadge(entry, data.noReadNum);
  applySearch();
  countOnline();
  return lookUpVip(entry);
}

// A colleague entry at the top, or an existing one made visible again.
function createService(str) {
  var data = jsonFromBase64(str);
  if (!isObject(data) || textOf(data.uid) === '') {
    if (window.console) console.warn('userList: createService ignored, not a colleague');
    return;
  }
  var old = entryOf(data.uid);
  if (old) {
    old.el.hidden = false;
    return;
  }
  var entry = {
    uid: textOf(data.uid), isService: true, productCode: textOf(data.productCode), iconUrl: '', online: true,
    unread: 0, roleName: textOf(data.userRoleName), note: '',
  };
  addEntry(entry);
  entry.el.querySelector('.user-picture').classList.add('tv-avatar');
  var avatar = iconPath('defaultAvatar.png');
  entry.el.querySelector('.user-picture').appendChild(pictureElement(webPicture(data.avatarUrl, avatar), avatar));
  applySearch();
}

function selectPlayer(entryUid) {
  var entry = entryOf(entryUid);
  entries.forEach(function (other) { other.el.classList.remove('is-selected'); });
  if (!entry) return undefined;
  var hadUnread = entry.unread > 0;
  entry.el.classList.add('is-selected');
  entry.el.classList.remove('is-waiting');
  showBadge(entry, 0);
  if (!hadUnread || uid === '' || token === '') return undefined;
  // The agent has now seen the session's messages: the service forgets their unread count.
  return postJson('api/clearMessage', [['uid', uid], ['token', token], ['suid', entry.uid], ['format', 'json']],
                  REQUEST_TIMEOUT_MS).then(function () {}, function (e) {
    if (window.console) console.warn('userList: unread count not cleared: ' + (e && e.message));
  });
}

function removePlayer(entryUid) {
  var entry = entryOf(entryUid);
  if (!entry || entry.uid === GROUP_UID) return;
  var wasSelected = entry.el.classList.contains('is-selected');
  entry.el.remove();
  entries.delete(entry.uid);
  countOnline();
  applySearch();
  if (wasSelected) {
    var first = document.querySelector('#entries .user-entry');
    if (first) callSlot('selectPlayer', first.dataset.uid);
  }
}

function setOnline(entryUid, online) {
  var entry = entryOf(entryUid);
  if (entry && !entry.isService) {
    entry.online = online;
    drawPicture(entry);
  }
  countOnline();
}

function playOffline(entryUid) {
  setOnline(entryUid, false);
}

function playOnline(entryUid) {
  setOnline(entryUid, true);
}

function showUnReadNum(entryUid, num) {
  var entry = entryOf(entryUid);
  if (entry) showBadge(entry, num);
}

// One more unread message for an entry that is not selected; it moves to the top.
function countMessage(entry) {
  if (entry.el.classList.contains('is-selected')) return;
  showBadge(entry, entry.unread + 1);
  moveToTop(entry);
}

function pushMessage(b64) {
  var message = jsonFromBase64(b64);
  if (!isObject(message) || textOf(message.uid) === '') return;
  var entry = entryOf(message.uid);
  if (!entry) {
    // A message of a player without a session: the session is asked for, the message not counted.
    callSlot('localGetPlayer', textOf(message.uid));
    return;
  }
  if (!entry.isService && !entry.online) {
    entry.online = true;
    drawPicture(entry);
    countOnline();
  }
  countMessage(entry);
}

function pushServiceMessage(b64) {
  var message = jsonFromBase64(b64);
  if (!isObject(message) || textOf(message.sendUid) === '') return;
  var entry = entryOf(message.sendUid);
  if (!entry) {
    var colleague = { nickName: textOf(message.sendNickName), uid: textOf(message.sendUid),
                      username: textOf(message.sendUsername), avatarUrl: textOf(message.sendAvatarUrl) };
    callSlot('imNeedCreateService', textOf(message.sendUid), JSON.stringify(colleague));
    return;
  }
  countMessage(entry);
}

function pushGroupMessage(b64) {
  var message = jsonFromBase64(b64);
  if (!isObject(message) || textOf(message.showType) !== '1') return;
  var entry = entryOf(GROUP_UID);
  if (entry) countMessage(entry);
}

// The tagged players, a JSON array of uids: exactly their entries carry the tag mark.
function setTagPlayer(list) {
  var uids = jsonFromText(list);
  var tagged = new Set(Array.isArray(uids) ? uids.map(textOf) : []);
  entries.forEach(function (entry) {
    if (!entry.isService) setTagMark(entry, tagged.has(entry.uid));
  });
}

// A note changed in the note dialog: shown at once and stored on the service.
function changeNoteName(agentUid, agentToken, playerUid, note) {
  var entry = entryOf(playerUid);
  if (entry && !entry.isService) {
    showNote(entry, note);
    applySearch();
  }
  var fields = [['uid', textOf(agentUid)], ['token', textOf(agentToken)], ['playerUid', textOf(playerUid)],
                ['noteName', textOf(note)], ['format', 'json']];
  return postJson('api/changePlayerData', fields, REQUEST_TIMEOUT_MS).then(function () {}, function (e) {
    if (window.console) console.warn('userList: note not stored: ' + (e && e.message));
  });
}

// The waiting warning: a player has waited too long for an answer.
function showTips(entryUid) {
  var entry = entryOf(entryUid);
  if (entry && !entry.isService) entry.el.classList.add('is-waiting');
}

// The company's products (Base64 JSON array): their icons replace the default pictures.
function setProductList(b64) {
  var list = jsonFromBase64(b64);
  if (!Array.isArray(list)) {
    if (window.console) console.warn('userList: setProductList ignored, not a list');
    return;
  }
  productIcons = new Map();
  list.filter(isObject).forEach(function (product) {
    productIcons.set(textOf(product.productCode), { icon: product.icon, grayIcon: product.grayIcon });
  });
  entries.forEach(drawPicture);
}

// The heartbeat's question: how many player sessions are open (colleagues and the group chat
// do not count); the answer decides whether the agent takes another player.
function checkNeedGetPlayer() {
  var count = $('#entries .user-entry').not('.is-colleague').length;
  callSlot('returnNowPlayer', String(count));
}

// The first entry with a visible unread badge, or "".
function getNoReadUser() {
  var list = document.querySelectorAll('#entries .user-entry');
  for (var i = 0; i < list.length; i++) {
    var entry = entryOf(list[i].dataset.uid);
    if (entry && entry.unread > 0) return entry.uid;
  }
  return '';
}

// The number of players waiting in the queue, on the control that takes the next one.
function updateWaitUserNum(num) {
  var count = pixels(num);
  if (count === null) {
    if (window.console) console.warn('userList: updateWaitUserNum ignored, not a count: ' + textOf(num));
    return;
  }
  // The window repeats the count several times a second: an unchanged count must not touch the
  // document, or every repetition redraws the page.
  var shown = $('#waitNum');
  if (shown.text() === String(count) && !shown.hasClass('is-offline')) return;
  shown.text(String(count)).attr('title', '当前排队人数' + count + '人 快捷键Ctrl+Alt+X').removeClass('is-offline');
}

function disconnect() {
  $('#waitNum').text(OFFLINE_TEXT).attr('title', OFFLINE_TIP).addClass('is-offline');
}

function resize(changeWidth, changeHeight) {
  var size = sizePage('#userList', changeWidth, changeHeight, 'userList');
  if (size) $('#list').css('height', Math.max(0, size.height - FIXED_ROWS_HEIGHT) + 'px');
}

function openMenu(entry, x, y) {
  var tagged = entry.el.querySelector('.mark-tag') !== null;
  pageMenu.open([
    { text: '查看资料', action: function () { callSlot('openPlayerDetail', ''); } },
    { text: '修改备注', action: function () { callSlot('changePlayerNote', entry.uid + '|@|' + entry.note); } },
    { text: tagged ? '解除标记' : '标记此用户', action: function () { callSlot('tagPlayer', entry.uid, tagged ? '0' : '1'); } },
    { text: '结束会话', action: function () { callSlot('checkRemovePlayer', entry.uid); } },
  ], x, y);
}

// A script fault of this page is not to pass unseen: it is shown in a dialog.
window.addEventListener('error', function (e) {
  if (!e || !e.message) return;
  if (window.console) console.warn('userList: ' + textOf(e.message) + ' (' + textOf(e.filename) + ':' + textOf(e.lineno) + ')');
  var message = textOf(e.message);
  setTimeout(function () { alert(message); }, 0);
});

$(function () {
  var group = document.querySelector('#entries .user-entry');
  entries.set(GROUP_UID, { uid: GROUP_UID, isService: true, productCode: '', iconUrl: '', online: true, unread: 0,
                           roleName: group.querySelector('.user-name').textContent, note: '', el: group });
  applySearch();

  $('#entries')
    .on('mouseenter', '.user-entry', function () {
      var entry = entryOf(this.dataset.uid);
      if (!entry) return;
      if (entry.uid !== GROUP_UID) this.querySelector('.user-close').hidden = false;
      this.querySelector('.user-badge').hidden = true;
    })
    .on('mouseleave', '.user-entry', function () {
      var entry = entryOf(this.dataset.uid);
      if (!entry) return;
      this.querySelector('.user-close').hidden = true;
      this.querySelector('.user-badge').hidden = entry.unread <= 0;
    })
    .on('click', '.user-close', function (e) {
      e.stopPropagation();
      var entry = entryOf($(this).closest('.user-entry').attr('data-uid'));
      if (entry && entry.uid !== GROUP_UID) callSlot('checkRemovePlayer', entry.uid);
    })
    .on('click', '.user-entry', function () {
      callSlot('selectPlayer', this.dataset.uid);
    })
    .on('contextmenu', '.user-entry', function (e) {
      var entry = entryOf(this.dataset.uid);
      if (!entry) return;
      callSlot('selectPlayer', entry.uid);
      if (!entry.isService) openMenu(entry, e.clientX, e.clientY);
    });
  $('#search').on('input', applySearch);
  $('#getPlayer, #waitNum').on('click', function () { callSlot('getPlayer', ''); });
});
