/*
 * The action centre's player side: the switch between the system panel (group chat and
 * colleagues) and the player panel, one job-order form per player session, the company's products
 * and problem categories, and the lists of recently served and tagged players. Loaded after
 * actionCenter.js, whose uid, token, rightList and friendList it reads.
 *
 * Texts from outside (role names, notes, product and category names, agent names, error texts)
 * are put in as text; pictures are built with DOM calls and only from http(s) addresses.
 */

var centrePlayers = (function () {
  var GROUP_UID = 'system';
  var PRODUCTS_PATH = 'api/getCompProduct';
  var PRODUCTS_TIMEOUT_MS = 30000;
  // A failed product list is asked for again at once, this many times after the first attempt.
  var PRODUCTS_REPEATS = 5;
  var SUB_CATEGORIES_PATH = 'api/getProblemTree';
  var SUB_CATEGORIES_TIMEOUT_MS = 3000;
  var SAVE_ORDER_PATH = 'api/addWorkJob';
  var SAVE_ORDER_TIMEOUT_MS = 10000;
  var TAGGED_PATH = 'api/loadMyTagPlayer';
  var TAGGED_TIMEOUT_MS = 3000;

  var SAVE_TEXT = '保存为工单';
  var SAVING_TEXT = '正在提交...';
  var SAVED_TEXT = '提交成功';
  var REFUSED_TEXT = '提交失败';
  var AUTO_DESCRIPTION = '系统自动提交';
  var NO_ORDERS_TEXT = '很抱歉，您当前套餐无法使用工单相关的功能';
  var CHOOSE_TEXT = '请选择';
  var NO_TAGGED_TEXT = '您没有标记任何用户';

  // The company's products [{ id, productCode, productName, icon, grayIcon }] and their main
  // categories by product id, from the service.
  var productList = [];
  var problemTypes = {};
  // Forms by player uid: { uid, data, el, pictures: [address], saving }.
  var orderForms = new Map();
  // The tagged players as last loaded: uid -> note.
  var taggedPlayers = new Map();
  var taggedLoaded = false;

  // --- small helpers ------------------------------------------------------------------------------

  function ordersAllowed() {
    return Number(textOf(rightList.useOrder).trim()) !== 0;
  }

  function productOf(code) {
    for (var i = 0; i < productList.length; i++) {
      if (productList[i].productCode === code) return productList[i];
    }
    return null;
  }

  function productPicture(code, gray) {
    var fallback = iconPath(gray ? 'defaultChannelGray.png' : 'defaultChannel.png');
    var product = productOf(code);
    return pictureElement(product ? webPicture(gray ? product.grayIcon : product.icon, fallback) : fallback, fallback);
  }

  function twoDigits(n) {
    return (n < 10 ? '0' : '') + n;
  }

  // "MM-dd hh:mm" of now, the time of a new recent entry.
  function shortNow() {
    var d = new Date();
    return twoDigits(d.getMonth() + 1) + '-' + twoDigits(d.getDate()) + ' ' + twoDigits(d.getHours()) + ':' +
      twoDigits(d.getMinutes());
  }

  // A stored "yyyy-MM-dd hh:mm:ss" without its year and seconds.
  function shortTime(text) {
    var match = /^\d{4}-(\d{1,2}-\d{1,2} \d{1,2}:\d{2})/.exec(textOf(text));
    return match ? match[1] : textOf(text);
  }

  // --- panels -------------------------------------------------------------------------------------

  function showPlayerPanel(show) {
    $('#systemPanel').prop('hidden', show);
    $('#playerPanel').prop('hidden', !show);
  }

  function selectPlayer(playerUid, isService) {
    var key = textOf(playerUid);
    if (key === GROUP_UID || textOf(isService) === '1') {
      showPlayerPanel(false);
      return;
    }
    showPlayerPanel(true);
    orderForms.forEach(function (form, formUid) { form.el.hidden = formUid !== key; });
    showOrdersEmpty();
  }

  // The job-order tab says so when the selected session has no form.
  function showOrdersEmpty() {
    var shown = false;
    orderForms.forEach(function (form) { shown = shown || !form.el.hidden; });
    $('#ordersEmpty').prop('hidden', shown);
  }

  // Shows the tab of the player panel that matches selector (the main window asks for the job-order
  // form with ".submitOrder").
  function selectPage(selector) {
    var $tab;
    try {
      $tab = $('#actionTabs').children('.action-tab').filter(textOf(selector));
    } catch (e) {
      if (window.console) console.warn('actionCenter: selectPage ignored, not a selector: ' + textOf(selector));
      return;
    }
    if ($tab.length > 0) $tab.first().trigger('click');
  }

  function showTab($tab) {
    $('#actionTabs .action-tab').removeClass('is-selected');
    $tab.addClass('is-selected');
    var name = $tab.attr('data-page');
    $('#playerPanel .action-page').each(function () { this.hidden = this.dataset.page !== name; });
    if (name === 'contacts' && $('#contactTabs .is-selected').attr('data-list') === 'tagged' && !taggedLoaded) {
      loadTaggedPlayers();
    }
  }

  function showContactList($tab) {
    $('#contactTabs .contact-tab').removeClass('is-selected');
    $tab.addClass('is-selected');
    var tagged = $tab.attr('data-list') === 'tagged';
    $('#recentPage').prop('hidden', tagged);
    $('#taggedPage').prop('hidden', !tagged);
    if (tagged && !taggedLoaded) loadTaggedPlayers();
  }

  // --- products and categories --------------------------------------------------------------------

  // One attempt after another until the list arrives, at most PRODUCTS_REPEATS more after the first;
  // an answer that the service refused is not asked again. Settles when the series has ended.
  function loadProductList() {
    var fields = [['uid', uid], ['token', token], ['version', '2'], ['format', 'json']];
    function attempt(left) {
      return postJson(PRODUCTS_PATH, fields, PRODUCTS_TIMEOUT_MS).then(function (answer) {
        if (answer.result !== true) {
          if (window.console) console.warn('actionCenter: the service refused the product list');
          return false;
        }
        var data = answer.data;
        if (!isObject(data) || !Array.isArray(data.productList)) throw new Error('the answer has no product list');
        takeProductList(data.productList, data.problemTypeList);
        return true;
      }).catch(function (e) {
        if (window.console) console.warn('actionCenter: product list not loaded: ' + (e && e.message));
        return left > 0 ? attempt(left - 1) : false;
      });
    }
    return attempt(PRODUCTS_REPEATS);
  }

  function takeProductList(list, types) {
    productList = list.filter(isObject).map(function (p) {
      return { id: textOf(p.id), productCode: textOf(p.productCode), productName: textOf(p.productName),
               icon: textOf(p.icon), grayIcon: textOf(p.grayIcon) };
    });
    problemTypes = {};
    if (isObject(types)) {
      Object.keys(types).forEach(function (id) {
        if (Array.isArray(types[id])) problemTypes[id] = types[id].filter(isObject);
      });
    }
    orderForms.forEach(function (form) { fillProducts(form, $(form.el).find('.order-product').val()); });
    redrawRecentPictures();
    callSlot('updateProductList', base64_encode(JSON.stringify(productList)));
  }

  // The list the main window hands every page once: the icons of the recent list follow it.
  function setProductList(b64) {
    var list = jsonFromBase64(b64);
    if (!Array.isArray(list)) {
      if (window.console) console.warn('actionCenter: setProductList ignored, not a list');
      return;
    }
    if (productList.length === 0) {
      productList = list.filter(isObject).map(function (p) {
        return { id: textOf(p.id), productCode: textOf(p.productCode), productName: textOf(p.productName),
                 icon: textOf(p.icon), grayIcon: textOf(p.grayIcon) };
      });
      orderForms.forEach(function (form) { fillProducts(form, $(form.el).find('.order-product').val()); });
    }
    redrawRecentPictures();
  }

  function option(value, text) {
    var el = document.createElement('option');
    el.value = value;
    el.textContent = text;
    return el;
  }

  // The product choice: every product of the list, the given one selected.
  function fillProducts(form, code) {
    var select = form.el.querySelector('.order-product');
    var chosen = textOf(code) || form.data.productCode;
    select.replaceChildren();
    productList.forEach(function (p) { select.appendChild(option(p.productCode, p.productName)); });
    // The player's own game stays a choice even when the list does not have it (yet), so that no
    // other game is filed in its place.
    if (form.data.productCode !== '' && !productOf(form.data.productCode)) {
      select.insertBefore(option(form.data.productCode, form.data.productName || form.data.productCode), select.firstChild);
    }
    select.value = chosen;
    if (select.selectedIndex < 0) select.selectedIndex = 0;
    fillMainCategories(form);
  }

  function fillMainCategories(form) {
    var select = form.el.querySelector('.order-main');
    var chosen = select.value;
    var product = productOf(form.el.querySelector('.order-product').value);
    var types = product ? problemTypes[product.id] || [] : [];
    select.replaceChildren(option('', CHOOSE_TEXT));
    types.forEach(function (t) { select.appendChild(option(textOf(t.id), textOf(t.name))); });
    select.value = chosen;
    if (select.selectedIndex < 0) select.selectedIndex = 0;
    if (select.value !== chosen) fillSubCategories(form);
  }

  // The sub-categories of the chosen main category, from the service; an answer for a main
  // category that is no longer chosen is dropped.
  function fillSubCategories(form) {
    var select = form.el.querySelector('.order-sub');
    var main = form.el.querySelector('.order-main').value;
    select.replaceChildren(option('', CHOOSE_TEXT));
    if (main === '') return undefined;
    var fields = [['uid', uid], ['token', token], ['caid', main], ['format', 'json']];
    return postJson(SUB_CATEGORIES_PATH, fields, SUB_CATEGORIES_TIMEOUT_MS).then(function (answer) {
      if (!Array.isArray(answer.data)) throw new Error('the answer has no categories');
      if (form.el.querySelector('.order-main').value !== main) return;
      answer.data.filter(isObject).forEach(function (t) { select.appendChild(option(textOf(t.id), textOf(t.name))); });
    }).catch(function (e) {
      if (window.console) console.warn('actionCenter: no sub-categories: ' + (e && e.message));
    });
  }

  // --- job-order forms ----------------------------------------------------------------------------

  function field(label, control) {
    var row = element('div', 'order-row');
    row.appendChild(element('label', 'order-label', label));
    row.appendChild(control);
    return row;
  }

  function input(className, value, placeholder) {
    var el = element('input', 'tv-field order-input ' + className);
    el.type = 'text';
    el.value = value;
    if (placeholder) el.placeholder = placeholder;
    return el;
  }

  function buildForm(form) {
    var data = form.data;
    var el = element('form', 'order-form');
    el.hidden = true;
    el.dataset.uid = form.uid;
    el.addEventListener('submit', function (e) { e.preventDefault(); });
    el.appendChild(field('游戏', element('select', 'tv-field order-input order-product')));
    el.appendChild(field('大类', element('select', 'tv-field order-input order-main')));
    var sub = element('select', 'tv-field order-input order-sub');
    sub.appendChild(option('', CHOOSE_TEXT));
    el.appendChild(field('子类', sub));
    el.appendChild(field('区服', input('order-server', data.userRoleServer || '无法获取区服')));
    el.appendChild(field('角色', input('order-role', data.userRoleName || '游客用户')));
    el.appendChild(field('渠道', input('order-channel', data.channelName)));
    el.appendChild(field('回访', input('order-contact', '', '电话/QQ/Email')));
    var device = input('order-device', data.deviceId + ' - ' + data.deviceName);
    device.readOnly = true;
    el.appendChild(field('设备', device));
    var follow = element('select', 'tv-field order-input order-follow');
    follow.appendChild(option('0', '作为工单，无需后续跟进处理'));
    follow.appendChild(option('1', '作为事件，需处理跟进并反馈'));
    el.appendChild(field('跟进', follow));
    el.appendChild(field('概要描述', element('textarea', 'tv-field order-input order-description')));
    el.appendChild(field('图片记录', element('div', 'order-pictures')));

    var bar = element('div', 'order-bar');
    var settings = element('a', 'order-settings', '点击此处去设置自动提交工单');
    settings.addEventListener('click', function () { callSlot('openConfigPanel'); });
    var save = element('button', 'tv-button tv-button-primary order-save', SAVE_TEXT);
    save.type = 'button';
    save.addEventListener('click', function () { saveOrder(form, false); });
    bar.appendChild(settings);
    bar.appendChild(save);
    var refused = element('div', 'order-refused tv-hint', NO_ORDERS_TEXT);
    refused.hidden = true;
    bar.appendChild(refused);
    el.appendChild(bar);

    el.querySelector('.order-product').addEventListener('change', function () { fillMainCategories(form); });
    el.querySelector('.order-main').addEventListener('change', function () { fillSubCategories(form); });
    el.querySelector('.order-description').addEventListener('input', function () {
      this.classList.remove('is-invalid');
    });
    form.el = el;
    return el;
  }

  // Without job orders in the company's plan the bar says so and nothing can be entered.
  function applyOrderRight(form) {
    var allowed = ordersAllowed();
    $(form.el).find('.order-input, .order-save').prop('disabled', !allowed);
    $(form.el).find('.order-settings, .order-save').prop('hidden', !allowed);
    $(form.el).find('.order-refused').prop('hidden', allowed);
  }

  function applyOrderRights() {
    orderForms.forEach(applyOrderRight);
  }

  // The values of a form, read now: a form removed right after keeps what it had.
  function orderFields(form) {
    var $f = $(form.el);
    var sub = $f.find('.order-sub').val();
    var main = $f.find('.order-main').val();
    var questionType = sub || main || textOf(form.data.questionType);
    return [
      ['uid', uid || form.data.serviceUid], ['token', token || form.data.token],
      ['productCode', $f.find('.order-product').val() || form.data.productCode],
      ['channelName', $f.find('.order-channel').val()], ['serverName', $f.find('.order-server').val()],
      ['gameRoleName', $f.find('.order-role').val()], ['questionType', questionType],
      ['concatType', $f.find('.order-contact').val()], ['questionDesc', $f.find('.order-description').val()],
      ['catPics', base64_encode(JSON.stringify(form.pictures))], ['format', 'json'], ['playerUid', form.uid],
      ['needDeal', $f.find('.order-follow').val() === '1' ? '1' : '0'],
    ];
  }

  // Files the job order of a form. An empty description is refused on the spot. Settles when the
  // answer has been handled.
  function saveOrder(form, automatic) {
    var $description = $(form.el).find('.order-description');
    if (automatic) $description.val(AUTO_DESCRIPTION);
    if (!ordersAllowed() || form.saving) return undefined;
    if (textOf($description.val()).trim() === '') {
      $description.addClass('is-invalid');
      return undefined;
    }
    $description.removeClass('is-invalid');
    var save = form.el.querySelector('.order-save');
    form.saving = true;
    save.disabled = true;
    save.textContent = SAVING_TEXT;
    return postJson(SAVE_ORDER_PATH, orderFields(form), SAVE_ORDER_TIMEOUT_MS).then(function (answer) {
      if (answer.result === true) {
        save.textContent = SAVED_TEXT;
        callSlot('submitOrderSuccess', form.uid);
      } else if (answer.result === false) {
        save.textContent = REFUSED_TEXT;
        var error = isObject(answer.error) ? textOf(answer.error.message) : '';
        callSlot('showMessageSlots', error || REFUSED_TEXT);
      } else {
        throw new Error('the answer says neither yes nor no');
      }
    }).catch(function (e) {
      if (window.console) console.warn('actionCenter: job order not filed: ' + (e && e.message));
      save.textContent = SAVE_TEXT;
    }).then(function () {
      form.saving = false;
      save.disabled = !ordersAllowed();
    });
  }

  // --- sessions -----------------------------------------------------------------------------------

  function createPlayer(string) {
    var raw = jsonFromBase64(string);
    if (!isObject(raw) || textOf(raw.uid) === '') {
      if (window.console) console.warn('actionCenter: createPlayer ignored, not a session');
      return;
    }
    var data = {};
    ['username', 'productCode', 'productId', 'channelCode', 'productName', 'channelName', 'questionType',
     'userRoleServer', 'userRoleName', 'uid', 'token', 'serviceUid', 'deviceId', 'deviceName'].forEach(function (k) {
      data[k] = textOf(raw[k]);
    });
    // The same player again (asked for from a list, or restored): the form keeps what the agent has
    // entered so far.
    if (orderForms.has(data.uid)) return;
    var form = { uid: data.uid, data: data, el: null, pictures: [], saving: false };
    orderForms.set(form.uid, form);
    document.getElementById('orderForms').appendChild(buildForm(form));
    fillProducts(form, data.productCode);
    applyOrderRight(form);
    if (!recentEntry(data.uid)) {
      addRecent({ uid: data.uid, nickName: data.userRoleName, productCode: data.productCode, avatarUrl: '',
                  time: shortNow() }, true);
    }
  }

  // Removes a player's form; with uploadOrder "1" its job order is filed first by the system.
  function removePlayer(playerUid, uploadOrder) {
    var form = orderForms.get(textOf(playerUid));
    if (!form) return undefined;
    var filed = textOf(uploadOrder) === '1' ? saveOrder(form, true) : undefined;
    form.el.remove();
    orderForms.delete(form.uid);
    showOrdersEmpty();
    return filed;
  }

  // A picture from the chat joins the pictures of a player's job order: Base64 JSON {uid, image},
  // image a picture tag, or with urlonly a picture address.
  function getUserImage(b64) {
    var data = jsonFromBase64(b64);
    if (!isObject(data)) return;
    var form = orderForms.get(textOf(data.uid));
    if (!form) return;
    var address = '';
    if (data.urlonly !== undefined) {
      address = textOf(data.image);
    } else {
      var doc = new DOMParser().parseFromString(textOf(data.image), 'text/html');
      var img = doc.querySelector('img');
      address = img ? textOf(img.getAttribute('truesrc') || img.getAttribute('src')) : '';
    }
    if (webPicture(address, '') === '') {
      if (window.console) console.warn('actionCenter: a picture that is not a web address was not added');
      return;
    }
    form.pictures.push(address);
    var item = element('span', 'order-picture');
    item.appendChild(pictureElement(address, iconPath('defaultChannelGray.png')));
    var close = element('span', 'order-picture-close', '×');
    close.addEventListener('click', function () {
      var at = form.pictures.indexOf(address);
      if (at >= 0) form.pictures.splice(at, 1);
      item.remove();
    });
    item.appendChild(close);
    form.el.querySelector('.order-pictures').appendChild(item);
  }

  // The follow-up contact of a player's form, as found in the chat.
  function setConcat(playerUid, info) {
    var form = orderForms.get(textOf(playerUid));
    if (form) $(form.el).find('.order-contact').val(textOf(info));
  }

  // --- recent and tagged players ------------------------------------------------------------------

  function recentEntry(contactUid) {
    var found = null;
    $('#recentList .contact-entry').each(function () {
      if (this.dataset.uid === contactUid) found = this;
    });
    return found;
  }

  function contactPicture(contact) {
    if (isColleagueUid(contact.uid)) {
      var avatar = iconPath('defaultAvatar.png');
      return pictureElement(webPicture(contact.avatarUrl, avatar), avatar);
    }
    return productPicture(contact.productCode, false);
  }

  function addRecent(contact, atTop) {
    var li = element('li', 'tv-list-item contact-entry');
    li.dataset.uid = contact.uid;
    li.dataset.productCode = contact.productCode;
    li.dataset.nickName = contact.nickName;
    li.dataset.username = contact.username || '';
    li.dataset.avatarUrl = contact.avatarUrl;
    var picture = element('span', 'contact-picture' + (isColleagueUid(contact.uid) ? ' tv-avatar' : ''));
    picture.appendChild(contactPicture(contact));
    li.appendChild(picture);
    var name = element('span', 'contact-name tv-ellipsis', contact.nickName);
    name.title = contact.nickName;
    li.appendChild(name);
    li.appendChild(element('span', 'contact-time tv-hint', contact.time));
    var list = document.getElementById('recentList');
    if (atTop) list.insertBefore(li, list.firstChild);
    else list.appendChild(li);
    $('#recentEmpty').prop('hidden', true);
  }

  function drawRecentList() {
    $('#recentList').empty();
    friendList.forEach(function (row) {
      var contactUid = textOf(row.uid);
      if (contactUid === '' || recentEntry(contactUid)) return;
      addRecent({ uid: contactUid, nickName: textOf(row.nickName), productCode: textOf(row.productCode),
                  username: textOf(row.username), avatarUrl: textOf(row.avatarUrl), time: shortTime(row.createTime) },
                false);
    });
    $('#recentEmpty').prop('hidden', $('#recentList').children().length > 0);
  }

  function redrawRecentPictures() {
    $('#recentList .contact-entry').each(function () {
      if (isColleagueUid(this.dataset.uid)) return;
      this.querySelector('.contact-picture').replaceChildren(productPicture(this.dataset.productCode, false));
    });
  }

  function drawTagged(list) {
    var $list = $('#taggedList').empty();
    taggedPlayers = new Map();
    list.forEach(function (row) {
      var playerUid = textOf(row.playerUid);
      if (playerUid === '') return;
      var note = textOf(row.noteName);
      taggedPlayers.set(playerUid, note);
      var li = element('li', 'tv-list-item contact-entry is-tagged');
      li.dataset.uid = playerUid;
      var fallback = iconPath('defaultChannel.png');
      var picture = element('span', 'contact-picture');
      picture.appendChild(pictureElement(webPicture(row.productIcon, fallback), fallback));
      li.appendChild(picture);
      var text = element('span', 'contact-main');
      text.appendChild(element('span', 'contact-product tv-hint tv-ellipsis', textOf(row.productName)));
      var line = element('span', 'contact-line');
      line.appendChild(element('span', 'contact-name tv-ellipsis', textOf(row.userRoleName)));
      line.appendChild(element('span', 'contact-note tv-hint tv-ellipsis', note === '' ? '' : '(' + note + ')'));
      text.appendChild(line);
      li.appendChild(text);
      li.appendChild(element('span', 'contact-time tv-hint', shortTime(row.time)));
      $list.append(li);
    });
    $('#taggedEmpty').prop('hidden', taggedPlayers.size > 0);
    callSlot('updateTagPlayerList', JSON.stringify(Array.from(taggedPlayers.keys())));
  }

  // The tagged players from the service; a list that cannot be loaded counts as empty.
  function loadTaggedPlayers() {
    taggedLoaded = true;
    if (uid === '' || token === '') {
      drawTagged([]);
      return undefined;
    }
    return postJson(TAGGED_PATH, [['uid', uid], ['token', token], ['format', 'json']], TAGGED_TIMEOUT_MS)
      .then(function (answer) {
        drawTagged(answer.result === true && Array.isArray(answer.data) ? answer.data.filter(isObject) : []);
      }, function (e) {
        if (window.console) console.warn('actionCenter: tagged players not loaded: ' + (e && e.message));
        drawTagged([]);
      });
  }

  // The service says the tags changed.
  function reloadTagPlayer() {
    return loadTaggedPlayers();
  }

  function changeNoteName(agentUid, agentToken, playerUid, note) {
    var key = textOf(playerUid);
    var text = textOf(note);
    if (taggedPlayers.has(key)) taggedPlayers.set(key, text);
    $('#taggedList .contact-entry').each(function () {
      if (this.dataset.uid === key) this.querySelector('.contact-note').textContent = text === '' ? '' : '(' + text + ')';
    });
  }

  function openContact(li) {
    var contactUid = li.dataset.uid;
    if (isColleagueUid(contactUid)) {
      var colleague = { uid: contactUid, username: textOf(li.dataset.username), nickName: textOf(li.dataset.nickName),
                        avatarUrl: textOf(li.dataset.avatarUrl) };
      callSlot('imCreateService', JSON.stringify(colleague));
    } else if (playerUidParts(contactUid)) {
      callSlot('localGetPlayer', contactUid);
    }
  }

  function openContactMenu(li, x, y) {
    var contactUid = li.dataset.uid;
    var colleague = isColleagueUid(contactUid);
    var tagged = taggedPlayers.has(contactUid);
    var note = taggedPlayers.get(contactUid) || '';
    pageMenu.open([
      { text: '查看资料', action: function () { callSlot('openPlayerDetail', ''); } },
      { text: '修改备注', action: function () { callSlot('changePlayerNote', contactUid + '|@|' + note); } },
      { text: tagged ? '解除标记' : '标记此用户', disabled: colleague,
        action: function () { callSlot('tagPlayer', contactUid, tagged ? '0' : '1'); } },
    ], x, y);
  }

  $(function () {
    $('#actionTabs').on('click', '.action-tab', function () { showTab($(this)); });
    $('#contactTabs').on('click', '.contact-tab', function () { showContactList($(this)); });
    $('#recentList, #taggedList')
      .on('dblclick', '.contact-entry', function () { openContact(this); })
      .on('contextmenu', '.contact-entry', function (e) { openContactMenu(this, e.clientX, e.clientY); });
  });

  return {
    selectPlayer: selectPlayer, selectPage: selectPage, setProductList: setProductList, loadProductList: loadProductList,
    applyOrderRights: applyOrderRights, createPlayer: createPlayer, removePlayer: removePlayer, getUserImage: getUserImage,
    setConcat: setConcat, drawRecentList: drawRecentList, reloadTagPlayer: reloadTagPlayer, changeNoteName: changeNoteName,
  };
})();

// Entry points of the main window.
function selectPlayer(playerUid, isService) {
  return centrePlayers.selectPlayer(playerUid, isService);
}

function selectPage(selector) {
  return centrePlayers.selectPage(selector);
}

function setProductList(b64) {
  return centrePlayers.setProductList(b64);
}

function createPlayer(string) {
  return centrePlayers.createPlayer(string);
}

function removePlayer(playerUid, uploadOrder) {
  return centrePlayers.removePlayer(playerUid, uploadOrder);
}

function getUserImage(b64) {
  return centrePlayers.getUserImage(b64);
}

function setConcat(playerUid, info) {
  return centrePlayers.setConcat(playerUid, info);
}

function reloadTagPlayer() {
  return centrePlayers.reloadTagPlayer();
}

function changeNoteName(agentUid, agentToken, playerUid, note) {
  return centrePlayers.changeNoteName(agentUid, agentToken, playerUid, note);
}
