/*
 * The chat page: one message pane per open session, in the middle of the main window. Native
 * code calls the page functions below. The panes' messages come with the chat's own code; this
 * part keeps the panes themselves: one per session, only the selected one shown.
 */

var GROUP_UID = 'system';
var MORE_TEXT = '打开消息中心查看更多';

// uid -> pane element.
var panes = new Map();
// Products by code from setProductList, for the messages' product pictures.
var productIcons = new Map();

function paneOf(paneUid) {
  return panes.get(textOf(paneUid));
}

function addPane(paneUid, isService) {
  var pane = document.createElement('div');
  pane.className = 'say-pane' + (isService ? ' is-colleague' : '');
  pane.dataset.uid = paneUid;
  pane.hidden = true;
  var lines = document.createElement('div');
  lines.className = 'say-lines';
  pane.appendChild(lines);
  document.getElementById('panes').appendChild(pane);
  panes.set(paneUid, pane);
  return pane;
}

// A player pane waits for its latest messages behind a loading mark.
function addLoadingMark(pane) {
  pane.querySelector('.say-lines').appendChild(pictureElement(iconPath('loading.gif'), '', 'say-loading'));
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
    var lines = pane.querySelector('.say-lines');
    if (textOf(data.messageList) !== '') {
      var more = document.createElement('a');
      more.className = 'say-more';
      more.textContent = MORE_TEXT;
      lines.appendChild(more);
      pane.dataset.messageList = textOf(data.messageList);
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
  if (!paneOf(key) && key !== '' && !colleague) addLoadingMark(addPane(key, false));
  panes.forEach(function (pane, uid) { pane.hidden = uid !== key; });
  var pane = paneOf(key);
  if (pane) pane.scrollTop = pane.scrollHeight;
  if (colleague) $('#sayTabs .say-tab[data-tab="chat"]').trigger('click');
}

function removePlayer(paneUid) {
  var pane = paneOf(paneUid);
  if (!pane) return;
  pane.remove();
  panes.delete(textOf(paneUid));
}

// "1": the player's tabs (events, orders, complaints, player data) are shown; anything else hides
// them (colleague and group sessions).
function hidePlayerDetail(string) {
  var show = textOf(string) === '1';
  $('#sayTabs .say-tab.is-player').prop('hidden', !show);
  if (!show) $('#sayTabs .say-tab[data-tab="chat"]').trigger('click');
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
}

function resize(width, height) {
  sizePage('#sayBox', width, height, 'sayBox');
}

$(function () {
  // The group chat has its pane from the start; it says so while nobody has written.
  var group = addPane(GROUP_UID, true);
  group.hidden = false;
  var empty = document.createElement('div');
  empty.className = 'tv-empty say-empty';
  empty.textContent = '暂时没有消息';
  group.querySelector('.say-lines').appendChild(empty);
  $('#sayTabs').on('click', '.say-tab', function () {
    $('#sayTabs .say-tab').removeClass('is-selected');
    $(this).addClass('is-selected');
  });
});
