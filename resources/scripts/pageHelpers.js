/*
 * TarvoDesk page helpers. The build appends this file to jQuery and the channel script
 * (pageChannel.js), so every page that includes qrc:/Js/Resources/scripts/jquery.js has all three.
 * The small value helpers (textOf, fieldText, isObject, callSlot) live here once for every page.
 * Pages read native arguments with these helpers, so their rules must match the native side
 * exactly (Base64 of UTF-8, MD5 over UTF-8).
 */
(function (global) {
  'use strict';

  var ALPHABET = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/';
  var QUESTION_MARK = 0x3f;

  // UTF-8 bytes of a text. A lone surrogate half has no UTF-8 form; it becomes "?" so that
  // encoding never fails and the native decoder still gets valid UTF-8.
  function utf8Bytes(text) {
    var bytes = [];
    for (var i = 0; i < text.length; i++) {
      var c = text.charCodeAt(i);
      if (c >= 0xd800 && c <= 0xdbff) {
        var next = i + 1 < text.length ? text.charCodeAt(i + 1) : 0;
        if (next >= 0xdc00 && next <= 0xdfff) {
          c = 0x10000 + ((c - 0xd800) << 10) + (next - 0xdc00);
          i++;
        } else {
          c = QUESTION_MARK;
        }
      } else if (c >= 0xdc00 && c <= 0xdfff) {
        c = QUESTION_MARK;
      }
      if (c < 0x80) {
        bytes.push(c);
      } else if (c < 0x800) {
        bytes.push(0xc0 | (c >> 6), 0x80 | (c & 0x3f));
      } else if (c < 0x10000) {
        bytes.push(0xe0 | (c >> 12), 0x80 | ((c >> 6) & 0x3f), 0x80 | (c & 0x3f));
      } else {
        bytes.push(0xf0 | (c >> 18), 0x80 | ((c >> 12) & 0x3f), 0x80 | ((c >> 6) & 0x3f), 0x80 | (c & 0x3f));
      }
    }
    return bytes;
  }

  function isContinuation(b) {
    return b !== undefined && (b & 0xc0) === 0x80;
  }

  // Reads bytes as UTF-8. Five- and six-byte sequences (allowed by the old definition, never
  // by today's) read as "?"; bytes that form no character at all read as U+FFFD instead of
  // silently turning into other characters.
  function utf8Text(bytes) {
    var out = '';
    var i = 0;
    while (i < bytes.length) {
      var b = bytes[i];
      var length = b < 0x80 ? 1 : b >= 0xfc && b <= 0xfd ? 6 : b >= 0xf8 ? 5
                 : b >= 0xf0 ? 4 : b >= 0xe0 ? 3 : b >= 0xc0 ? 2 : 0;
      if (b >= 0xfe) length = 0;
      if (length === 1) {
        out += String.fromCharCode(b);
        i += 1;
        continue;
      }
      var complete = length > 0 && i + length <= bytes.length;
      for (var k = 1; complete && k < length; k++) {
        if (!isContinuation(bytes[i + k])) complete = false;
      }
      if (!complete) {
        out += '\ufffd';
        i += 1;
        continue;
      }
      if (length >= 5) {
        out += '?';
        i += length;
        continue;
      }
      var code = b & (0x7f >> length);
      for (var j = 1; j < length; j++) code = (code << 6) | (bytes[i + j] & 0x3f);
      var smallest = length === 2 ? 0x80 : length === 3 ? 0x800 : 0x10000;
      if (code < smallest || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) {
        out += '\ufffd';
      } else if (code >= 0x10000) {
        code -= 0x10000;
        out += String.fromCharCode(0xd800 + (code >> 10), 0xdc00 + (code & 0x3ff));
      } else {
        out += String.fromCharCode(code);
      }
      i += length;
    }
    return out;
  }

  // In slices: a single apply() over a long argument would exceed the engine's argument limit.
  function asciiText(bytes) {
    var out = '';
    for (var i = 0; i < bytes.length; i += 8192) {
      out += String.fromCharCode.apply(null, bytes.slice(i, i + 8192));
    }
    return out;
  }

  // The text of a value handed to the page; nothing (undefined, null) is the empty text.
  function textOf(value) {
    return value === undefined || value === null ? '' : String(value);
  }

  // A member of an outside object meant to be shown: texts and numbers; anything else (an object,
  // a list, true or false, nothing) shows as missing rather than as "[object Object]" or "true".
  function fieldText(value) {
    return typeof value === 'string' || typeof value === 'number' ? String(value) : '';
  }

  function isObject(value) {
    return value !== null && typeof value === 'object' && !Array.isArray(value);
  }

  // Slots take texts: an object or a list goes as its JSON text.
  function slotArgument(value) {
    return value !== null && typeof value === 'object' ? JSON.stringify(value) : textOf(value);
  }

  // Calls a slot of the page's window with text arguments; before the channel is open there is no
  // window to tell, and the call is dropped (false).
  function callSlot(name) {
    var target = global.mainWindowObject;
    if (!target || typeof target[name] !== 'function') return false;
    var args = [];
    for (var i = 1; i < arguments.length; i++) args.push(slotArgument(arguments[i]));
    target[name].apply(target, args);
    return true;
  }

  global.textOf = textOf;
  global.fieldText = fieldText;
  global.isObject = isObject;
  global.callSlot = callSlot;

  global.base64_encode = function (text) {
    var bytes = utf8Bytes(textOf(text));
    var out = '';
    for (var i = 0; i < bytes.length; i += 3) {
      var b0 = bytes[i];
      var b1 = i + 1 < bytes.length ? bytes[i + 1] : 0;
      var b2 = i + 2 < bytes.length ? bytes[i + 2] : 0;
      out += ALPHABET.charAt(b0 >> 2) + ALPHABET.charAt(((b0 & 3) << 4) | (b1 >> 4));
      out += i + 1 < bytes.length ? ALPHABET.charAt(((b1 & 15) << 2) | (b2 >> 6)) : '=';
      out += i + 2 < bytes.length ? ALPHABET.charAt(b2 & 63) : '=';
    }
    return out;
  };

  // Strict on purpose: unlike the native decoder, blanks and line breaks are not skipped, so a
  // damaged argument shows up as an empty text rather than as a shifted one.
  global.base64_decode = function (text) {
    text = textOf(text);
    if (text.length % 4 !== 0 || /[^A-Za-z0-9+\/=]/.test(text)) return '';
    var bytes = [];
    for (var i = 0; i < text.length; i += 4) {
      var group = [];
      for (var k = 0; k < 4; k++) {
        var ch = text.charAt(i + k);
        if (ch === '=') break;
        group.push(ALPHABET.indexOf(ch));
      }
      if (group.length >= 2) bytes.push(((group[0] << 2) | (group[1] >> 4)) & 0xff);
      if (group.length >= 3) bytes.push(((group[1] << 4) | (group[2] >> 2)) & 0xff);
      if (group.length === 4) bytes.push(((group[2] << 6) | group[3]) & 0xff);
      if (group.length < 4) break;
    }
    var ascii = true;
    for (var j = 0; j < bytes.length && ascii; j++) ascii = bytes[j] < 0x80;
    return ascii ? asciiText(bytes) : utf8Text(bytes);
  };

  function twoDigits(n) {
    return n < 10 ? '0' + n : String(n);
  }

  global.getLocalTime = function (nS, isLong) {
    if (nS === '' || nS === undefined || nS === null) return '';
    var d = new Date(Number(nS) * 1000);
    // Not a number, or a time no date can hold: nothing to show rather than "NaN-NaN-NaN".
    if (isNaN(d.getTime())) return '';
    var clock = twoDigits(d.getHours()) + ':' + twoDigits(d.getMinutes());
    if (!isLong) return clock;
    return d.getFullYear() + '-' + (d.getMonth() + 1) + '-' + d.getDate() + ' ' + clock + ':' +
           twoDigits(d.getSeconds());
  };

  // MD5 (RFC 1321). Message keys are computed natively too, so the bytes hashed must be the
  // same on both sides: UTF-8, with CR LF folded to LF.
  var md5Shifts = [7, 12, 17, 22, 5, 9, 14, 20, 4, 11, 16, 23, 6, 10, 15, 21];
  var md5Table = [];
  for (var t = 0; t < 64; t++) md5Table.push((Math.abs(Math.sin(t + 1)) * 4294967296) >>> 0);

  function md5Hex(bytes) {
    var bitLength = bytes.length * 8;
    var padded = bytes.slice();
    padded.push(0x80);
    while (padded.length % 64 !== 56) padded.push(0);
    for (var s = 0; s < 8; s++) padded.push(s < 4 ? (bitLength >>> (8 * s)) & 0xff
                                               : Math.floor(bitLength / 4294967296) >>> (8 * (s - 4)) & 0xff);
    var a0 = 0x67452301, b0 = 0xefcdab89, c0 = 0x98badcfe, d0 = 0x10325476;
    var m = new Array(16);
    for (var off = 0; off < padded.length; off += 64) {
      for (var w = 0; w < 16; w++) {
        var p = off + w * 4;
        m[w] = (padded[p] | (padded[p + 1] << 8) | (padded[p + 2] << 16) | (padded[p + 3] << 24)) >>> 0;
      }
      var a = a0, b = b0, c = c0, d = d0;
      for (var i = 0; i < 64; i++) {
        var f, g;
        if (i < 16) { f = (b & c) | (~b & d); g = i; }
        else if (i < 32) { f = (d & b) | (~d & c); g = (5 * i + 1) % 16; }
        else if (i < 48) { f = b ^ c ^ d; g = (3 * i + 5) % 16; }
        else { f = c ^ (b | ~d); g = (7 * i) % 16; }
        var sum = (a + f + md5Table[i] + m[g]) >>> 0;
        var shift = md5Shifts[(i >> 4) * 4 + (i % 4)];
        a = d; d = c; c = b;
        b = (b + ((sum << shift) | (sum >>> (32 - shift)))) >>> 0;
      }
      a0 = (a0 + a) >>> 0; b0 = (b0 + b) >>> 0; c0 = (c0 + c) >>> 0; d0 = (d0 + d) >>> 0;
    }
    var hex = '';
    [a0, b0, c0, d0].forEach(function (word) {
      for (var k = 0; k < 4; k++) hex += ((word >>> (8 * k)) & 0xff).toString(16).padStart(2, '0');
    });
    return hex;
  }

  global.getMD5 = function (text) {
    return md5Hex(utf8Bytes(textOf(text).replace(/\r\n/g, '\n')));
  };

  // A page is part of a desktop window, not a browser tab.
  global.stopAll = false;
  global.addEventListener('contextmenu', function (e) { e.preventDefault(); }, true);
  global.addEventListener('dragstart', function (e) { e.preventDefault(); }, true);
  global.confirm = function () {};
  global.open = function () {};

  var EDITABLE_INPUT_TYPES = { text: true, textarea: true, password: true, file: true };

  function backspaceEdits(el) {
    if (!el || !el.tagName) return false;
    var tag = el.tagName.toUpperCase();
    var editable = tag === 'TEXTAREA' ||
                   (tag === 'INPUT' && EDITABLE_INPUT_TYPES[(el.getAttribute('type') || 'text').toLowerCase()]);
    return !!editable && !el.readOnly && !el.disabled;
  }

  function onBackspace(e) {
    if (e.keyCode !== 8) return;
    if (global.stopAll || !backspaceEdits(e.target)) e.preventDefault();
  }

  if (global.jQuery) {
    global.jQuery(function () { global.jQuery(global.document.body).on('keydown', onBackspace); });
  }

  // Native posts on behalf of the page: pages are loaded from the program's resources, where the
  // engine's cross-origin rules would block direct requests to the back end.
  var pageHost = null;
  var pendingPosts = {};
  var nextPostId = 1 + Math.floor(Math.random() * 1000000000);

  function postFinished(requestId, ok, text) {
    var pending = pendingPosts[requestId];
    if (!pending) return;
    delete pendingPosts[requestId];
    if (ok) pending.resolve(text);
    else pending.reject(new Error(text));
  }

  function fieldPairs(fields) {
    var pairs = [];
    if (Array.isArray(fields)) {
      fields.forEach(function (pair) { pairs.push([textOf(pair[0]), textOf(pair[1])]); });
    } else if (fields) {
      Object.keys(fields).forEach(function (key) { pairs.push([key, textOf(fields[key])]); });
    }
    return pairs;
  }

  // The translation service is asked natively too: the workstation adds its credentials and signs
  // the request, so the page never holds the secret. The page gives up after the same time as the
  // host, in case no answer comes at all; whichever comes first settles the request.
  var TRANSLATE_TIMEOUT_MS = 10000;

  global.service = {
    post: function (path, fields, timeoutMs) {
      return new Promise(function (resolve, reject) {
        if (!pageHost) {
          reject(new Error('service.post: the page is not connected to the workstation'));
          return;
        }
        var requestId = nextPostId++;
        pendingPosts[requestId] = { resolve: resolve, reject: reject };
        pageHost.post(requestId, textOf(path), JSON.stringify(fieldPairs(fields)),
                      Math.max(0, Math.floor(Number(timeoutMs) || 0)));
      });
    },

    // Resolves with the translation service's answer as it came (text), rejects when the request
    // failed or nothing came in time.
    translate: function (q, to) {
      return new Promise(function (resolve, reject) {
        if (!pageHost || typeof pageHost.translate !== 'function') {
          reject(new Error('service.translate: the page is not connected to the workstation'));
          return;
        }
        var requestId = nextPostId++;
        var timer = setTimeout(function () {
          if (!pendingPosts[requestId]) return;
          delete pendingPosts[requestId];
          reject(new Error('service.translate: no answer in time'));
        }, TRANSLATE_TIMEOUT_MS);
        pendingPosts[requestId] = {
          resolve: function (text) { clearTimeout(timer); resolve(text); },
          reject: function (error) { clearTimeout(timer); reject(error); }
        };
        pageHost.translate(requestId, textOf(q), textOf(to), TRANSLATE_TIMEOUT_MS);
      });
    }
  };

  // The channel itself is opened by the channel script before these helpers (pageChannel.js);
  // answers are listened for before the host is told the page is ready.
  if (global.__tarvoChannel) {
    global.__tarvoChannel.whenOpen(function (channel, host) {
      pageHost = host;
      if (host) host.postFinished.connect(postFinished);
    });
  }
})(window);
