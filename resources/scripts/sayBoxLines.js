/*
 * The lines of a chat pane: player, own, colleague and group lines, notices, ratings and forms.
 * Every builder turns the HTML it is given into cleaned nodes (sayText) before it becomes part of
 * the page; the callers hand over messages as they arrived.
 */

var sayLines = (function () {
  var DEFAULT_HEAD = 'defaultChannel.png';
  var DEFAULT_AVATAR = 'defaultAvatar.png';
  var MAX_STARS = 10;
  var SYSTEM_REPLY = '[系统回复]';

  // The agent's own head picture, from setUserData.
  var ownHead = '';

  function ownHeadAddress() {
    return ownHead || iconPath(DEFAULT_HEAD);
  }

  function setOwnHead(address) {
    ownHead = webPicture(address, '');
    document.querySelectorAll('img.say-head.is-own').forEach(function (img) {
      img.dataset.address = ownHeadAddress();
      img.setAttribute('src', ownHeadAddress());
    });
  }

  function productPicture(productCode) {
    var product = typeof productIcons !== 'undefined' ? productIcons.get(textOf(productCode)) : undefined;
    return webPicture(product && product.icon, iconPath(DEFAULT_HEAD));
  }

  // Product pictures drawn before the product list arrived get theirs now.
  function redrawProducts() {
    document.querySelectorAll('img.say-head[data-product]').forEach(function (img) {
      var address = productPicture(img.dataset.product);
      if (img.dataset.address !== address) {
        img.dataset.address = address;
        img.setAttribute('src', address);
      }
    });
  }

  // A picture of a line; when it cannot be loaded the page's one error listener (sayPictures)
  // shows the fallback instead, so a line holds no listener of its own.
  function picture(src, fallback, className) {
    var img = element('img', className);
    img.alt = '';
    img.dataset.address = src || fallback || '';
    if (fallback) img.dataset.fallback = fallback;
    img.setAttribute('src', src || fallback || '');
    return img;
  }

  function timeLabel(seconds, id) {
    var t = sayText.times(seconds);
    var label = element('span', 'say-time', t.short);
    if (t.long) label.title = t.long;
    if (id) label.id = id;
    return label;
  }

  // kind: 'player', 'own', 'colleague', 'group'; head: the picture element; bubble: an element
  // with the content; time: seconds or ''.
  function frame(kind, head, bubble, time, name, timeId) {
    var line = element('div', 'say-line is-' + kind);
    line.dataset.kind = kind;
    line.dataset.time = textOf(time);
    head.classList.add('say-head');
    var body = element('div', 'say-body');
    if (name !== undefined) body.appendChild(element('div', 'say-name', name));
    body.appendChild(bubble);
    var meta = element('div', 'say-meta');
    meta.appendChild(timeLabel(time, timeId));
    body.appendChild(meta);
    line.appendChild(head);
    line.appendChild(body);
    return line;
  }

  function bubble(content, plain) {
    var box = element('div', 'say-bubble' + (plain ? ' is-plain' : ''));
    box.appendChild(content.node);
    return box;
  }

  // live: the message arrived as an event (not with a history page).
  function player(message, time, productCode, live) {
    var head = picture(productPicture(productCode), iconPath(DEFAULT_HEAD));
    head.dataset.product = textOf(productCode);
    var line = frame('player', head, bubble(sayText.line(message, 'player')), time);
    // What the line says, to know it again when the same message also comes with the history.
    if (live) line.dataset.sig = textOf(time) + '|' + textOf(message);
    return sayTranslate.mark(line);
  }

  // key: the message key; waiting: the delivery mark is shown (messages to players); fromAgent:
  // the agent has just sent it from here (its local pictures are kept).
  function own(html, time, key, options) {
    options = options || {};
    var processed = sayText.line(html, 'own', { sentHere: Boolean(options.fromAgent) });
    var head = picture(ownHeadAddress(), iconPath(DEFAULT_HEAD));
    head.classList.add('is-own');
    var line = frame('own', head, bubble(processed, processed.changed), time, undefined,
                     key !== '' ? 'messageTime' + key : undefined);
    // Replies the service wrote for the agent cannot be recalled.
    if (textOf(html).indexOf(SYSTEM_REPLY) >= 0) line.dataset.systemReply = '1';
    if (key !== '') {
      line.id = 'userKey_' + key;
      line.dataset.key = key;
    }
    if (options.waiting) {
      var mark = element('span', 'say-status is-waiting');
      mark.title = '等待送达';
      if (key !== '') mark.id = 'messageStatus' + key;
      mark.dataset.sendTime = textOf(options.sendTime);
      line.querySelector('.say-meta').appendChild(mark);
    }
    return line;
  }

  // A line another agent wrote to the player (the one who served it before a transfer): on the
  // agent's side, with that agent's head picture; not the reader's own, so it cannot be recalled.
  function earlierAgent(html, time, agentUid, avatar) {
    var head = picture(webPicture(avatar, iconPath(DEFAULT_AVATAR)), iconPath(DEFAULT_AVATAR));
    head.dataset.agent = textOf(agentUid);
    var processed = sayText.line(html, 'own');
    var line = frame('own', head, bubble(processed, processed.changed), time);
    line.dataset.writer = textOf(agentUid);
    return line;
  }

  function colleague(message, avatar, time, productCode) {
    var head = picture(webPicture(avatar, iconPath(DEFAULT_AVATAR)), iconPath(DEFAULT_AVATAR));
    var line = frame('colleague', head, bubble(sayText.line(message, 'colleague')), time);
    line.dataset.product = textOf(productCode);
    return line;
  }

  function group(message, nickName, avatar, time) {
    var head = picture(webPicture(avatar, iconPath(DEFAULT_AVATAR)), iconPath(DEFAULT_AVATAR));
    return frame('group', head, bubble(sayText.line(message, 'group')), time, textOf(nickName));
  }

  function notice(message) {
    var line = element('div', 'say-notice');
    var text = element('span', 'say-notice-text');
    text.appendChild(sayText.notice(message));
    line.appendChild(text);
    return line;
  }

  // A notice of our own: text only, nothing from outside in it.
  function ownNotice(text) {
    var line = element('div', 'say-notice');
    line.appendChild(element('span', 'say-notice-text', text));
    return line;
  }

  function rating(value, time, productCode) {
    var head = picture(productPicture(productCode), iconPath(DEFAULT_HEAD));
    head.dataset.product = textOf(productCode);
    var box = element('div', 'say-bubble say-rating');
    box.appendChild(element('div', 'say-rating-title', '玩家评分'));
    var stars = element('div', 'say-stars');
    // A count, not a length: a damaged value draws no more than a row of stars.
    var count = Math.max(0, Math.min(MAX_STARS, parseInt(textOf(value), 10) || 0));
    for (var i = 0; i < count; i++) stars.appendChild(picture(iconPath('star.png'), '', 'say-star'));
    box.appendChild(stars);
    var line = frame('rating', head, box, time);
    line.classList.add('is-player');
    return line;
  }

  function form(html) {
    var line = element('div', 'say-line is-form');
    line.dataset.kind = 'form';
    var box = element('div', 'say-form');
    box.appendChild(sayText.form(html));
    line.appendChild(box);
    return line;
  }

  // The delivery mark of an own line after its receipt.
  var STATUS = {
    online: { className: 'is-online', title: '已在线送达' },
    playerEnd: { className: 'is-failed', title: '发送失败' },
    offline: { className: 'is-offline', title: '作为留言发给玩家' },
  };

  // A line that has left the document (sayScrollback) gets the change when it is built again.
  function setStatus(key, status) {
    var look = STATUS[status] || STATUS.offline;
    var mark = document.getElementById('messageStatus' + key);
    var kept = mark ? null : sayScrollback.keptByKey(key);
    if (kept && kept.status) kept.status = { className: 'say-status ' + look.className, title: look.title };
    if (!mark) return;
    mark.className = 'say-status ' + look.className;
    mark.title = look.title;
  }

  function setTime(key, seconds) {
    var t = sayText.times(seconds);
    var label = document.getElementById('messageTime' + key);
    var kept = label ? null : sayScrollback.keptByKey(key);
    if (kept && kept.time) kept.time = { text: t.short, title: t.long };
    if (!label) return;
    label.textContent = t.short;
    label.title = t.long;
  }

  // Whether the pane has the stored line of that id (ids are the service's numbers), shown or kept.
  function hasLineId(pane, id) {
    if (pane.querySelector('.say-line[data-line-id="' + CSS.escape(id) + '"]')) return true;
    return sayScrollback.kept(pane).some(function (kept) { return kept.lineId === id; });
  }

  // Whether the own line of a message key is in a pane, shown or kept.
  function ownLineShown(key) {
    return !!document.getElementById('userKey_' + key) || sayScrollback.keptByKey(key) !== null;
  }

  // Every line carries what built it, so that a pane can let it go and build it again later
  // (sayScrollback).
  function remembered(build) {
    return function () {
      var line = build.apply(null, arguments);
      line.source = { build: build, args: Array.prototype.slice.call(arguments) };
      return line;
    };
  }

  return {
    player: remembered(player), own: remembered(own), earlierAgent: remembered(earlierAgent), colleague: remembered(colleague),
    group: remembered(group), notice: remembered(notice), ownNotice: remembered(ownNotice), rating: remembered(rating),
    form: remembered(form), remembered: remembered, setStatus: setStatus, setTime: setTime, setOwnHead: setOwnHead,
    redrawProducts: redrawProducts, hasLineId: hasLineId, ownLineShown: ownLineShown,
  };
})();
