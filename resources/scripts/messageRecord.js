/*
 * The blocks of the message box's record: one stored line each, its heading drawn as text, its
 * HTML cleaned before it is inserted, the searched keyword marked inside the text only.
 */
var messageRecord = (function () {
  'use strict';

  var PICTURE_ADDRESS = /^(https?:\/\/|data:image\/)/i;
  var PICTURE_ATTRIBUTES = { src: true, truesrc: true };
  var KEPT_CLASS = 'openImage';

  // Stored lines are HTML written by players and agents: no script, no handlers, pictures only
  // from web or inline image addresses, and of the classes only the one that opens the viewer.
  function keepAttribute(node, data) {
    var name = data.attrName;
    if (PICTURE_ATTRIBUTES[name]) {
      data.keepAttr = PICTURE_ADDRESS.test(String(data.attrValue).trim());
      if (!data.keepAttr) return;
      data.forceKeepAttr = name === 'truesrc';
    } else if (name === 'class') {
      var classes = String(data.attrValue).split(/\s+/).filter(function (c) { return c === KEPT_CLASS; });
      data.attrValue = classes.join(' ');
      data.keepAttr = classes.length > 0;
    }
  }

  var purifier = null;
  function cleaner() {
    if (purifier) return purifier;
    purifier = DOMPurify(window);
    purifier.addHook('uponSanitizeAttribute', keepAttribute);
    return purifier;
  }

  function cleanFragment(html) {
    return richText.fragment(html, {
      purifier: cleaner(),
      attributes: ['truesrc'],
      forbid: ['form', 'input', 'button', 'textarea', 'select'],
    });
  }

  // A picture with a deferred address takes it once its first picture has loaded.
  function deferPictures(root) {
    Array.prototype.forEach.call(root.querySelectorAll('img[truesrc]'), function (img) {
      img.addEventListener('load', function takeTrueAddress() {
        img.removeEventListener('load', takeTrueAddress);
        var current = img.getAttribute('src') || '';
        var wanted = img.getAttribute('truesrc') || '';
        if (current.indexOf('file:') === -1 && PICTURE_ADDRESS.test(wanted)) img.setAttribute('src', wanted);
      });
    });
  }

  // entry: an element of data.list; contact: { uid, name }; options: { keywordSent, keyword, rows }.
  function recordBlock(entry, contact, options) {
    var sendUid = textOf(entry.sendUid);
    var nick = textOf(entry.sendNickName);
    var fromContact = sendUid === contact.uid;
    var name = fromContact ? contact.name : (sendUid === nick ? '系统' : nick);
    var block = $('<div class="entry"></div>').attr('data-id', textOf(entry.id));
    var head = $('<div class="entry-head"></div>').addClass(fromContact ? 'from-contact' : 'from-service');
    if (Number(entry.backTime) > 0) head.append($('<span class="recalled"></span>').text('(已撤回)'));
    head.append($('<span class="sender"></span>').text(name + ' ' + textOf(entry.time)));
    if (options.keywordSent) {
      head.append($('<a class="around"></a>').text('查看前后消息')
        .attr('data-id', textOf(entry.id)).attr('data-rows', textOf(options.rows)));
    }
    var body = $('<div class="entry-body"></div>');
    body[0].appendChild(cleanFragment(entry.message));
    deferPictures(body[0]);
    richText.highlight(body[0], options.keyword);
    return block.append(head, body);
  }

  return { recordBlock: recordBlock, cleanFragment: cleanFragment };
})();
