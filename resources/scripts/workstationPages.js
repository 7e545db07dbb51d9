/*
 * Small helpers shared by the main window's pages (user list, chat, action centre). Loaded after
 * the shared page script and before the page's own script.
 */

// An element with a class and a text, both optional; the text goes in as text.
function element(tag, className, text) {
  var el = document.createElement(tag);
  if (className) el.className = className;
  if (text !== undefined) el.textContent = text;
  return el;
}

// A size handed over as decimal text, in whole pixels; null when it is empty, negative or not a
// number.
function pixels(text) {
  var trimmed = textOf(text).trim();
  var value = Number(trimmed);
  return trimmed !== '' && isFinite(value) && value >= 0 ? Math.floor(value) : null;
}

// Sizes `selector` to the width and height native code hands a page's resize(); returns the size,
// or null (and leaves the page as it is) when either is no size.
function sizePage(selector, width, height, pageName) {
  var w = pixels(width);
  var h = pixels(height);
  if (w === null || h === null) {
    if (window.console) console.warn(pageName + ': resize ignored, not a size: ' + textOf(width) + ' x ' + textOf(height));
    return null;
  }
  $(selector).css({ width: w + 'px', height: h + 'px' });
  return { width: w, height: h };
}

// The Base64 of a JSON text, parsed; undefined when it is not Base64 of JSON.
function jsonFromBase64(text) {
  var json = base64_decode(textOf(text));
  if (json === '') return undefined;
  return jsonFromText(json);
}

function jsonFromText(text) {
  try {
    return JSON.parse(textOf(text));
  } catch (e) {
    return undefined;
  }
}

// The pictures of the program's resources; a page may name their folder before this script (the
// page tests serve the resource tree elsewhere).
function iconPath(name) {
  return (typeof ICON_BASE === 'string' ? ICON_BASE : 'qrc:/Icon/Resources/icon/') + name;
}

// A picture address that came from outside is shown only when it is an http(s) address; any other
// scheme (javascript:, data:, file:) or a relative path gets the fallback.
function webPicture(address, fallback) {
  var text = textOf(address).trim();
  return /^https?:\/\/\S+$/i.test(text) ? text : fallback;
}

// An <img> built with DOM calls; when the picture cannot be loaded the fallback is shown instead,
// once.
function pictureElement(src, fallback, className) {
  var img = document.createElement('img');
  img.alt = '';
  if (className) img.className = className;
  img.addEventListener('error', function onError() {
    img.removeEventListener('error', onError);
    if (fallback && img.getAttribute('src') !== fallback) img.setAttribute('src', fallback);
  });
  // The address meant, kept when the fallback replaces it.
  img.dataset.address = src || fallback || '';
  img.setAttribute('src', src || fallback || '');
  return img;
}

// Splits a player uid "<productCode>___<channelCode>___<playerId>"; null for any other uid.
function playerUidParts(uid) {
  var parts = textOf(uid).split('___');
  return parts.length === 3 ? { productCode: parts[0], channelCode: parts[1], playerId: parts[2] } : null;
}

// Agent uids never contain "__"; every player uid does.
function isColleagueUid(uid) {
  return textOf(uid).indexOf('__') < 0;
}

// Posts a request to the service; resolves with the answer parsed as JSON, or rejects when the
// request failed, timed out or the answer is not JSON.
function postJson(path, fields, timeoutMs) {
  if (typeof service === 'undefined' || !service.post) {
    return Promise.reject(new Error('the page cannot reach the service'));
  }
  return service.post(path, fields, timeoutMs).then(function (text) {
    var answer = jsonFromText(text);
    if (!isObject(answer)) throw new Error('not a JSON answer');
    return answer;
  });
}

// The page's own context menu: items [{ text, action, disabled }] at the pointer. A click beside
// it, Escape, another menu or the page losing the focus closes it.
var pageMenu = (function () {
  var current = null;

  function close() {
    if (current) {
      current.remove();
      current = null;
    }
  }

  function open(items, x, y) {
    close();
    var menu = document.createElement('ul');
    menu.className = 'tv-menu';
    items.forEach(function (item) {
      var li = document.createElement('li');
      li.className = 'tv-menu-item' + (item.disabled ? ' is-disabled' : '');
      li.textContent = item.text;
      li.addEventListener('click', function (e) {
        e.stopPropagation();
        if (item.disabled) return;
        close();
        item.action();
      });
      menu.appendChild(li);
    });
    document.body.appendChild(menu);
    // Kept inside the page: a menu near the right or bottom edge opens to the other side.
    var width = menu.offsetWidth;
    var height = menu.offsetHeight;
    var left = Math.min(x, Math.max(0, document.documentElement.clientWidth - width));
    var top = y + height > document.documentElement.clientHeight ? Math.max(0, y - height) : y;
    menu.style.left = left + 'px';
    menu.style.top = top + 'px';
    current = menu;
    return menu;
  }

  document.addEventListener('mousedown', function (e) {
    if (current && !current.contains(e.target)) close();
  }, true);
  document.addEventListener('keydown', function (e) {
    if (e.key === 'Escape') close();
  }, true);
  window.addEventListener('blur', close);
  window.addEventListener('resize', close);
  return { open: open, close: close, items: function () { return current ? $(current).children() : $(); } };
})();
