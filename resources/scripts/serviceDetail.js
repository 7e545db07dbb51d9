/*
 * A colleague's profile and status log, fetched from the back end with the agent's identity.
 * Every value is inserted as text.
 */
(function (global) {
  'use strict';

  var doc = global.document;
  var DETAIL_PATH = 'api/getServiceDetail';
  var DETAIL_TIMEOUT_MS = 3000;
  var FAILED = '无法获取此玩家更多信息';
  // Each loadServiceData starts a new look-up; answers of an earlier one are dropped.
  var lookUp = 0;

  function byId(id) {
    return doc.getElementById(id);
  }

  function setText(id, value) {
    var node = byId(id);
    if (node) node.textContent = value;
  }

  function showState(state) {
    byId('detailLoading').hidden = state !== 'loading';
    byId('detailFailed').hidden = state !== 'failed';
    byId('detailBody').hidden = state !== 'shown';
  }

  function selectTab(name) {
    Array.prototype.forEach.call(doc.querySelectorAll('.sd-tab'), function (tab) {
      tab.classList.toggle('is-selected', tab.getAttribute('data-tab') === name);
    });
    byId('tabProfile').hidden = name !== 'profile';
    byId('tabLog').hidden = name !== 'log';
  }

  function show(data) {
    var detail = data && typeof data.detail === 'object' && data.detail ? data.detail : {};
    setText('trueName', fieldText(detail.trueName));
    setText('account', fieldText(detail.username) + '(' + fieldText(detail.gname) + ')');
    setText('regTime', fieldText(detail.regTime));
    setText('lastLoginTime', fieldText(detail.lastLoginTime));
    setText('todayService', fieldText(detail.todayService));
    setText('allService', fieldText(detail.allService));
    setText('avgScore', fieldText(detail.avgScore));
    var list = byId('statusLog');
    list.textContent = '';
    var entries = Array.isArray(data && data.list) ? data.list : [];
    var fragment = doc.createDocumentFragment();
    entries.forEach(function (entry) {
      if (!entry || typeof entry !== 'object') return;
      var row = doc.createElement('li');
      row.className = 'sd-log-line';
      var time = doc.createElement('span');
      time.className = 'sd-log-time';
      time.textContent = fieldText(entry.time);
      var content = doc.createElement('span');
      content.className = 'sd-log-content';
      content.textContent = fieldText(entry.content);
      row.appendChild(time);
      row.appendChild(content);
      fragment.appendChild(row);
    });
    list.appendChild(fragment);
    byId('statusLogEmpty').hidden = entries.length > 0;
    showState('shown');
  }

  global.loadServiceData = function (suid, stoken, sserviceUid) {
    var mine = ++lookUp;
    showState('loading');
    if (typeof global.service === 'undefined' || !global.service.post) {
      showState('failed');
      return;
    }
    global.service.post(DETAIL_PATH, [['uid', suid], ['token', stoken], ['serviceUid', sserviceUid],
                                      ['format', 'json']], DETAIL_TIMEOUT_MS)
      .then(function (text) {
        if (mine !== lookUp) return;
        var answer = JSON.parse(text);
        if (!answer || answer.result !== true || !answer.data || typeof answer.data !== 'object') {
          throw new Error('refused');
        }
        show(answer.data);
      })
      .catch(function () {
        if (mine === lookUp) showState('failed');
      });
  };

  function wire() {
    Array.prototype.forEach.call(doc.querySelectorAll('.sd-tab'), function (tab) {
      tab.addEventListener('click', function () { selectTab(tab.getAttribute('data-tab')); });
    });
    selectTab('profile');
  }

  if (doc.readyState === 'loading') doc.addEventListener('DOMContentLoaded', wire);
  else wire();
})(window);
