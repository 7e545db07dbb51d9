/*
 * The online broadcast: products on the left (a click selects or clears one), the text on the
 * right. The broadcast leaves through the window once at least one product is chosen and the text
 * is not empty. Product names are inserted as text.
 */
(function (global) {
  'use strict';

  var doc = global.document;
  var uid = '';
  var token = '';
  var selected = new Set();
  var order = [];

  function byId(id) {
    return doc.getElementById(id);
  }

  function showButton() {
    byId('sendButton').disabled = selected.size === 0;
  }

  function toggle(row, id) {
    if (selected.has(id)) selected.delete(id);
    else selected.add(id);
    row.classList.toggle('is-selected', selected.has(id));
    row.setAttribute('aria-checked', String(selected.has(id)));
    showButton();
  }

  global.setProductList = function (suid, stoken, string) {
    uid = fieldText(suid);
    token = fieldText(stoken);
    var list;
    try {
      list = JSON.parse(global.base64_decode(fieldText(string)));
    } catch (e) {
      list = null;
    }
    selected = new Set();
    order = [];
    var box = byId('productList');
    box.textContent = '';
    var fragment = doc.createDocumentFragment();
    (Array.isArray(list) ? list : []).forEach(function (p) {
      var id = p && typeof p === 'object' ? fieldText(p.id) : '';
      if (!id || order.indexOf(id) >= 0) return;
      order.push(id);
      var row = doc.createElement('li');
      row.className = 'sb-product';
      row.setAttribute('role', 'checkbox');
      row.setAttribute('aria-checked', 'false');
      var mark = doc.createElement('span');
      mark.className = 'sb-check';
      var name = doc.createElement('span');
      name.className = 'sb-name';
      name.textContent = fieldText(p.productName);
      row.appendChild(mark);
      row.appendChild(name);
      row.addEventListener('click', function () { toggle(row, id); });
      fragment.appendChild(row);
    });
    box.appendChild(fragment);
    byId('productEmpty').hidden = order.length > 0;
    showButton();
  };

  function send() {
    if (selected.size === 0) return;
    var input = byId('broadcastText');
    var content = input.value;
    if (content.trim() === '') {
      input.classList.add('is-error');
      return;
    }
    var ids = order.filter(function (id) { return selected.has(id); });
    var bridge = global.mainWindowObject;
    if (!bridge || typeof bridge.sendServiceBroadcast !== 'function') return;
    bridge.sendServiceBroadcast(JSON.stringify({ productList: ids.join(','), content: content, uid: uid,
                                                 token: token }));
    input.value = '';
  }

  function wire() {
    byId('sendButton').addEventListener('click', send);
    byId('broadcastText').addEventListener('input', function () {
      byId('broadcastText').classList.remove('is-error');
    });
    showButton();
  }

  if (doc.readyState === 'loading') doc.addEventListener('DOMContentLoaded', wire);
  else wire();
})(window);
