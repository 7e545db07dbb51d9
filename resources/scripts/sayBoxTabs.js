/*
 * The tabs above the chat: the messages, and for a player the job orders ("事件"), orders and
 * complaints, each fetched for the selected player into a layer over the messages, and the player
 * data window.
 */

var sayTabs = (function () {
  var LOADING_TEXT = '正在加载...';
  var active = 'chat';
  // Bumped on every tab load, so that an answer for a tab that is no longer shown is not drawn.
  var loadNumber = 0;

  function layer() {
    return document.getElementById('tabLayer');
  }

  function cell(tag, text) {
    var el = document.createElement(tag);
    el.textContent = textOf(text);
    return el;
  }

  // A table with a title, a header row and rows of cells (texts or elements); `empty` when there
  // are no rows.
  function table(title, columns, rows, empty) {
    var box = document.createElement('div');
    box.className = 'say-tab-content';
    box.appendChild(cell('div', title)).className = 'say-tab-title';
    var grid = document.createElement('table');
    grid.className = 'say-table';
    var head = document.createElement('tr');
    columns.forEach(function (c) { head.appendChild(cell('th', c)); });
    grid.appendChild(head);
    rows.forEach(function (row) {
      var tr = document.createElement('tr');
      row.forEach(function (value) {
        var td = document.createElement('td');
        if (value instanceof Node) td.appendChild(value);
        else td.textContent = textOf(value);
        tr.appendChild(td);
      });
      grid.appendChild(tr);
    });
    box.appendChild(grid);
    if (rows.length === 0) box.appendChild(cell('div', empty)).className = 'tv-empty say-tab-empty';
    return box;
  }

  function events(answer, uid) {
    var jobs = isObject(answer.data) && Array.isArray(answer.data.jobs) ? answer.data.jobs.filter(isObject) : null;
    if (!jobs) throw new Error('no job orders in the answer');
    var rows = jobs.map(function (job) {
      var description = document.createElement('span');
      var icon = pictureElement(webPicture(job.icon, iconPath('defaultGame.png')), iconPath('defaultGame.png'), 'say-tab-icon');
      icon.title = textOf(job.productName);
      description.appendChild(icon);
      description.appendChild(document.createTextNode(textOf(job.questionDesc)));
      var action = '';
      if (Number(job.status) !== 2) {
        action = cell('button', '催办');
        action.className = 'tv-button say-urge';
        action.addEventListener('click', function () { callSlot('reminderOrder', uid, textOf(job.id)); });
      }
      return [description, job.btime, textOf(job.delStatus) + '|' + textOf(job.delNickName), action];
    });
    return table('与此玩家有关的事件共计' + jobs.length + '个', ['事件描述', '记录时间', '当前状态', '操作'], rows,
                 '没有符合条件的事件');
  }

  function dash(value) {
    return value === undefined || value === null || textOf(value) === '' ? '-' : textOf(value);
  }

  function orders(answer) {
    var data = isObject(answer.data) ? answer.data : {};
    var valid = answer.status !== false && Array.isArray(data.list);
    var list = valid ? data.list.filter(isObject) : [];
    var count = valid && isObject(data.count) ? data.count : { count: 0, amount: 0 };
    var rows = list.map(function (order) {
      var info = isObject(order.game_role_info) ? order.game_role_info : {};
      return [order.serial_no, order.server, order.role_name, dash(info.level), dash(info.game_role_balance), order.amount,
              order.created_at, order.payStatus];
    });
    return table('与此玩家有关的订单共计 ' + textOf(count.count || 0) + ' 笔，支付金额 ' + textOf(count.amount || 0) + ' 元',
                 ['订单号', '区服', '角色', '等级', '虚拟余额', '金额', '时间', '状态'], rows, '没有符合条件的订单记录');
  }

  function complaints(answer) {
    if (!Array.isArray(answer.data)) throw new Error('no complaints in the answer');
    var rows = answer.data.filter(isObject).map(function (c) { return [c.content, c.serviceName, c.createTime]; });
    return table('玩家投诉记录', ['投诉内容', '投诉对象', '时间'], rows, '玩家没有进行过投诉');
  }

  var TABS = {
    events: { path: 'api/getAskServiceLog', paged: false, draw: events },
    orders: { path: 'api/getTVToolsOrder', paged: true, draw: orders },
    complaints: { path: 'api/getPlayerSocre', paged: true, draw: complaints },
  };

  function load(name) {
    var tab = TABS[name];
    var box = layer();
    box.hidden = false;
    box.replaceChildren(cell('div', LOADING_TEXT));
    box.firstChild.className = 'say-tab-loading';
    var uid = sayState.nowUid;
    var parts = playerUidParts(uid);
    var number = ++loadNumber;
    if (!parts) return;
    var fields = [['productCode', parts.productCode], ['uid', sayState.uid], ['token', sayState.token],
                  ['userId', parts.playerId], ['channelCode', parts.channelCode]];
    if (tab.paged) fields.push(['page', '1']);
    fields.push(['format', 'json']);
    postJson(tab.path, fields, 0).then(function (answer) {
      if (number !== loadNumber) return;
      box.replaceChildren(tab.draw(answer, uid));
    }).catch(function (e) {
      // The loading text stays until another tab is chosen.
      if (window.console) console.warn('sayBox: the tab ' + name + ' could not be loaded: ' + e.message);
    });
  }

  function choose(name) {
    if (name === 'player') {
      callSlot('openPlayerDetail', '');
      return;
    }
    active = name;
    $('#sayTabs .say-tab').removeClass('is-selected');
    $('#sayTabs .say-tab[data-tab="' + name + '"]').addClass('is-selected');
    if (name === 'chat') {
      loadNumber++;
      layer().hidden = true;
      layer().replaceChildren();
    } else {
      load(name);
    }
  }

  // The selected player changed: a data tab that is open shows this player's data.
  function reload() {
    if (active !== 'chat') load(active);
  }

  function showPlayerTabs(show) {
    $('#sayTabs .say-tab.is-player').prop('hidden', !show);
    if (!show) choose('chat');
  }

  $(function () {
    $('#sayTabs').on('click', '.say-tab', function () { choose(this.dataset.tab); });
  });

  return { choose: choose, reload: reload, showPlayerTabs: showPlayerTabs, active: function () { return active; } };
})();
