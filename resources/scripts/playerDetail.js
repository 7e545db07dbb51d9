/*
 * The player detail page: the player's account, visits, job orders, roles, games and payments,
 * looked up from the back end with the identity and player data the window hands over. Every
 * value from the back end or the player is inserted as text; pictures are built element by
 * element.
 */
(function (global) {
  'use strict';

  var $ = global.jQuery;
  var UID_SEPARATOR = '___';
  var DETAIL_TIMEOUT_MS = 3000;
  var DEFAULT_GAME_ICON = 'qrc:/Icon/Resources/icon/defaultGame.png';
  var LOADING_ICON = 'qrc:/Icon/Resources/icon/loading.gif';
  var NO_SCORE = '未完成评分';
  var MAX_STARS = 5;
  // Wide enough for "2025-12-14 08:15:00" at the tables' type size.
  var TIME_WIDTH = 140;
  // The page is laid out for this content size; the window adds its own difference ("resize").
  var BASE_WIDTH = 504;
  var BASE_HEIGHT = 492;

  var extraWidth = 0;
  var extraHeight = 0;
  // Each loadUserData starts a new look-up; answers of an earlier one are dropped.
  var lookUp = 0;

  // The first n characters (whole characters, never half of a surrogate pair).
  function firstChars(text, n) {
    return Array.from(text).slice(0, n).join('');
  }

  function orDash(text) {
    return text === '' ? '-' : text;
  }

  function listOf(value) {
    return Array.isArray(value) ? value.filter(isObject) : [];
  }

  function bridge() {
    return global.mainWindowObject || null;
  }

  // Pictures from the back end: only web addresses; anything else gets the default icon.
  function gameIcon(address) {
    var src = fieldText(address);
    if (!/^https?:\/\//i.test(src)) src = DEFAULT_GAME_ICON;
    var img = document.createElement('img');
    img.className = 'game-icon';
    img.alt = '';
    img.addEventListener('error', function fallBack() {
      img.removeEventListener('error', fallBack);
      img.src = DEFAULT_GAME_ICON;
    });
    img.src = src;
    return img;
  }

  function loadingMark() {
    var box = $('<div class="detail-loading"></div>');
    box.append($('<img alt="">').attr('src', LOADING_ICON));
    box.append($('<span></span>').text('正在加载...'));
    return box;
  }

  function showLoading() {
    $('.detail-pane').each(function () { $(this).empty().append(loadingMark()); });
  }

  function emptyLine(text) {
    return $('<div class="tv-empty"></div>').text(text);
  }

  // A two-column table of label and value.
  function factTable(rows) {
    var table = $('<table class="facts"></table>');
    rows.forEach(function (row) {
      var value = orDash(row[1]);
      table.append($('<tr></tr>')
        .append($('<th></th>').text(row[0]))
        .append($('<td></td>').text(value).attr('title', value)));
    });
    return table;
  }

  // A table with a head; each cell is a text or an element.
  function grid(columns, rows, emptyText) {
    if (rows.length === 0) return emptyLine(emptyText);
    var table = $('<table class="grid"></table>');
    var head = $('<tr></tr>');
    columns.forEach(function (column) {
      var th = $('<th></th>').text(column.title).addClass(column.className || '');
      if (column.width) th.css('width', column.width + 'px');
      head.append(th);
    });
    table.append($('<thead></thead>').append(head));
    var body = $('<tbody></tbody>');
    rows.forEach(function (cells) {
      var tr = $('<tr></tr>');
      cells.forEach(function (cell) {
        var td = $('<td></td>');
        if (typeof cell === 'string') td.text(orDash(cell)).attr('title', orDash(cell));
        else td.append(cell);
        tr.append(td);
      });
      body.append(tr);
    });
    return table.append(body);
  }

  function score(value) {
    var n = Math.floor(Number(value));
    if (!isFinite(n) || n <= 0) return $('<span class="no-score"></span>').text(NO_SCORE)[0];
    var stars = '★'.repeat(Math.min(n, MAX_STARS));
    return $('<span class="stars"></span>').text(stars).attr('title', String(n))[0];
  }

  // parts: the player uid's product code, channel code and player id.
  function drawAccount(answer, user, parts) {
    var playerId = parts[2];
    // A player known only by its channel's code (it joined without a channel name) shows the code.
    var channel = fieldText(user.userChannel) || parts[1];
    var rows;
    if (answer.ok) {
      var d = isObject(answer.data.userDetailData) ? answer.data.userDetailData : {};
      rows = [
        ['渠道', fieldText(d.channelName) || channel],
        ['账号', fieldText(d.account)],
        ['UID', fieldText(d.uid)],
        ['注册时间', fieldText(d.regTime)],
        ['注册IP', fieldText(d.regIp)],
        ['登录次数', fieldText(d.loginCount)],
        ['充值次数', fieldText(d.payCount)],
        ['首次充值', fieldText(d.firstPayTime)],
        ['最近充值', fieldText(d.lastPayTime)],
        ['注册设备', firstChars(fieldText(d.regDevice), 15)],
      ];
    } else {
      var device = fieldText(user.deviceName) + '(' + fieldText(user.deviceOs) + ')';
      rows = [
        ['渠道', channel],
        ['账号', fieldText(user.username)],
        ['UID', playerId],
        ['角色名', fieldText(user.roleName)],
        ['区服', fieldText(user.roleServer)],
        ['余额', fieldText(user.roleBalance)],
        ['当前设备', firstChars(device, 15)],
        ['设备ID', fieldText(user.deviceId)],
        ['注册时间', ''],
        ['注册IP', ''],
        ['登录次数', ''],
        ['充值次数', ''],
        ['首次充值', ''],
        ['最近充值', ''],
        ['注册设备', ''],
      ];
    }
    $('#accountDiv').empty().append(factTable(rows));
  }

  function deviceShort(id) {
    var text = fieldText(id);
    return text === '' ? '' : firstChars(text, 8) + '..';
  }

  function drawDetailLists(data) {
    $('#roleDiv').empty().append(grid(
      [{ title: '渠道' }, { title: '区服' }, { title: '角色名' }, { title: '等级', width: 48 },
       { title: '设备ID', width: 96 }],
      listOf(data.roleList).map(function (r) {
        return [fieldText(r.channelName), fieldText(r.server), fieldText(r.roleName), fieldText(r.level), deviceShort(r.deviceId)];
      }), '暂时没有角色记录'));
    $('#gameDiv').empty().append(grid(
      [{ title: '游戏类型' }, { title: '渠道' }, { title: '活跃时间' }, { title: '活跃度' }, { title: '充值金额' }],
      listOf(data.deviceActGameList).map(function (g) {
        return [fieldText(g.gameType), fieldText(g.channelName), fieldText(g.activeTime), fieldText(g.activeRate),
                fieldText(g.payAmount)];
      }), '暂时没有游戏记录'));
    $('#payDiv').empty().append(grid(
      [{ title: '流水号', width: TIME_WIDTH + 56 }, { title: '金额', width: 64 }, { title: '创建时间', width: TIME_WIDTH },
       { title: '支付状态' }],
      listOf(data.orderList).map(function (o) {
        return [fieldText(o.serialNo), fieldText(o.amount), fieldText(o.createdAt), fieldText(o.payStatus)];
      }), '暂时没有充值记录'));
  }

  function drawServiceLog(data) {
    $('#askServiceDiv').empty().append(grid(
      [{ title: '', className: 'col-icon' }, { title: '角色名' }, { title: '时间', width: TIME_WIDTH },
       { title: '接待客服', width: 80 }, { title: '评分', width: 88 }],
      listOf(data.ask).map(function (a) {
        return [gameIcon(a.icon), fieldText(a.roleName), fieldText(a.time), fieldText(a.serviceName), score(a.score)];
      }), '暂时没有来访记录'));
    $('#gongdan').empty().append(grid(
      [{ title: '', className: 'col-icon' }, { title: '角色名' }, { title: '时间', width: TIME_WIDTH },
       { title: '问题类型' }, { title: '接待客服', width: 64 }, { title: '处理客服', width: 64 }],
      listOf(data.jobs).map(function (j) {
        return [gameIcon(j.icon), fieldText(j.roleName), fieldText(j.btime), fieldText(j.questionType), fieldText(j.serviceName),
                fieldText(j.delNickName)];
      }), '暂时没有工单记录'));
  }

  // The answer as { ok, data }: a request that failed, timed out, did not parse or was refused
  // counts as refused, so the tabs end with what is known instead of loading for ever.
  function readAnswer(text) {
    var answer;
    try {
      answer = JSON.parse(text);
    } catch (e) {
      return { ok: false, data: {} };
    }
    if (!isObject(answer) || answer.result !== true) return { ok: false, data: {} };
    return { ok: true, data: isObject(answer.data) ? answer.data : {} };
  }

  function ask(path, fields) {
    if (!global.service) return Promise.resolve({ ok: false, data: {} });
    return global.service.post(path, fields, DETAIL_TIMEOUT_MS)
      .then(readAnswer, function () { return { ok: false, data: {} }; });
  }

  function showTab(contentId) {
    var $tab = $('#tabs .detail-tab').filter(function () { return $(this).attr('data-content') === contentId; });
    if ($tab.length === 0) return false;
    $('#tabs .detail-tab').removeClass('is-selected');
    $tab.addClass('is-selected');
    $('.detail-pane').prop('hidden', true);
    $('#' + contentId).prop('hidden', false);
    return true;
  }

  global.selectTag = function (tagName) {
    var id = textOf(tagName);
    var $tab = $('#tabs .detail-tab').filter(function () { return $(this).attr('data-content') === id; });
    $tab.first().trigger('click');
  };

  global.resize = function (dx, dy) {
    var w = Math.round(Number(dx));
    var h = Math.round(Number(dy));
    if (!isFinite(w) || !isFinite(h)) return;
    extraWidth += w;
    extraHeight += h;
    $('#detail').css({ width: BASE_WIDTH + extraWidth + 'px', height: BASE_HEIGHT + extraHeight + 'px' });
  };

  global.loadUserData = function (string) {
    var user;
    try {
      user = JSON.parse(base64_decode(textOf(string)));
    } catch (e) {
      user = null;
    }
    if (!isObject(user)) user = {};
    var current = ++lookUp;
    var parts = fieldText(user.playerUid).split(UID_SEPARATOR);
    if (parts.length !== 3) {
      $('#tabs, #panes').prop('hidden', true);
      $('#notice').prop('hidden', false);
      return;
    }
    $('#tabs, #panes').prop('hidden', false);
    $('#notice').prop('hidden', true);
    showLoading();
    var fields = [
      ['productCode', fieldText(user.playerProductCode)],
      ['uid', fieldText(user.uid)],
      ['token', fieldText(user.token)],
      ['userId', parts[2]],
      ['channelCode', parts[1]],
      ['format', 'json'],
    ];
    ask('api/getTVToolsUserDetail', fields).then(function (answer) {
      if (current !== lookUp) return;
      drawAccount(answer, user, parts);
      drawDetailLists(answer.data);
    });
    ask('api/getAskServiceLog', fields).then(function (answer) {
      if (current !== lookUp) return;
      drawServiceLog(answer.data);
    });
  };

  $(function () {
    showLoading();
    $('#tabs').on('click', '.detail-tab', function () {
      var id = $(this).attr('data-content');
      if (!showTab(id)) return;
      var window = bridge();
      if (window && typeof window.lastTag === 'function') window.lastTag(id);
    });
  });
})(window);
