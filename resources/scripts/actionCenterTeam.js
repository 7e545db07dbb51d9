/*
 * The system panel's team side in the action centre: the system tools and the group members with
 * their away marks, a conversation or a profile a double click or the menu away. Native code calls
 * updateServiceMember and changeServiceOnlineStatus; names and pictures from the service are
 * shown as text and as http(s) pictures only.
 */

var MEMBER_AWAY = 2;
var MEMBER_ONLINE = 1;
// The colleagues as last reported, by uid.
var members = new Map();

function memberElement(tag, className, text) {
  var el = document.createElement(tag);
  if (className) el.className = className;
  if (text !== undefined) el.textContent = text;
  return el;
}

// The colleague list: Base64 of a JSON array of {uid, nickName, username, avatarUrl, userStatus}.
// A damaged list leaves the one shown.
function updateServiceMember(b64) {
  var list = jsonFromBase64(b64);
  if (!Array.isArray(list)) {
    if (window.console) console.warn('actionCenter: updateServiceMember ignored, not a list');
    return;
  }
  members = new Map();
  var $list = $('#memberList').empty();
  list.forEach(function (row) {
    if (!isObject(row) || textOf(row.uid) === '') return;
    var member = { uid: textOf(row.uid), nickName: textOf(row.nickName), username: textOf(row.username),
                   avatarUrl: textOf(row.avatarUrl) };
    members.set(member.uid, member);
    var li = memberElement('li', 'tv-list-item member');
    li.dataset.uid = member.uid;
    var fallback = iconPath('defaultChannel.png');
    var picture = memberElement('span', 'member-picture tv-avatar');
    picture.appendChild(pictureElement(webPicture(member.avatarUrl, fallback), fallback));
    li.appendChild(picture);
    li.appendChild(memberElement('span', 'member-away', '离开'));
    var name = member.nickName + '(' + member.username + ')';
    li.appendChild(memberElement('span', 'member-name tv-ellipsis', name));
    if (member.uid === uid) li.appendChild(memberElement('span', 'member-self', '(自己)'));
    li.title = name;
    $list.append(li);
    markAway(member.uid, Number(textOf(row.userStatus)) === MEMBER_AWAY);
  });
  $('#membersEmpty').prop('hidden', members.size > 0);
}

function markAway(memberUid, away) {
  $('#memberList .member').filter(function () { return this.dataset.uid === memberUid; })
    .toggleClass('is-away', away);
}

// A colleague's presence: Base64 of {uid, userStatus}; 1 takes the away mark off, 2 puts it on.
function changeServiceOnlineStatus(b64) {
  var change = jsonFromBase64(b64);
  if (!isObject(change)) return;
  var status = Number(textOf(change.userStatus));
  if (status === MEMBER_AWAY || status === MEMBER_ONLINE) markAway(textOf(change.uid), status === MEMBER_AWAY);
}

function openColleague(memberUid) {
  var member = members.get(memberUid);
  if (!member) return;
  callSlot('imCreateService', JSON.stringify(member));
}

function closeMemberMenu() {
  $('#memberMenu').prop('hidden', true);
}

function openMemberMenu(memberUid, x, y) {
  var $menu = $('#memberMenu');
  $menu.attr('data-uid', memberUid).prop('hidden', false);
  // Kept inside the page near its right and bottom edges.
  var menu = $menu[0];
  var left = Math.max(0, Math.min(x, window.innerWidth - menu.offsetWidth));
  var top = Math.max(0, Math.min(y, window.innerHeight - menu.offsetHeight));
  $menu.css({ left: left + 'px', top: top + 'px' });
}

// "接待管理" follows the rights the main window hands over with setRightList.
function showSystemTools() {
  $('#toolServiceManage').prop('hidden', !(typeof rightList === 'object' && rightList.seeServiceManage === true));
}

if (typeof setRightList === 'function') {
  var setRightListOfPage = setRightList;
  setRightList = function (b64) {
    var result = setRightListOfPage(b64);
    showSystemTools();
    return result;
  };
}

$(function () {
  showSystemTools();
  $('#memberList').on('dblclick', '.member', function () { openColleague(this.dataset.uid); });
  $('#memberList').on('contextmenu', '.member', function (event) {
    event.preventDefault();
    openMemberMenu(this.dataset.uid, event.clientX, event.clientY);
  });
  $(document).on('click', function (event) {
    if (!$(event.target).closest('#memberMenu').length) closeMemberMenu();
  });
  $('#memberMenu').on('click', '[data-action]', function () {
    var memberUid = $('#memberMenu').attr('data-uid');
    closeMemberMenu();
    if (this.dataset.action === 'profile') callSlot('openServiceDetail', memberUid);
    else openColleague(memberUid);
  });
  $('#toolBroadcast').on('click', function () { callSlot('openPlayerBoradcastUi', ''); });
  $('#toolServiceManage').on('click', function () { callSlot('openServiceManage', ''); });
});
