/*
 * The message box: the contacts served before on the left, the stored record of the selected one
 * on the right, page by page from the newest, and a search of the service for players or lines.
 * Names, times, errors and results are inserted as text; stored lines go through messageRecord.
 */
(function (global) {
  'use strict';

  var $ = global.jQuery;
  var DEFAULT_CHANNEL = 'qrc:/Icon/Resources/icon/defaultChannel.png';
  var DEFAULT_CHANNEL_GRAY = 'qrc:/Icon/Resources/icon/defaultChannelGray.png';
  var LOADING_ICON = 'qrc:/Icon/Resources/icon/loading.gif';
  var LOG_TIMEOUT_MS = 15000;
  var SEARCH_TIMEOUT_MS = 15000;
  var OFFSET_TIMEOUT_MS = 15000;
  // Pages a contact is taken to have until the back end has told.
  var UNKNOWN_PAGES = 500;
  var SLIDE_MS = 300;
  var HIGHLIGHT_SCROLL_MS = 300;
  var HIGHLIGHT_MARGIN = 200;
  var UID_SEPARATOR = '___';
  var SEARCH_MESSAGES = '2';

  var state = { uid: '', token: '', firstUid: '', firstName: '', date: '0', products: {} };
  // The contact the pane shows, its page and whether it has nothing more to page back to.
  var pane = { uid: '', page: 0, noMore: false, keyword: '' };
  // Per contact uid: { page, maxPage }.
  var pagesOf = {};
  var selectedUid = '';
  // Only the answer to the newest request is drawn.
  var recordRequest = 0;
  var searchRequest = 0;

  function bridge() {
    return global.mainWindowObject || null;
  }

  function parseJson(text, fallback) {
    try {
      var value = JSON.parse(textOf(text));
      return value === null || value === undefined ? fallback : value;
    } catch (e) {
      return fallback;
    }
  }

  function objects(list) {
    return Array.isArray(list) ? list.filter(function (v) { return v && typeof v === 'object' && !Array.isArray(v); }) : [];
  }

  // Pictures of contacts: web addresses and the program's own pictures; anything else the default.
  function pictureAddress(address, fallback) {
    var src = textOf(address).trim();
    return /^(https?:\/\/|qrc:\/)/i.test(src) ? src : fallback;
  }

  function pagesFor(uid) {
    if (!pagesOf[uid]) pagesOf[uid] = { page: 0, maxPage: UNKNOWN_PAGES };
    return pagesOf[uid];
  }

  function contactLine(uid, name, avatarUrl, selected) {
    var line = $('<div class="tv-list-item contact"></div>').attr('data-uid', uid).toggleClass('is-selected', selected);
    line.data('name', name);
    var src = pictureAddress(avatarUrl, DEFAULT_CHANNEL);
    var img = $('<img class="product" alt="">').attr('src', src);
    if (src === DEFAULT_CHANNEL) {
      img.addClass('needProductIcon').attr('data-product', uid.split(UID_SEPARATOR)[0]);
      applyProductIcon(img);
    }
    line.append(img, $('<span class="name"></span>').text(name));
    return line;
  }

  function applyProductIcon(img) {
    var product = state.products[img.attr('data-product')];
    if (!product) return;
    var normal = pictureAddress(product.icon, DEFAULT_CHANNEL);
    var gray = pictureAddress(product.grayIcon, DEFAULT_CHANNEL_GRAY);
    img.attr('src', img.attr('src') === DEFAULT_CHANNEL ? normal : gray).removeClass('needProductIcon');
  }

  function nameOf(uid) {
    var line = $('#userList .contact, #resultList .contact').filter(function () { return $(this).attr('data-uid') === uid; }).first();
    if (line.length) return textOf(line.data('name'));
    return uid === state.firstUid ? state.firstName : uid;
  }

  function loadingMark(text) {
    var box = $('<div class="loading"></div>');
    box.append($('<img alt="">').attr('src', LOADING_ICON));
    if (text) box.append($('<span></span>').text(text));
    return box;
  }

  function showNotice(text) {
    $('#messageList').empty().append($('<div class="tv-empty"></div>').text(text));
    pane.noMore = true;
  }

  // The keyword of a record request: the time-range panel's field, or else the top field when it
  // searches messages.
  function currentKeyword() {
    var own = textOf($('#recordKey').val()).trim();
    if (own) return own;
    return $('#searchType').val() === SEARCH_MESSAGES ? textOf($('#searchKey').val()).trim() : '';
  }

  function loadRecord(uid, page, toBottom, keywordAllowed) {
    if (!uid) {
      $('#messageList').empty().append($('<div class="tv-empty"></div>').text('暂时没有选择联系人'));
      return Promise.resolve();
    }
    var request = ++recordRequest;
    var keyword = currentKeyword();
    var keywordSent = keywordAllowed && page === 1 && keyword !== '';
    $('#messageList').empty().append(loadingMark());
    var fields = [['uid', state.uid], ['token', state.token], ['messageUid', uid], ['page', String(page)],
                  ['date', state.date], ['searchKey', keywordSent ? keyword : ''], ['format', 'json']];
    return global.service.post('api/getChatLog', fields, LOG_TIMEOUT_MS).then(function (text) {
      if (request !== recordRequest) return;
      drawRecord(parseJson(text, null), uid, page, toBottom, keyword, keywordSent);
    }, function () {
      if (request !== recordRequest) return;
      showNotice('加载聊天记录失败');
    });
  }

  function drawRecord(answer, uid, page, toBottom, keyword, keywordSent) {
    var data = answer && answer.data;
    if (!answer || answer.result !== true || !data || typeof data !== 'object') {
      showNotice('加载聊天记录失败');
      return;
    }
    var answerUid = textOf(data.uid) || uid;
    if (answerUid !== uid) {
      showNotice('加载聊天记录失败');
      return;
    }
    var nothingSelected = $('#userList .contact.is-selected, #resultList .contact.is-selected').length === 0;
    if (answerUid === 'system' && nothingSelected) {
      showNotice('没有群组消息');
      return;
    }
    if (nothingSelected) {
      $('#userList').prepend(contactLine(answerUid, state.firstName, DEFAULT_CHANNEL, true));
      selectedUid = answerUid;
    }
    var list = objects(data.list);
    if (list.length === 0) {
      var message = answer.error && textOf(answer.error.message);
      showNotice(message || '已经没有更多记录');
      return;
    }
    var pages = pagesFor(answerUid);
    var maxPage = Number(data.maxPage);
    pages.maxPage = Number.isFinite(maxPage) && maxPage >= 0 ? Math.floor(maxPage) : UNKNOWN_PAGES;
    pages.page = page;
    var contact = { uid: answerUid, name: nameOf(answerUid) };
    var options = { keywordSent: keywordSent, keyword: keyword, rows: textOf(data.rows) };
    var blocks = list.filter(function (entry) { return textOf(entry.message) !== ''; })
      .map(function (entry) { return global.messageRecord.recordBlock(entry, contact, options); });
    var box = $('#messageList').empty().append(blocks);
    pane.uid = answerUid;
    pane.page = page;
    pane.noMore = false;
    pane.keyword = keyword;
    if (toBottom) box.scrollTop(box[0].scrollHeight);
    var first = box.find('.highlight').first();
    if (keyword && first.length) {
      var top = box.scrollTop() + first.offset().top - box.offset().top - HIGHLIGHT_MARGIN;
      box.animate({ scrollTop: Math.max(0, top) }, HIGHLIGHT_SCROLL_MS);
    }
  }

  function selectLine(line) {
    $('#userList .contact, #resultList .contact').removeClass('is-selected');
    line.addClass('is-selected');
    selectedUid = textOf(line.attr('data-uid'));
    return loadRecord(selectedUid, 1, true, true);
  }

  // Native start: the entries and the recent contacts, then page 1 of the first conversation.
  global.loadUserList = function (needCreateList, suid, stoken, splayerUid, string, snickName) {
    state.uid = textOf(suid);
    state.token = textOf(stoken);
    state.firstUid = textOf(splayerUid);
    state.firstName = textOf(snickName);
    pagesOf = {};
    pane = { uid: '', page: 0, noMore: false, keyword: '' };
    var listed = {};
    var lines = [];
    objects(parseJson(needCreateList, [])).forEach(function (entry) {
      var uid = textOf(entry.uid);
      if (!uid || listed[uid]) return;
      listed[uid] = true;
      // The entry is shown selected only when it is the conversation shown first.
      lines.push(contactLine(uid, textOf(entry.nickName), entry.avatarUrl, uid === state.firstUid));
    });
    objects(parseJson(string, [])).forEach(function (contact) {
      var uid = textOf(contact.uid);
      if (!uid || uid === 'system' || listed[uid]) return;
      listed[uid] = true;
      lines.push(contactLine(uid, textOf(contact.nickName), contact.avatarUrl, uid === state.firstUid));
    });
    $('#userList').empty().append(lines);
    selectedUid = state.firstUid;
    return loadRecord(state.firstUid, 1, true, true);
  };

  global.setProductList = function (string) {
    var products = {};
    objects(parseJson(global.base64_decode(textOf(string)), [])).forEach(function (p) {
      var code = textOf(p.productCode);
      if (code) products[code] = p;
    });
    state.products = products;
    $('img.needProductIcon').each(function () { applyProductIcon($(this)); });
  };

  function paging(which) {
    var uid = pane.uid;
    if (!uid) return;
    var pages = pagesFor(uid);
    if (pages.page > pages.maxPage) return;
    if (which === 'first') loadRecord(uid, Math.max(1, pages.maxPage), true, false);
    else if (which === 'last') loadRecord(uid, 1, false, false);
    else if (which === 'prev') {
      // The oldest page stays as it is: there is nothing older to show.
      if (pane.noMore || pages.page >= pages.maxPage) return;
      loadRecord(uid, pages.page + 1, true, false);
    } else if (which === 'next') loadRecord(uid, Math.max(1, pages.page - 1), false, false);
  }

  function aroundMessage(link) {
    var uid = pane.uid;
    var fields = [['uid', state.uid], ['token', state.token], ['messageUid', uid], ['keyword', pane.keyword],
                  ['id', textOf(link.attr('data-id'))], ['maxPage', textOf(link.attr('data-rows'))], ['format', 'json']];
    return global.service.post('api/getOffset', fields, OFFSET_TIMEOUT_MS).then(function (text) {
      var answer = parseJson(text, null);
      var page = Number(answer && answer.data && answer.data.page);
      if (!answer || answer.result !== true || !Number.isInteger(page) || page < 1) return;
      loadRecord(uid, page, false, false);
    }, function () {});
  }

  function searchService() {
    var keyword = textOf($('#searchKey').val()).trim();
    if (!keyword) return;
    var request = ++searchRequest;
    $('#results').show();
    $('#resultList').empty().append(loadingMark('正在努力加载...'));
    $('#messageList').empty().append($('<div class="tv-empty"></div>').text('请在左侧选择查找结果'));
    pane.uid = '';
    var fields = [['uid', state.uid], ['token', state.token], ['keyword', keyword],
                  ['type', $('#searchType').val() === SEARCH_MESSAGES ? '2' : '1'], ['format', 'json']];
    global.service.post('api/searchPlayer', fields, SEARCH_TIMEOUT_MS).then(function (text) {
      if (request !== searchRequest) return;
      var answer = parseJson(text, null);
      var found = objects(answer && answer.data);
      if (found.length === 0) {
        $('#resultList').empty().append($('<div class="tv-empty"></div>').text('没有找到相近的结果'));
        return;
      }
      $('#resultList').empty().append(found.map(function (p) {
        return contactLine(textOf(p.uid), textOf(p.userRoleName), DEFAULT_CHANNEL, false);
      }));
    }, function () {
      if (request !== searchRequest) return;
      $('#resultList').empty().append($('<div class="tv-empty"></div>').text('没有找到相近的结果'));
    });
  }

  $(function () {
    $('#userList, #resultList').on('click', '.contact', function () { selectLine($(this)); });
    $('#firstPage').on('click', function () { paging('first'); });
    $('#lastPage').on('click', function () { paging('last'); });
    $('#prevPage').on('click', function () { paging('prev'); });
    $('#nextPage').on('click', function () { paging('next'); });
    $('#messageList').on('click', '.around', function () { aroundMessage($(this)); });
    $('#messageList').on('dblclick', 'img.openImage', function () {
      var src = textOf(this.getAttribute('src'));
      if (bridge() && src) bridge().openImage(src);
    });
    $('#dateButton').on('click', function () { $('#datePanel').stop(true, true).slideToggle(SLIDE_MS); });
    $('#dateRange').on('change', function () {
      state.date = textOf($(this).val());
      loadRecord(selectedUid, 1, true, true);
    });
    $('#recordGo').on('click', function () { loadRecord(selectedUid, 1, true, true); });
    $('#recordKey').on('keydown', function (e) { if (e.key === 'Enter') loadRecord(selectedUid, 1, true, true); });
    $('#searchGo').on('click', searchService);
    $('#searchKey').on('keydown', function (e) { if (e.key === 'Enter') searchService(); });
    $('#searchKey').on('input', function () { if (textOf($(this).val()) === '') $('#results').hide(); });
    $('#reopen').on('click', function () {
      // The player the pane shows, whatever lines are shown selected.
      if (bridge() && pane.uid) bridge().reStartPlayer(pane.uid);
    });
  });
})(window);
