// The configuration window's page: shows the agent's settings and account values, and saves them
// when the window closes (saveConfig). Settings go to the native side as one JSON object of texts;
// account values go to the back end, whose answer the native side reports.
(function (global) {
  'use strict';

  var LOCK_HINT = '您需要管理权限方可变更此项配置';
  var SAVE_PATH = 'api/changeUserData';
  var SAVE_TIMEOUT_MS = 3000;
  var GAMES_PATH = 'api/getCompProduct';
  var GAMES_TIMEOUT_MS = 15000;
  var SCROLL_MS = 200;
  var DEFAULT_HOT_KEY = 'Ctrl + Alt + X';
  var LOCK_ICON = '<svg viewBox="0 0 16 16" width="16" height="16" fill="none" stroke="currentColor" ' +
    'stroke-width="1.5"><rect x="3.5" y="7" width="9" height="6.5" rx="1"/><path d="M5.5 7V5a2.5 2.5 0 0 1 5 0v2"/></svg>';

  // Check boxes of the file, "1" on and "0" off.
  var CHECK_KEYS = ['autoLauther', 'autoLogin', 'showNotice', 'autoAfk', 'useKeyNoActive', 'restartLastPlayer',
                    'autoSubmitOrder', 'autoTips', 'autoSelect', 'closeSound', 'autoRelyUsed', 'useGetMessageHotKey',
                    'useSendMessageHotKey', 'autoChangeLang'];
  // Written only when on at load or clicked since.
  var WRITTEN_WHEN_TOUCHED = ['useKeyNoActive', 'useGetMessageHotKey'];

  var state = {
    uid: '',
    token: '',
    autoGetPlayerNum: '',
    productList: '',
    rights: {},
    touched: {},
    games: null,        // the loaded list of { id, productName }, null until loaded
    gamesLoading: false,
    hotKey: ''          // the last complete custom key
  };

  function decodeRights(text) {
    try {
      var value = JSON.parse(global.base64_decode(textOf(text)));
      return value && typeof value === 'object' ? value : {};
    } catch (e) {
      return {};
    }
  }

  // ---- items ----------------------------------------------------------------------------------

  function check(key) {
    return $('.config-check[data-key="' + key + '"]');
  }

  function setOn($item, on) {
    $item.toggleClass('is-on', !!on);
  }

  function isOn($item) {
    return $item.hasClass('is-on');
  }

  function locked($item) {
    return $item.closest('.is-locked').length > 0 || $item.hasClass('is-locked');
  }

  function setGroup(name, value) {
    var $options = $('[data-group="' + name + '"] .config-option');
    $options.removeClass('is-on');
    $options.filter(function () { return $(this).attr('data-value') === value; }).addClass('is-on');
  }

  // The value of the option that is on, or null when none is.
  function groupValue(name) {
    var $on = $('[data-group="' + name + '"] .config-option.is-on');
    return $on.length ? $on.attr('data-value') : null;
  }

  function digitsOnly(text) {
    return textOf(text).replace(/[^0-9]/g, '');
  }

  function numberField(id) {
    var $field = $('#' + id);
    var digits = digitsOnly($field.val());
    return digits === '' ? textOf($field.attr('data-number')) : digits;
  }

  function applyLocks() {
    $('[data-right]').each(function () {
      var $row = $(this);
      var allowed = state.rights[$row.attr('data-right')] === true;
      $row.find('.config-lock').remove();
      $row.toggleClass('is-locked', !allowed && !$row.attr('data-opens-locked'));
      $row.find('input').prop('disabled', !allowed);
      if (!allowed) {
        $('<span class="config-lock"></span>').attr('title', LOCK_HINT).html(LOCK_ICON).appendTo($row);
      }
    });
  }

  // ---- showing --------------------------------------------------------------------------------

  global.showConfig = function (string, suid, stoken, sautoGetPlayerNum, snickName, sautoReply, srightList,
                                sproductList, smustPutOrder) {
    var conf = {};
    try {
      var parsed = JSON.parse(textOf(string));
      if (parsed && typeof parsed === 'object' && !Array.isArray(parsed)) conf = parsed;
    } catch (e) {
      conf = {};
    }
    var value = function (key) { return textOf(conf[key]); };

    state.uid = textOf(suid);
    state.token = textOf(stoken);
    state.autoGetPlayerNum = textOf(sautoGetPlayerNum);
    state.productList = textOf(sproductList);
    state.rights = decodeRights(srightList);
    state.touched = {};
    state.games = null;
    $('#games').prop('hidden', true);
    $('#gamesList').empty();

    CHECK_KEYS.forEach(function (key) {
      var on = key === 'restartLastPlayer' ? value(key) !== '0' : value(key) === '1';
      setOn(check(key), on);
      if (on && WRITTEN_WHEN_TOUCHED.indexOf(key) >= 0) state.touched[key] = true;
    });
    $('#useKeyNoAction_liveTime').val(value('useKeyNoAction_liveTime') || '5');
    $('#waringKeepTime').val(value('waringKeepTime') || '0');
    setGroup('useKeyNoAction_action', value('useKeyNoAction_action'));

    var hotKey = value('useGetMessageHotKeyVal');
    if (hotKey !== '' && hotKey !== DEFAULT_HOT_KEY) {
      setGroup('useGetMessageHotKeyVal', 'custom');
      state.hotKey = hotKey;
    } else {
      setGroup('useGetMessageHotKeyVal', DEFAULT_HOT_KEY);
      state.hotKey = '';
    }
    $('#customHotKey').val(state.hotKey);
    setGroup('useSendMessageHotKeyVal', value('useSendMessageHotKeyVal') === 'Enter' ? 'Enter' : 'Ctrl + Enter');
    setGroup('updateSet', value('updateSet'));
    setGroup('closeSet', value('closeSet'));
    // Empty fields mean the installation's own account; its values never reach the page.
    $('#baiduFanyiAppId').val(value('baiduFanyiAppId'));
    $('#baiduFanyiAppSecret').val(value('baiduFanyiAppSecret'));

    $('#autoGetPlayerNum').val(digitsOnly(sautoGetPlayerNum));
    $('#nickName').val(textOf(snickName));
    $('#welcomeSay').val(textOf(sautoReply)).attr('title', textOf(sautoReply));
    setOn($('#mustPutOrder'), textOf(smustPutOrder) === '1');
    applyLocks();
  };

  // ---- saving ---------------------------------------------------------------------------------

  function checkValue(key) {
    return isOn(check(key)) ? '1' : '0';
  }

  function configObject() {
    var conf = {};
    var put = function (key, value) { conf[key] = value; };
    if (state.touched.useKeyNoActive) put('useKeyNoActive', checkValue('useKeyNoActive'));
    put('useKeyNoAction_liveTime', numberField('useKeyNoAction_liveTime'));
    put('useKeyNoAction_action', groupValue('useKeyNoAction_action') === '1' ? '1' : '2');
    if (state.touched.useGetMessageHotKey) put('useGetMessageHotKey', checkValue('useGetMessageHotKey'));
    put('useGetMessageHotKeyVal',
        groupValue('useGetMessageHotKeyVal') === 'custom' && state.hotKey !== '' ? state.hotKey : DEFAULT_HOT_KEY);
    put('useSendMessageHotKey', checkValue('useSendMessageHotKey'));
    put('useSendMessageHotKeyVal', groupValue('useSendMessageHotKeyVal') === 'Enter' ? 'Enter' : 'Ctrl + Enter');
    put('closeSet', groupValue('closeSet') === '1' ? '1' : '2');
    put('updateSet', groupValue('updateSet') === '1' ? '1' : '2');
    put('closeSound', checkValue('closeSound'));
    put('waringKeepTime', numberField('waringKeepTime'));
    put('autoLauther', checkValue('autoLauther'));
    put('autoLogin', checkValue('autoLogin'));
    put('showNotice', checkValue('showNotice'));
    put('autoSubmitOrder', checkValue('autoSubmitOrder'));
    put('autoAfk', checkValue('autoAfk'));
    put('autoRelyUsed', checkValue('autoRelyUsed'));
    put('restartLastPlayer', checkValue('restartLastPlayer'));
    put('autoSelect', checkValue('autoSelect'));
    put('autoTips', checkValue('autoTips'));
    put('autoChangeLang', checkValue('autoChangeLang'));
    put('baiduFanyiAppId', textOf($('#baiduFanyiAppId').val()).trim());
    put('baiduFanyiAppSecret', textOf($('#baiduFanyiAppSecret').val()).trim());
    return conf;
  }

  function checkedGames() {
    return $('#gamesList .config-check.is-on').map(function () { return $(this).attr('data-id'); }).get();
  }

  function sendAccountValues(nickName) {
    var fields = [['uid', state.uid], ['token', state.token], ['format', 'json']];
    var refill = digitsOnly($('#autoGetPlayerNum').val());
    fields.push(['autoGetPlayerNum', refill === '' ? state.autoGetPlayerNum : refill]);
    if (nickName !== '') fields.push(['nickName', nickName]);
    fields.push(['mustPutOrder', isOn($('#mustPutOrder')) ? '1' : '0']);
    if (state.games) {
      var sent = checkedGames().join(',');
      fields.push(['productList', sent]);
      // The sent list is the agent's list from now on; the next opening loads the games again.
      state.productList = sent;
      state.games = null;
      $('#gamesList').empty();
      $('#games').prop('hidden', true);
    }
    var done = function (text) { callSlot('changeUserDataEnd', textOf(text)); };
    try {
      global.service.post(SAVE_PATH, fields, SAVE_TIMEOUT_MS).then(done, function () { done('无法连接服务器'); });
    } catch (e) {
      done('无法连接服务器');
    }
  }

  global.saveConfig = function () {
    var nickName = textOf($('#nickName').val()).trim();
    sendAccountValues(nickName);
    callSlot('changeNickName', nickName);
    callSlot('registerAutoLauther', checkValue('autoLauther'));
    callSlot('saveConfigJson', JSON.stringify(configObject()));
  };

  // ---- the game manager -----------------------------------------------------------------------

  function showGames(list) {
    var $list = $('#gamesList').empty();
    var mine = state.productList.split(',').map(function (id) { return id.trim(); });
    var editable = state.rights.editRecGame === true;
    if (!list.length) {
      $('<div class="games-empty"></div>').text('暂时没有游戏').appendTo($list);
      return;
    }
    list.forEach(function (game) {
      var id = textOf(game.id);
      var $row = $('<div class="config-row"></div>');
      var $box = $('<span class="config-check"></span>').attr('data-id', id).text(textOf(game.productName));
      setOn($box, mine.indexOf(id) >= 0);
      if (!editable) {
        $row.addClass('is-locked');
        $('<span class="config-lock"></span>').attr('title', LOCK_HINT).html(LOCK_ICON).appendTo($row);
      }
      $row.prepend($box).appendTo($list);
    });
  }

  function openGames() {
    $('#games').prop('hidden', false);
    if (state.games || state.gamesLoading) return;
    state.gamesLoading = true;
    $('#gamesList').empty().append($('<div class="games-empty"></div>').text('正在加载...'));
    var fields = [['uid', state.uid], ['token', state.token], ['format', 'json']];
    global.service.post(GAMES_PATH, fields, GAMES_TIMEOUT_MS).then(function (text) {
      state.gamesLoading = false;
      var answer = null;
      try { answer = JSON.parse(text); } catch (e) { answer = null; }
      if (!answer || answer.result !== true || !answer.data || !Array.isArray(answer.data.productList)) {
        var reason = answer && answer.error && answer.error.message ? answer.error.message : '游戏列表加载失败';
        $('#gamesList').empty().append($('<div class="games-empty"></div>').text(textOf(reason)));
        return;
      }
      state.games = answer.data.productList;
      showGames(state.games);
    }, function () {
      state.gamesLoading = false;
      $('#gamesList').empty().append($('<div class="games-empty"></div>').text('游戏列表加载失败'));
    });
  }

  // ---- the custom hot key ---------------------------------------------------------------------

  var MODIFIERS = { 17: 'Ctrl', 18: 'Alt', 16: 'Shift' };
  var held = [];
  var candidate = '';

  function keyName(code) {
    if (MODIFIERS[code]) return MODIFIERS[code];
    if (code === 13) return 'Enter';
    return String.fromCharCode(code).toUpperCase();
  }

  function heldText() {
    var order = ['Ctrl', 'Alt', 'Shift'];
    var names = held.map(keyName);
    var mods = order.filter(function (m) { return names.indexOf(m) >= 0; });
    var keys = names.filter(function (n) { return order.indexOf(n) < 0; });
    return mods.concat(keys).join(' + ');
  }

  // A key of its own would be taken from every program: Ctrl or Alt must be held with it.
  function isUsable(text) {
    var names = text.split(' + ');
    var hasModifier = names.indexOf('Ctrl') >= 0 || names.indexOf('Alt') >= 0;
    var hasKey = names.some(function (n) { return n !== '' && ['Ctrl', 'Alt', 'Shift'].indexOf(n) < 0; });
    return hasModifier && hasKey;
  }

  function captureDown(e) {
    e.preventDefault();
    var code = e.keyCode || e.which;
    if (held.indexOf(code) < 0) held.push(code);
    candidate = heldText();
    $('#customHotKey').val(candidate);
  }

  function captureUp(e) {
    e.preventDefault();
    if (candidate !== '' && isUsable(candidate)) {
      state.hotKey = candidate;
      setGroup('useGetMessageHotKeyVal', 'custom');
    }
    $('#customHotKey').val(state.hotKey);
    held = [];
    candidate = '';
  }

  // ---- clicks ---------------------------------------------------------------------------------

  function scrollTo(sectionId) {
    var $main = $('#main');
    var $section = $('#' + sectionId);
    if (!$section.length) return;
    var top = $main.scrollTop() + $section.position().top;
    $main.stop(true).animate({ scrollTop: top }, SCROLL_MS);
  }

  $(function () {
    $('#nav').on('click', 'a', function () {
      $('#nav a').removeClass('is-selected');
      $(this).addClass('is-selected');
      scrollTo($(this).attr('data-section'));
    });

    $(document).on('click', '.config-check', function () {
      var $item = $(this);
      if (locked($item)) return;
      setOn($item, !isOn($item));
      var key = $item.attr('data-key');
      if (key) state.touched[key] = true;
      callSlot('changeCanSave', '');
    });

    $(document).on('click', '.config-option', function () {
      var $item = $(this);
      var $group = $item.closest('[data-group]');
      if (locked($item) || $group.attr('data-fixed')) return;
      var wasOn = isOn($item);
      $group.find('.config-option').removeClass('is-on');
      // Clicking the option that is on leaves none on.
      if (!wasOn) $item.addClass('is-on');
      callSlot('changeCanSave', '');
    });

    $('.config-number').on('input', function () {
      var digits = digitsOnly($(this).val());
      if (digits !== $(this).val()) $(this).val(digits);
    });

    $('#customHotKey').on('keydown', captureDown).on('keyup', captureUp)
      .on('blur', function () { held = []; candidate = ''; $(this).val(state.hotKey); });

    $('#checkVersion').on('click', function () { callSlot('checkVersionClick', ''); });
    $('#openGames').on('click', openGames);
    $('#closeGames').on('click', function () { $('#games').prop('hidden', true); });
  });
})(window);
