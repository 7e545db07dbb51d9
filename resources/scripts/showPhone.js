/*
 * The look-up window's page: a phone number, an order number or an e-mail address the agent
 * clicked in a player's message. Every value, whether from the chat or from the back end, is
 * inserted as text. Each look-up replaces the one before; a late answer to an earlier look-up
 * is dropped.
 */
(function (global) {
  'use strict';

  var $ = global.jQuery;
  var LOOKUP_TIMEOUT_MS = 6000;
  var LOADING_ICON = 'qrc:/Icon/Resources/icon/loading.gif';
  var SUCCESS = '成功';
  var FAILURE = '失败';

  var lookUp = 0;

  // The answer's data when it is a success with data, otherwise null (failed, refused, unreadable).
  function answerData(text) {
    var answer;
    try {
      answer = JSON.parse(text);
    } catch (e) {
      return null;
    }
    if (!isObject(answer) || answer.result !== true || !isObject(answer.data)) return null;
    return answer.data;
  }

  function ask(path, fields) {
    if (!global.service) return Promise.resolve(null);
    return global.service.post(path, fields, LOOKUP_TIMEOUT_MS).then(answerData, function () { return null; });
  }

  function begin(kind, value) {
    $('#kind').text(kind);
    $('#value').text(textOf(value));
    $('#result').empty();
    return ++lookUp;
  }

  function note(text) {
    return $('<div class="lookup-note"></div>').text(text);
  }

  function loading(text) {
    var box = $('<div class="lookup-loading"></div>');
    box.append($('<img alt="">').attr('src', LOADING_ICON));
    box.append($('<span></span>').text(text));
    return box;
  }

  function line(label, text, state) {
    var value = $('<span class="lookup-text"></span>').text(text);
    if (state === SUCCESS) value.addClass('is-success');
    if (state === FAILURE) value.addClass('is-failure');
    return $('<div class="lookup-line"></div>')
      .append($('<span class="lookup-label"></span>').text(label))
      .append(value);
  }

  global.showPhone = function (phone) {
    var current = begin('电话号码', phone);
    var place = line('归属地', '正在查询');
    $('#result').append(place, note('当前尚未接入电话系统'));
    ask('api/getPhone', [['phone', textOf(phone)], ['format', 'json']]).then(function (data) {
      if (current !== lookUp) return;
      var text = data ? fieldText(data.catName) + ' ' + fieldText(data.province) : '';
      place.find('.lookup-text').text(text.trim() === '' ? '无法确定归属地' : text);
    });
  };

  global.showEmail = function (email) {
    begin('邮箱地址', email);
    $('#result').append(note('无邮件往来记录'));
  };

  // Payment and delivery by the order's status: 2 or 3 paid but not delivered, 4 both, else
  // neither; a time that does not apply is "-".
  function orderLines(data) {
    var status = Number(data.status);
    var paid = status === 2 || status === 3 || status === 4;
    var delivered = status === 4;
    var paidAt = paid ? fieldText(data.updated_at) : '';
    var deliveredAt = delivered ? fieldText(data.asy_game_time) : '';
    return [
      line('订单金额', '￥' + fieldText(data.amount)),
      line('支付状态', paid ? SUCCESS : FAILURE, paid ? SUCCESS : FAILURE),
      line('发货状态', delivered ? SUCCESS : FAILURE, delivered ? SUCCESS : FAILURE),
      line('商品名称', fieldText(data.goods_name) || '-'),
      line('支付时间', paidAt || '-'),
      line('发货时间', deliveredAt || '-'),
    ];
  }

  global.showOrder = function (uid, token, productCode, order) {
    var current = begin('订单号', order);
    $('#result').append(loading('正在查询'));
    ask('api/getOrderDetail', [['uid', textOf(uid)], ['token', textOf(token)], ['productCode', textOf(productCode)],
                               ['orderNo', textOf(order)], ['format', 'json']]).then(function (data) {
      if (current !== lookUp) return;
      $('#result').empty();
      if (!data) $('#result').append(note('该游戏下没有此订单'));
      else $('#result').append(orderLines(data));
    });
  };

  $(function () {
    $(global.document).on('keydown', function (e) {
      if (e.key !== 'Escape') return;
      var window = global.mainWindowObject;
      if (window && typeof window.closeClick === 'function') window.closeClick();
    });
  });
})(window);
