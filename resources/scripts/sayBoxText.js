/*
 * The chat page's text work: cleaning HTML that came from outside, the line breaks, the faces, the
 * three recognisers (phone, order number, e-mail), times and the picture tags of a message.
 * Nothing here touches the panes.
 */

var sayText = (function () {
  // Pictures may come from the web, inline data, our own resources and (own lines only) the local
  // file the agent sent; links from the web or mail. Anything else (javascript:, vbscript:, ...)
  // is dropped by the cleaner.
  var OUTSIDE_URIS = /^(?:(?:https?|mailto|tel|qrc):|[^a-z]|[a-z+.\-]+(?:[^a-z+.\-:]|$))/i;
  var OWN_URIS = /^(?:(?:https?|mailto|tel|qrc|file):|[^a-z]|[a-z+.\-]+(?:[^a-z+.\-:]|$))/i;
  var MARKUP = /<[a-z!\/?]/i;

  var FACE = /\[s:(\d{1,3})\]/g;
  var PHONE = /(\D|^)1(\d{2})(\d{4})(\d{4})/g;
  var ORDER = /(\D|^)(\d{3})201(\d)(\d{18})([0-3])/g;
  var EMAIL = /\b([A-Za-z0-9._%+-]+\s?@\s?(?:[A-Za-z0-9-]+\.)+[A-Za-z]{2,6})\b/g;
  var PICTURE_TAG = /<img[\s\S]*?\/?>/gi;

  function escapeHtml(text) {
    return textOf(text).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;')
      .replace(/"/g, '&quot;').replace(/'/g, '&#39;');
  }

  // HTML from outside without anything that runs: no script or frame elements, no event-handler
  // attributes, no script URLs. Without a cleaner nothing is shown rather than raw HTML.
  function clean(html, own) {
    if (!window.DOMPurify || !DOMPurify.sanitize) {
      if (window.console) console.warn('sayBox: the HTML cleaner is missing; a message is shown as text');
      return escapeHtml(html);
    }
    return DOMPurify.sanitize(textOf(html), {
      ADD_ATTR: ['truesrc'],
      FORBID_TAGS: ['style', 'iframe', 'frame', 'frameset', 'object', 'embed', 'base', 'link', 'meta'],
      ALLOWED_URI_REGEXP: own ? OWN_URIS : OUTSIDE_URIS,
    });
  }

  // A message of a player or colleague: plain text stays the text it is; markup is cleaned.
  function outside(message) {
    var text = textOf(message);
    return MARKUP.test(text) ? clean(text, false) : escapeHtml(text);
  }

  function lineBreaks(html) {
    return html.replace(/\r?\n/g, '<br>');
  }

  function faces(html) {
    return html.replace(FACE, function (all, n) {
      return '<img class="say-face" width="24" alt="" src="' + escapeHtml(iconPath('face/' + Number(n) + '.gif')) + '">';
    });
  }

  function link(type, value, shown) {
    return '<a class="say-link say-link-' + type + '" data-type="' + type + '" data-value="' + escapeHtml(value) +
           '"><i class="say-mark"></i>' + shown + '</a>';
  }

  // Applies `fn` to the text between tags, outside links, so that recognisers never rewrite an
  // attribute or a link of the message.
  function inText(html, fn) {
    var parts = html.split(/(<[^>]*>)/);
    var inLink = 0;
    for (var i = 0; i < parts.length; i++) {
      var part = parts[i];
      if (part.charAt(0) === '<') {
        if (/^<a[\s>]/i.test(part)) inLink++;
        else if (/^<\/a\s*>/i.test(part) && inLink > 0) inLink--;
        continue;
      }
      if (!inLink && part !== '') parts[i] = fn(part);
    }
    return parts.join('');
  }

  function recognise(html) {
    html = inText(html, function (t) {
      return t.replace(PHONE, function (all, before, a, b, c) {
        var number = '1' + a + b + c;
        return before + link(1, number, number);
      });
    });
    html = inText(html, function (t) {
      return t.replace(ORDER, function (all, before, a, b, c, d) {
        var number = a + '201' + b + c + d;
        return before + link(2, number, number);
      });
    });
    return inText(html, function (t) {
      return t.replace(EMAIL, function (all, mail) {
        return link(3, mail.replace(/&amp;/g, '&'), mail);
      });
    });
  }

  // The processing of a line's (already clean) HTML. kind: 'player', 'own', 'colleague', 'group'.
  // Returns { html, changed } — changed when faces or recognisers touched it (own lines then use
  // the plain white style).
  function process(html, kind) {
    var out = textOf(html);
    if (kind === 'own' || kind === 'group') out = lineBreaks(out);
    var hadPicture = /<img/i.test(out);
    var afterBreaks = out;
    out = faces(out);
    if (!hadPicture && (kind === 'player' || kind === 'own' || kind === 'colleague')) out = recognise(out);
    return { html: out, changed: out !== afterBreaks };
  }

  // A notice says "玩家" where the service wrote the first polite "您".
  function notice(html) {
    return textOf(html).replace('您', '玩家');
  }

  function pictureTags(html) {
    return textOf(html).match(PICTURE_TAG) || [];
  }

  // The picture tags an own line shows carry the local file; their inline data is dropped.
  function dropInlineData(html) {
    return textOf(html).replace(PICTURE_TAG, function (tag) {
      return tag.replace(/(\btruesrc\s*=\s*)("[^"]*"|'[^']*'|[^\s>]+)/i, '$1""');
    });
  }

  // "HH:MM" and, for the tool tip, "Y-M-D HH:MM:SS"; both empty for an empty time.
  function times(seconds) {
    return { short: getLocalTime(seconds), long: getLocalTime(seconds, true) };
  }

  function isPlayerUid(uid) {
    return playerUidParts(uid) !== null;
  }

  return {
    escapeHtml: escapeHtml, clean: clean, outside: outside, process: process, notice: notice,
    pictureTags: pictureTags, dropInlineData: dropInlineData, times: times, isPlayerUid: isPlayerUid,
    recognise: recognise,
  };
})();
