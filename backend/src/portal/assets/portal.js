// Shared by the portal pages: identity from the address, same-origin requests to the portal API, and
// the workstation bridge when the page is shown inside the workstation.
(function () {
  'use strict';
  var params = new URLSearchParams(window.location.search);
  var portalBase = window.location.pathname.replace(/\/portal\/.*$/, '/portal/');

  function post(path, fields) {
    var body = new URLSearchParams({ format: 'json', uid: params.get('uid') || '', token: params.get('token') || '' });
    Object.keys(fields || {}).forEach(function (k) { body.set(k, fields[k]); });
    return fetch(portalBase + path, { method: 'POST', body: body }).then(function (r) { return r.json(); });
  }

  // The workstation publishes mainWindowObject; when only its channel transport is there, connect it.
  function bridge() {
    if (window.mainWindowObject) return window.mainWindowObject;
    if (window.qt && window.qt.webChannelTransport && typeof window.QWebChannel === 'function' && !bridge.pending) {
      bridge.pending = true;
      new window.QWebChannel(window.qt.webChannelTransport, function (channel) {
        window.mainWindowObject = channel.objects.mainWindowObject;
      });
    }
    return null;
  }

  function showWait(status) {
    var b = bridge();
    if (b && typeof b.showWaitStatus === 'function') b.showWaitStatus(status);
  }

  function el(tag, text, cls) {
    var e = document.createElement(tag);
    if (text !== undefined && text !== null) e.textContent = String(text);
    if (cls) e.className = cls;
    return e;
  }

  // cells: texts, which keep to one line and end in an ellipsis when long (the whole text in the
  // tool tip), or nodes, shown as they are (a time that must be read whole, buttons).
  function row(cells) {
    var tr = document.createElement('tr');
    cells.forEach(function (c) {
      var td = document.createElement('td');
      if (c instanceof Node) {
        td.appendChild(c);
      } else {
        var text = c === undefined || c === null ? '' : String(c);
        var cell = el('span', text, 'cell');
        cell.title = text;
        td.appendChild(cell);
      }
      tr.appendChild(td);
    });
    return tr;
  }

  // A work view loads on its own when opened in a browser, and again on the workstation's
  // beginLoadData(), after which it reports to the workstation that loading is over.
  function workView(load) {
    var run = function (report) {
      if (report) showWait('1');
      return load().catch(function (e) {
        var box = document.getElementById('message');
        if (box) box.textContent = '加载失败：' + (e && e.message ? e.message : '网络错误');
      }).then(function () { if (report) showWait('0'); });
    };
    window.beginLoadData = function () { return run(true); };
    document.addEventListener('DOMContentLoaded', function () {
      bridge();
      run(false);
    });
  }

  window.Portal = { params: params, post: post, bridge: bridge, showWait: showWait, el: el, row: row, workView: workView };
})();
