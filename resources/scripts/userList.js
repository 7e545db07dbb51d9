/*
 * The user list page: the open sessions on the left of the main window. The list starts with the
 * agents' group chat ("system"), a colleague entry; player and colleague entries are added by
 * later page calls. Native code calls the page functions below.
 */

var OFFLINE_TEXT = '离线';
var OFFLINE_TIP = '您已离线';
// The search row (40 px) and the bottom bar (42 px) keep their height; the list gets the rest.
var FIXED_ROWS_HEIGHT = 82;

var uid = '';
var token = '';

function setUserData(newUid, newToken) {
  uid = textOf(newUid);
  token = textOf(newToken);
}

// The heartbeat's question: how many player sessions are open (colleagues and the group chat
// do not count); the answer decides whether the agent takes another player.
function checkNeedGetPlayer() {
  var count = $('#entries .user-entry').not('.is-colleague').length;
  callSlot('returnNowPlayer', String(count));
}

function disconnect() {
  $('#waitNum').text(OFFLINE_TEXT).attr('title', OFFLINE_TIP).addClass('is-offline');
}

function resize(changeWidth, changeHeight) {
  var size = sizePage('#userList', changeWidth, changeHeight, 'userList');
  if (size) $('#list').css('height', Math.max(0, size.height - FIXED_ROWS_HEIGHT) + 'px');
}
