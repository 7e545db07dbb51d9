/*
 * The session overview page: the waiting players with one bar per product on the left, the
 * agents and the players they serve on the right. The window hands in a full overview and then
 * single events; the page keeps its own model of who waits and who serves whom and changes single
 * lines in between full redraws. Names, messages and addresses come from players and agents:
 * they are inserted as text, and pictures are taken only from http(s) or the program's resources.
 */
(function (global) {
  'use strict';

  var doc = global.document;
  var BAR_WIDTH = 150;
  var RECOUNT_DELAY_MS = 500;
  var TIME_TICK_MS = 60000;
  var MENU_GAP = 15;
  var WAIT_BLOCK_SIZE = 64;
  var WAIT_LINE_HEIGHT = 32;  // .sm-wait's height in the page's style
  var MENU_MAX_BOTTOM = 600;
  var MENU_MAX_LEFT = 235;
  var ICON_ONLINE = 'qrc:/Icon/Resources/icon/defaultChannel.png';
  var ICON_OFFLINE = 'qrc:/Icon/Resources/icon/defaultChannelGray.png';
  var AVATAR_DEFAULT = 'qrc:/Icon/Resources/icon/defaultAvatar.png';
  var AWAY_ICON = 'qrc:/Icon/Resources/icon/leaveAway.png';
  var UNKNOWN_PRODUCT = 'gameName';
  var NO_RIGHT_HINT = '你需要管理员给予权限方可指派玩家';
  var NO_AGENT = '当前没有在线客服，无法指派';
  var STATUS_AWAY = 2;

  var products = {};          // productCode → { productName, icon, grayIcon }
  var productOrder = [];      // codes in the order of the product list
  var rights = { assignPlayer: false };
  var switchedOff = {};       // productCode → true while its waiting players are hidden
  var waiting = new Map();    // player uid → { data, start, row, icon, title, time }
  var agents = new Map();     // agent uid → { data, box, players: Map uid → line, ... }
  var servedBy = new Map();   // player uid → agent uid
  var bars = new Map();       // productCode → { row, bar, count, icon }
  var lastWaitBlock = null;   // the block new waiting lines are appended to
  var loaded = false;
  var recountTimer = null;
  var menuFor = null;         // the waiting player the menu was opened for

  // ---- small helpers ----------------------------------------------------------------------

  function nowSeconds() {
    return Date.now() / 1000;
  }

  // A picture address from outside: http(s) or the program's resources, anything else the fallback.
  function pictureUrl(value, fallback) {
    var text = textOf(value).trim();
    return /^(https?:\/\/|qrc:\/)\S+$/i.test(text) ? text : fallback;
  }

  function el(tag, className, text) {
    var node = doc.createElement(tag);
    if (className) node.className = className;
    if (text !== undefined) node.textContent = text;
    return node;
  }

  function img(className, src) {
    var node = doc.createElement('img');
    node.className = className;
    node.src = src;
    node.alt = '';
    node.draggable = false;
    return node;
  }

  function decodeJson(text) {
    try {
      return JSON.parse(global.base64_decode(textOf(text)));
    } catch (e) {
      return null;
    }
  }

  function call(name) {
    var bridge = global.mainWindowObject;
    if (!bridge || typeof bridge[name] !== 'function') return;
    bridge[name].apply(bridge, Array.prototype.slice.call(arguments, 1));
  }

  // "(已排队3分)", "(已接待0分)"; "(已排队中)" without a start time.
  function timeText(prefix, start) {
    if (start === null) return '(' + prefix + '中)';
    var minutes = Math.max(0, Math.floor((nowSeconds() - start) / 60));
    return '(' + prefix + minutes + '分)';
  }

  function startOf(value) {
    var n = Number(value);
    return value === undefined || value === null || value === '' || !isFinite(n) || n <= 0 ? null : n;
  }

  function productName(code) {
    var p = products[code];
    return p && p.productName ? p.productName : UNKNOWN_PRODUCT;
  }

  function productIcon(code, online) {
    var p = products[code];
    if (!p) return online ? ICON_ONLINE : ICON_OFFLINE;
    return online ? pictureUrl(p.icon, ICON_ONLINE) : pictureUrl(p.grayIcon, ICON_OFFLINE);
  }

  function isOnline(value) {
    return value === true || value === 1 || value === '1' || value === 'true';
  }

  // ---- the page's parts --------------------------------------------------------------------

  var parts = {};

  function partsReady() {
    if (parts.waitList) return true;
    parts.loading = doc.getElementById('loading');
    parts.content = doc.getElementById('overview');
    parts.left = doc.getElementById('leftColumn');
    parts.right = doc.getElementById('rightColumn');
    parts.waitNum = doc.getElementById('waitNum');
    parts.servedNum = doc.getElementById('servedNum');
    parts.bars = doc.getElementById('productBars');
    parts.waitList = doc.getElementById('waitList');
    parts.agentList = doc.getElementById('agentList');
    parts.menu = doc.getElementById('assignMenu');
    return Boolean(parts.waitList);
  }

  // ---- waiting players ---------------------------------------------------------------------

  function waitingLine(data, start) {
    var online = isOnline(data.userOnline);
    var row = el('li', 'sm-wait');
    var icon = img('sm-icon', productIcon(data.productCode, online));
    var name = el('span', 'sm-name', textOf(data.userRoleName));
    var time = el('span', 'sm-time', timeText('已排队', start));
    row.appendChild(icon);
    row.appendChild(name);
    row.appendChild(time);
    var message = textOf(data.postMessage);
    if (message) row.appendChild(el('span', 'sm-message', message));
    var line = { data: data, start: start, online: online, row: row, icon: icon, name: name, time: time };
    row.__player = line;
    applySwitch(line);
    return line;
  }

  function applySwitch(line) {
    line.row.hidden = Boolean(switchedOff[textOf(line.data.productCode)]);
  }

  // The waiting lines sit in blocks of a few dozen: a line added or removed lays out its own
  // block and the list of blocks, not every one of thousands of lines. A block out of view is
  // not laid out at all; its size hint keeps the scroll bar right.
  function resizeWaitBlock(block, by) {
    block.size += by;
    block.node.style.containIntrinsicSize = 'auto ' + block.size * WAIT_LINE_HEIGHT + 'px';
  }

  function appendWaitingRow(line, into) {
    if (!lastWaitBlock || lastWaitBlock.size >= WAIT_BLOCK_SIZE) {
      lastWaitBlock = { node: el('ul', 'sm-wait-block'), size: 0 };
      (into || parts.waitList).appendChild(lastWaitBlock.node);
    }
    lastWaitBlock.node.appendChild(line.row);
    resizeWaitBlock(lastWaitBlock, 1);
    line.block = lastWaitBlock;
  }

  function addWaiting(data, start, into) {
    var uid = textOf(data.uid);
    if (!uid) return null;
    var line = waitingLine(data, start);
    line.uid = uid;
    waiting.set(uid, line);
    appendWaitingRow(line, into);
    return line;
  }

  function removeWaiting(uid) {
    var line = waiting.get(uid);
    if (!line) return;
    waiting.delete(uid);
    line.row.remove();
    resizeWaitBlock(line.block, -1);
    if (line.block.size === 0) {
      line.block.node.remove();
      if (lastWaitBlock === line.block) lastWaitBlock = null;
    }
    if (menuFor === line) hideMenu();
  }

  // ---- agents and the players they serve ---------------------------------------------------

  function stars(score) {
    var n = Math.max(0, Math.min(5, Math.round(Number(score) || 0)));
    return '★★★★★'.slice(0, n) + '☆☆☆☆☆'.slice(0, 5 - n);
  }

  function agentBox(data) {
    var uid = textOf(data.uid);
    var box = el('div', 'sm-agent');
    var head = el('div', 'sm-agent-head');
    var avatarWrap = el('span', 'sm-avatar-wrap');
    avatarWrap.appendChild(img('sm-avatar', pictureUrl(data.avatarUrl, AVATAR_DEFAULT)));
    var away = img('sm-away', AWAY_ICON);
    avatarWrap.appendChild(away);
    head.appendChild(avatarWrap);
    var info = el('div', 'sm-agent-info');
    var nameLine = el('div', 'sm-agent-name-line');
    var name = el('span', 'sm-agent-name', textOf(data.nickName));
    var count = el('span', 'sm-agent-count', '(0)');
    nameLine.appendChild(name);
    nameLine.appendChild(count);
    nameLine.appendChild(el('span', 'sm-stars', stars(data.avgScore)));
    info.appendChild(nameLine);
    var figures = el('div', 'sm-agent-figures');
    var today = el('span', 'sm-today');
    var total = el('span', 'sm-total');
    figures.appendChild(today);
    figures.appendChild(total);
    info.appendChild(figures);
    head.appendChild(info);
    box.appendChild(head);
    var list = el('ul', 'sm-served');
    box.appendChild(list);
    var agent = { uid: uid, data: data, box: box, list: list, name: name, count: count, away: away,
                  today: today, total: total, players: new Map(),
                  todayService: Number(data.todayService) || 0, allService: Number(data.allService) || 0 };
    name.__agent = agent;
    showAgentFigures(agent);
    away.hidden = Number(data.userStatus) !== STATUS_AWAY;
    return agent;
  }

  function showAgentFigures(agent) {
    agent.today.textContent = '今日完成：' + agent.todayService + ' 人/次';
    agent.total.textContent = '累计完成：' + agent.allService + ' 人/次';
  }

  // Only what changed is written: each write would lay out the box again.
  function setText(node, text) {
    if (node.textContent !== text) node.textContent = text;
  }

  function showAgentCount(agent) {
    setText(agent.count, '(' + agent.players.size + ')');
  }

  function addAgent(data, into) {
    var agent = agentBox(data);
    agents.set(agent.uid, agent);
    (into || parts.agentList).appendChild(agent.box);
    return agent;
  }

  function servedLine(agent, data, start) {
    var uid = textOf(data.uid);
    var online = data.userOnline === undefined ? true : isOnline(data.userOnline);
    var row = el('li', 'sm-player');
    var icon = img('sm-icon', productIcon(data.productCode, online));
    row.appendChild(icon);
    row.appendChild(el('span', 'sm-name', textOf(data.userRoleName)));
    var time = el('span', 'sm-time', timeText('已接待', start));
    row.appendChild(time);
    var line = { uid: uid, data: data, start: start, online: online, row: row, icon: icon, time: time };
    row.__player = line;
    agent.players.set(uid, line);
    servedBy.set(uid, agent.uid);
    agent.list.appendChild(row);
    return line;
  }

  function removeServed(playerUid) {
    var agentUid = servedBy.get(playerUid);
    if (agentUid === undefined) return null;
    servedBy.delete(playerUid);
    var agent = agents.get(agentUid);
    if (!agent) return null;
    var line = agent.players.get(playerUid);
    if (line) {
      agent.players.delete(playerUid);
      line.row.remove();
    }
    return agent;
  }

  // ---- product bars ------------------------------------------------------------------------

  function barLine(code, count) {
    var row = el('li', 'sm-bar-line');
    var icon = img('sm-icon', productIcon(code, true));
    var name = el('span', 'sm-bar-name', productName(code));
    var track = el('span', 'sm-bar-track');
    var bar = el('span', 'sm-bar');
    track.appendChild(bar);
    var num = el('span', 'sm-bar-count', '0');
    row.appendChild(icon);
    row.appendChild(name);
    row.appendChild(track);
    row.appendChild(num);
    var entry = { code: code, row: row, icon: icon, bar: bar, num: num, count: count, width: -1 };
    name.__bar = entry;
    icon.__bar = entry;
    bars.set(code, entry);
    showSwitch(entry);
    return entry;
  }

  function showSwitch(entry) {
    var off = Boolean(switchedOff[entry.code]);
    entry.row.classList.toggle('is-off', off);
    entry.icon.src = productIcon(entry.code, !off);
  }

  // Counts the waiting lines per product, sizes the bars and orders them, highest count first.
  function recomputeBars() {
    var counts = {};
    var total = 0;
    waiting.forEach(function (line) {
      var code = textOf(line.data.productCode);
      counts[code] = (counts[code] || 0) + 1;
      total += 1;
    });
    Object.keys(counts).forEach(function (code) {
      if (!bars.has(code)) parts.bars.appendChild(barLine(code, 0).row);
    });
    var entries = [];
    bars.forEach(function (entry) {
      entry.count = counts[entry.code] || 0;
      // Nobody waiting: every bar is empty.
      var width = total > 0 ? Math.min(BAR_WIDTH, Math.round(entry.count / total * BAR_WIDTH)) : 0;
      if (entry.width !== width) {
        entry.width = width;
        entry.bar.style.width = width + 'px';
      }
      setText(entry.num, String(entry.count));
      entries.push(entry);
    });
    var sorted = entries.slice().sort(function (a, b) { return b.count - a.count; });
    var inOrder = sorted.every(function (entry, i) { return entry === entries[i]; });
    if (!inOrder) {
      var fragment = doc.createDocumentFragment();
      sorted.forEach(function (entry) { fragment.appendChild(entry.row); });
      parts.bars.appendChild(fragment);
      bars = new Map(sorted.map(function (entry) { return [entry.code, entry]; }));
    }
    showWaitCount();
  }

  function showWaitCount() {
    setText(parts.waitNum, String(waiting.size));
  }

  function showServedCounts() {
    var total = 0;
    agents.forEach(function (agent) {
      showAgentCount(agent);
      total += agent.players.size;
    });
    setText(parts.servedNum, String(total));
  }

  function recount() {
    recountTimer = null;
    recomputeBars();
    showServedCounts();
  }

  // Half a second after a reception changed; a burst of events makes one recount.
  function scheduleRecount() {
    if (recountTimer === null) recountTimer = global.setTimeout(recount, RECOUNT_DELAY_MS);
  }

  function toggleProduct(code) {
    if (switchedOff[code]) delete switchedOff[code];
    else switchedOff[code] = true;
    waiting.forEach(function (line) {
      if (textOf(line.data.productCode) === code) applySwitch(line);
    });
    var entry = bars.get(code);
    if (entry) showSwitch(entry);
  }

  // ---- times -------------------------------------------------------------------------------

  function refreshTimes() {
    waiting.forEach(function (line) { setText(line.time, timeText('已排队', line.start)); });
    agents.forEach(function (agent) {
      agent.players.forEach(function (line) { setText(line.time, timeText('已接待', line.start)); });
    });
  }

  // ---- the assignment menu -----------------------------------------------------------------

  function hideMenu() {
    menuFor = null;
    if (parts.menu) {
      parts.menu.hidden = true;
      parts.menu.textContent = '';
    }
  }

  function openMenu(line, clientX) {
    var menu = parts.menu;
    menu.textContent = '';
    menu.appendChild(el('div', 'sm-menu-title', '指定客服接待此玩家'));
    var list = el('ul', 'sm-menu-list');
    if (agents.size === 0) {
      list.appendChild(el('li', 'sm-menu-empty', NO_AGENT));
    }
    agents.forEach(function (agent) {
      var item = el('li', 'sm-menu-item');
      item.appendChild(el('span', 'sm-menu-name', textOf(agent.data.nickName)));
      if (!rights.assignPlayer) {
        item.classList.add('is-disabled');
        item.title = NO_RIGHT_HINT;
        item.appendChild(el('span', 'sm-menu-hint', NO_RIGHT_HINT));
      } else {
        item.__agent = agent;
      }
      list.appendChild(item);
    });
    menu.appendChild(list);
    menuFor = line;
    menu.hidden = false;
    var rect = line.row.getBoundingClientRect();
    var height = menu.offsetHeight;
    var top = Math.max(0, Math.min(rect.bottom + MENU_GAP, MENU_MAX_BOTTOM - height));
    var left = Math.max(0, Math.min(clientX, MENU_MAX_LEFT));
    menu.style.top = Math.round(top) + 'px';
    menu.style.left = Math.round(left) + 'px';
  }

  function choose(agent) {
    var line = menuFor;
    hideMenu();
    if (!line || !rights.assignPlayer) return;
    call('wantServiceGetPlayer', JSON.stringify({ playerUid: line.uid,
                                                   playerNickName: textOf(line.data.userRoleName),
                                                   serviceUid: agent.uid }));
  }

  // ---- events of the page ------------------------------------------------------------------

  function wire() {
    if (wire.done || !partsReady()) return;
    wire.done = true;
    parts.waitList.addEventListener('contextmenu', function (e) {
      var row = e.target.closest('.sm-wait');
      if (!row || !row.__player) return;
      e.preventDefault();
      openMenu(row.__player, e.clientX);
    });
    var openHistory = function (e) {
      var row = e.target.closest('.sm-wait, .sm-player');
      if (!row || !row.__player) return;
      var line = row.__player;
      call('openMessageManageForUid', line.uid, textOf(line.data.userRoleName), line.icon.getAttribute('src'));
    };
    parts.left.addEventListener('click', function (e) {
      hideMenu();
      var bar = e.target.__bar;
      if (bar) return toggleProduct(bar.code);
      openHistory(e);
    });
    parts.right.addEventListener('click', function (e) {
      hideMenu();
      var agent = e.target.__agent;
      if (agent) return call('openServiceUi', agent.uid);
      openHistory(e);
    });
    parts.menu.addEventListener('click', function (e) {
      var item = e.target.closest('.sm-menu-item');
      if (item && item.__agent) choose(item.__agent);
    });
    parts.menu.addEventListener('contextmenu', function (e) { e.preventDefault(); });
    global.setInterval(refreshTimes, TIME_TICK_MS);
  }

  // ---- what the window calls ---------------------------------------------------------------

  global.setProductList = function (string, rightString) {
    if (!partsReady()) return;
    wire();
    var list = decodeJson(string);
    var r = decodeJson(rightString);
    products = {};
    productOrder = [];
    if (Array.isArray(list)) {
      list.forEach(function (p) {
        if (!p || typeof p !== 'object') return;
        var code = textOf(p.productCode);
        if (!code || products[code]) return;
        products[code] = { productName: textOf(p.productName), icon: p.icon, grayIcon: p.grayIcon };
        productOrder.push(code);
      });
    }
    rights = { assignPlayer: Boolean(r && r.assignPlayer === true) };
    hideMenu();
  };

  global.setManageInfo = function (string) {
    if (!partsReady()) return;
    wire();
    var info = decodeJson(string);
    if (!info || typeof info !== 'object') return; // the previous drawing stays
    hideMenu();
    if (recountTimer !== null) {
      global.clearTimeout(recountTimer);
      recountTimer = null;
    }
    waiting = new Map();
    agents = new Map();
    servedBy = new Map();
    bars = new Map();
    lastWaitBlock = null;

    var waitFragment = doc.createDocumentFragment();
    (Array.isArray(info.waitUserList) ? info.waitUserList : []).forEach(function (p) {
      if (p && typeof p === 'object' && !waiting.has(textOf(p.uid))) addWaiting(p, startOf(p.time), waitFragment);
    });
    var agentFragment = doc.createDocumentFragment();
    (Array.isArray(info.serviceList) ? info.serviceList : []).forEach(function (a) {
      if (!a || typeof a !== 'object' || !textOf(a.uid) || agents.has(textOf(a.uid))) return;
      var agent = addAgent(a, agentFragment);
      (Array.isArray(a.playerList) ? a.playerList : []).forEach(function (p) {
        if (p && typeof p === 'object' && textOf(p.uid) && !servedBy.has(textOf(p.uid))) {
          servedLine(agent, p, startOf(p.recServiceTime));
        }
      });
    });
    var barFragment = doc.createDocumentFragment();
    (Array.isArray(info.productGroup) ? info.productGroup : []).forEach(function (g) {
      var code = g && textOf(g.productCode);
      if (code && !bars.has(code)) barFragment.appendChild(barLine(code, Number(g.num) || 0).row);
    });
    productOrder.forEach(function (code) {
      if (!bars.has(code)) barFragment.appendChild(barLine(code, 0).row);
    });

    parts.waitList.textContent = '';
    parts.waitList.appendChild(waitFragment);
    parts.agentList.textContent = '';
    parts.agentList.appendChild(agentFragment);
    parts.bars.textContent = '';
    parts.bars.appendChild(barFragment);
    loaded = true;
    parts.loading.hidden = true;
    parts.content.hidden = false;
    recomputeBars();
    showServedCounts();
  };

  global.serviceUserOnWait = function (string) {
    if (!partsReady()) return;
    var data = decodeJson(string);
    if (!data || typeof data !== 'object') return;
    var uid = textOf(data.uid);
    if (!uid) return;
    var line = waiting.get(uid);
    if (Number(data.status) === 1) {
      if (line) {
        line.data.productCode = data.productCode;
        line.data.userRoleName = data.userRoleName;
        line.online = isOnline(data.userOnline);
        line.icon.src = productIcon(data.productCode, line.online);
        line.name.textContent = textOf(data.userRoleName);
        applySwitch(line);
      } else {
        addWaiting(data, nowSeconds());
      }
      recomputeBars();
      return;
    }
    // Gone offline: the line stays, its icon grey.
    if (line) {
      line.online = false;
      line.icon.src = productIcon(line.data.productCode, false);
    }
  };

  global.updateServiceGetUser = function (string) {
    if (!partsReady()) return;
    var data = decodeJson(string);
    if (!data || typeof data !== 'object') return;
    var playerUid = textOf(data.playerUid || data.uid);
    var serviceUid = textOf(data.serviceUid);
    if (!playerUid || !serviceUid) return;
    if (Number(data.status) === 1) {
      if (servedBy.get(playerUid) === serviceUid) return; // already shown there
      // A player handed to another agent moves to that agent's box.
      removeServed(playerUid);
      var agent = agents.get(serviceUid);
      if (!agent) {
        agent = addAgent({ uid: serviceUid, nickName: data.serviceNickName, avatarUrl: data.serviceAvatarl,
                           avgScore: data.avgScore, userStatus: data.userStatus,
                           todayService: data.todayService, allService: data.allService });
      }
      removeWaiting(playerUid);
      servedLine(agent, { uid: playerUid, productCode: data.productCode, userRoleName: data.userRoleName,
                          userOnline: true }, nowSeconds());
      scheduleRecount();
      return;
    }
    // A finished reception: counted for the agent, its line gone.
    var finisher = agents.get(serviceUid);
    if (finisher) {
      finisher.todayService += 1;
      finisher.allService += 1;
      showAgentFigures(finisher);
    }
    if (servedBy.get(playerUid) === serviceUid) removeServed(playerUid);
    scheduleRecount();
  };

  global.updateWaitUserNum = function () {
    if (!partsReady()) return;
    showWaitCount();
  };

  global.resize = function (endWidth, endHeight) {
    if (!partsReady()) return;
    var width = Math.max(0, Math.floor(Number(endWidth) || 0));
    var height = Math.max(0, Math.floor(Number(endHeight) || 0));
    if (!width || !height) return;
    var left = Math.floor(width * 0.4);
    var right = width - left - 1;
    parts.left.style.width = left + 'px';
    parts.right.style.width = right + 'px';
    parts.left.style.height = height + 'px';
    parts.right.style.height = height + 'px';
  };

  global.__serviceManage = {
    isLoaded: function () { return loaded; },
    recountPending: function () { return recountTimer !== null; },
    recountNow: function () {
      if (recountTimer !== null) global.clearTimeout(recountTimer);
      recount();
    },
    refreshTimes: refreshTimes,
  };

  if (doc.readyState === 'loading') doc.addEventListener('DOMContentLoaded', wire);
  else wire();
})(window);
