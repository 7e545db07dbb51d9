/*
 * The action centre's system panel, shown while the group chat or a colleague is selected: the
 * company notice, the system tools and the agents of the group. Loaded after actionCenter.js,
 * whose uid, token and rightList it reads.
 *
 * The notice is HTML from outside: it goes through DOMPurify before it is shown. Names and
 * pictures of colleagues are put in as text and only from http(s) addresses.
 */

var centreSystem = (function () {
  var NOTICE_PATH = 'api/getSystemCast';
  var NOTICE_TIMEOUT_MS = 3000;
  // The notice window opens this long after a notice that asks for it.
  var NOTICE_TIPS_DELAY_MS = 10000;
  var NO_NOTICE_TEXT = '暂时没有新通知';
  var NOTICE_RELOAD_TEXT = '点击重新加载';
  var NOTICE_LOADING_TEXT = '正在加载...';
  var NO_MEMBERS_TEXT = '暂时没有小组成员';
  var AWAY_STATUS = 2;
  var PRESENT_STATUS = 1;

  // The group's agents as last drawn: [{ uid, nickName, username, avatarUrl, userStatus }].
  var serviceMembers = [];
  // Each notice load counts; an answer to an older one is dropped.
  var noticeLoads = 0;
  var noticeTipsTimer = null;

  // --- the notice board ---------------------------------------------------------------------------

  function showNoticeText(text, className) {
    var box = document.getElementById('notice');
    var line = element('div', className, text);
    box.replaceChildren(line);
    return line;
  }

  function showNoticeReload() {
    var link = showNoticeText(NOTICE_RELOAD_TEXT, 'tv-empty notice-reload');
    link.addEventListener('click', function () { loadSystemCast(); });
  }

  // Only what the cleaner leaves of it, as nodes: no scripts, no handlers, no script addresses, no forms.
  var NOTICE_FORBIDDEN = ['form', 'input', 'button', 'textarea', 'select'];

  function showNotice(html) {
    if (typeof DOMPurify === 'undefined' || !DOMPurify.sanitize) {
      if (window.console) console.warn('actionCenter: the notice was not shown, the cleaner is missing');
      showNoticeReload();
      return;
    }
    var content = element('div', 'notice-content');
    content.appendChild(richText.fragment(html, { forbid: NOTICE_FORBIDDEN }));
    if (content.textContent.trim() === '' && !content.querySelector('img')) {
      showNoticeText(NO_NOTICE_TEXT, 'tv-empty');
      return;
    }
    document.getElementById('notice').replaceChildren(content);
  }

  // The company notice; a failed or refused request leaves the reload link. Settles when the answer
  // has been shown.
  function loadSystemCast() {
    if (uid === '' || token === '') {
      if (window.console) console.warn('actionCenter: the notice was not loaded, the agent is not known yet');
      return undefined;
    }
    var load = ++noticeLoads;
    showNoticeText(NOTICE_LOADING_TEXT, 'tv-empty');
    var fields = [['uid', uid], ['token', token], ['format', 'json']];
    return postJson(NOTICE_PATH, fields, NOTICE_TIMEOUT_MS).then(function (answer) {
      if (load !== noticeLoads) return;
      if (answer.result !== true || !isObject(answer.data)) {
        showNoticeReload();
        return;
      }
      var cast = textOf(answer.data.cast);
      showNotice(cast);
      if (textOf(answer.data.showNotice) === '1' && cast.trim() !== '') {
        clearTimeout(noticeTipsTimer);
        noticeTipsTimer = setTimeout(function () { callSlot('showCenterTips', cast); }, NOTICE_TIPS_DELAY_MS);
      }
    }, function (e) {
      if (load !== noticeLoads) return;
      if (window.console) console.warn('actionCenter: the notice was not loaded: ' + (e && e.message));
      showNoticeReload();
    });
  }

  // The notice follows the agent's lists: it is loaded once loadSayTypeList has settled.
  var loadLists = loadSayTypeList;
  loadSayTypeList = function (b64) {
    var before = uid;
    var lists = loadLists.apply(this, arguments);
    // Another agent signed in: the previous group is not theirs; the service sends the new one.
    if (uid !== before && serviceMembers.length > 0) updateServiceMember(base64_encode('[]'));
    // A damaged argument changed nothing, so there is nothing new to load.
    if (!isObject(jsonFromBase64(b64)) || uid === '' || token === '') return lists;
    return Promise.resolve(lists).then(function () { return loadSystemCast(); });
  };

  // --- the system tools ---------------------------------------------------------------------------

  // The agent management tool shows only for agents who may see the overview (from setRightList).
  function applySystemTools() {
    $('#toolServiceManage').prop('hidden', rightList.seeServiceManage !== true);
  }

  // --- the group's agents -------------------------------------------------------------------------

  function colleagueOf(line) {
    return { uid: textOf(line.dataset.uid), username: textOf(line.dataset.username),
             nickName: textOf(line.dataset.nickName), avatarUrl: textOf(line.dataset.avatarUrl) };
  }

  function openColleague(line) {
    callSlot('imCreateService', JSON.stringify(colleagueOf(line)));
  }

  function markAway(line, away) {
    line.classList.toggle('is-away', away);
    line.querySelector('.member-away').hidden = !away;
  }

  function memberLine(member) {
    var li = element('li', 'tv-list-item member-entry');
    li.dataset.uid = member.uid;
    li.dataset.username = member.username;
    li.dataset.nickName = member.nickName;
    li.dataset.avatarUrl = member.avatarUrl;
    var fallback = iconPath('defaultChannel.png');
    var picture = element('span', 'member-picture tv-avatar');
    picture.appendChild(pictureElement(webPicture(member.avatarUrl, fallback), fallback));
    var away = pictureElement(iconPath('afk.png'), '', 'member-away');
    away.title = '离开';
    picture.appendChild(away);
    li.appendChild(picture);
    var name = member.nickName + '(' + member.username + ')' + (member.uid === uid ? '(自己)' : '');
    var label = element('span', 'member-name tv-ellipsis', name);
    label.title = name;
    li.appendChild(label);
    markAway(li, member.userStatus === AWAY_STATUS);
    return li;
  }

  // The group's agents, Base64 of a JSON array; anything else leaves the list as it was.
  function updateServiceMember(b64) {
    var list = jsonFromBase64(b64);
    if (!Array.isArray(list)) {
      if (window.console) console.warn('actionCenter: updateServiceMember ignored, not a list');
      return;
    }
    serviceMembers = list.filter(isObject).map(function (m) {
      return { uid: textOf(m.uid), nickName: textOf(m.nickName), username: textOf(m.username),
               avatarUrl: textOf(m.avatarUrl), userStatus: Number(textOf(m.userStatus)) };
    }).filter(function (m) { return m.uid !== ''; });
    var box = document.getElementById('members');
    if (serviceMembers.length === 0) {
      box.replaceChildren(element('div', 'tv-empty', NO_MEMBERS_TEXT));
      return;
    }
    var ul = element('ul', 'member-list');
    serviceMembers.forEach(function (m) { ul.appendChild(memberLine(m)); });
    box.replaceChildren(ul);
  }

  // A colleague's presence changed, Base64 of { uid, userStatus }: 2 marks the line away, 1 present.
  function changeServiceOnlineStatus(b64) {
    var report = jsonFromBase64(b64);
    if (!isObject(report)) {
      if (window.console) console.warn('actionCenter: changeServiceOnlineStatus ignored, not a report');
      return;
    }
    var status = Number(textOf(report.userStatus));
    if (status !== AWAY_STATUS && status !== PRESENT_STATUS) return;
    var who = textOf(report.uid);
    serviceMembers.forEach(function (m) { if (m.uid === who) m.userStatus = status; });
    $('#members .member-entry').each(function () {
      if (this.dataset.uid === who) markAway(this, status === AWAY_STATUS);
    });
  }

  function openMemberMenu(line, x, y) {
    var colleague = colleagueOf(line);
    pageMenu.open([
      { text: '查看资料', action: function () { callSlot('openServiceDetail', colleague.uid); } },
      { text: '发送消息', action: function () { openColleague(line); } },
    ], x, y);
  }

  $(function () {
    $('#toolBroadcast').on('click', function () { callSlot('openPlayerBoradcastUi', ''); });
    $('#toolServiceManage').on('click', function () { callSlot('openServiceManage', ''); });
    $('#members')
      .on('dblclick', '.member-entry', function () { openColleague(this); })
      .on('contextmenu', '.member-entry', function (e) {
        e.preventDefault();
        openMemberMenu(this, e.clientX, e.clientY);
      });
    applySystemTools();
  });

  return {
    showNotice: showNotice, loadSystemCast: loadSystemCast, applySystemTools: applySystemTools,
    updateServiceMember: updateServiceMember, changeServiceOnlineStatus: changeServiceOnlineStatus,
  };
})();

// The company notice as HTML from outside, shown cleaned.
function showNotice(html) {
  return centreSystem.showNotice(html);
}

// The company notice, loaded again.
function loadSystemCast() {
  return centreSystem.loadSystemCast();
}

function updateServiceMember(b64) {
  return centreSystem.updateServiceMember(b64);
}

function changeServiceOnlineStatus(b64) {
  return centreSystem.changeServiceOnlineStatus(b64);
}
