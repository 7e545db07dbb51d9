/*
 * The chat page's text work: what each kind of line carries and how it becomes nodes, the line
 * breaks, the faces, the three recognisers (phone, order number, e-mail), times and the pictures
 * of a message. Nothing here touches the panes.
 *
 * Every kind of line arrives as HTML, and is shown as the nodes of that HTML after cleaning:
 *
 *   kind       written by                          what a person typed   shown with
 *   player     the service, for the player          escaped by the service faces, recognisers
 *   own        this workstation (or, in the         escaped by the sender line breaks, faces,
 *              history, the service's copy)                               recognisers
 *   colleague  a colleague's workstation            escaped by the sender faces, recognisers
 *   group      a colleague's workstation            escaped by the sender line breaks, faces
 *   notice     the service                          -                     the first "您" as "玩家"
 *   form       the service or the company           -                     the service's pictures ours
 *   history    each stored line by its kind above
 *
 * So "a < b & c" or "<b>x</b>" typed by anyone arrives as "&lt;b&gt;x&lt;/b&gt;" and is shown as
 * typed; only the product's own markup (faces, pictures, font, line breaks) is markup. Older lines
 * stored as plain text read the same: plain text parses as the text it is. Faces, breaks and
 * recognised numbers are made from the text nodes of the cleaned nodes, never by editing HTML.
 */

var sayText = (function () {
  var FACE = /\[s:(\d{1,3})\]/g;
  // An eleven-digit mobile number starting with 1, not part of a longer run of digits.
  var PHONE = /(?<!\d)1\d{10}(?!\d)/g;
  // Three digits, "201", one digit, eighteen digits and a digit from 0 to 3.
  var ORDER = /(?<!\d)\d{3}201\d{19}[0-3](?!\d)/g;
  var EMAIL = /\b[A-Za-z0-9._%+-]+\s?@\s?(?:[A-Za-z0-9-]+\.)+[A-Za-z]{2,6}\b/g;
  var IN_LINK = 'a';
  var PICTURE_ATTRIBUTES = ['truesrc'];

  var LINK_TYPE = { phone: '1', order: '2', mail: '3' };

  // The cleaned nodes of a line's HTML; own: written by this agent (its local pictures are kept).
  function nodes(html, own, inert) {
    return richText.fragment(html, { own: Boolean(own), attributes: PICTURE_ATTRIBUTES, inert: Boolean(inert),
                                     purifier: own ? ownCleaner() : undefined });
  }

  var INLINE_PICTURE = /^data:image\/(png|jpe?g|gif|bmp|webp);base64,[A-Za-z0-9+\/=\s]+$/i;

  // Lines this agent sends keep the inline data of their pictures (and nothing else inline) until
  // dropInlineData has used it.
  var ownPurifier = null;
  function ownCleaner() {
    if (ownPurifier || typeof DOMPurify !== 'function') return ownPurifier;
    ownPurifier = DOMPurify(window);
    ownPurifier.addHook('uponSanitizeAttribute', function (node, data) {
      if (data.attrName !== 'truesrc' || !INLINE_PICTURE.test(textOf(data.attrValue).trim())) return;
      data.keepAttr = true;
      data.forceKeepAttr = true;
    });
    return ownPurifier;
  }

  function faces(root) {
    return richText.replaceInText(root, FACE, function (match) {
      var img = document.createElement('img');
      img.className = 'say-face';
      img.setAttribute('width', '24');
      img.setAttribute('alt', '');
      img.setAttribute('src', iconPath('face/' + Number(match[1]) + '.gif'));
      return img;
    });
  }

  function link(type, value) {
    var a = document.createElement('a');
    a.className = 'say-link say-link-' + type;
    a.dataset.type = type;
    a.dataset.value = value;
    var mark = document.createElement('i');
    mark.className = 'say-mark';
    a.appendChild(mark);
    a.appendChild(document.createTextNode(value));
    return a;
  }

  // Order numbers first: the first eleven digits of an order number are no phone number. Text
  // already inside a link (the message's own, or one made here) is left alone.
  function recognise(root) {
    var count = richText.replaceInText(root, ORDER, function (m) { return link(LINK_TYPE.order, m[0]); }, IN_LINK);
    count += richText.replaceInText(root, PHONE, function (m) { return link(LINK_TYPE.phone, m[0]); }, IN_LINK);
    count += richText.replaceInText(root, EMAIL, function (m) { return link(LINK_TYPE.mail, m[0]); }, IN_LINK);
    return count;
  }

  // The pictures of an own line sent from here: the picture's local file cannot be loaded by this
  // page (the engine refuses file addresses to it), so a picture whose source is a local file shows
  // the picture's inline data instead; the deferred address is never followed.
  function dropInlineData(root) {
    root.querySelectorAll('img[truesrc]').forEach(function (img) {
      var data = textOf(img.getAttribute('truesrc')).trim();
      if (/^file:/i.test(textOf(img.getAttribute('src')).trim()) && INLINE_PICTURE.test(data)) img.setAttribute('src', data);
      img.setAttribute('truesrc', '');
    });
  }

  // The content of a chat line as nodes. kind: 'player', 'own', 'colleague', 'group'; options:
  // { sentHere: an own line this agent has just sent }. Returns { node, changed } — changed when
  // faces or recognisers touched it (own lines then use the plain white style).
  function line(html, kind, options) {
    options = options || {};
    var root = nodes(html, kind === 'own' && options.sentHere);
    if (options.sentHere) dropInlineData(root);
    if (kind === 'own' || kind === 'group') richText.lineBreaks(root);
    var hadPicture = root.querySelector('img') !== null;
    var changed = faces(root);
    if (!hadPicture && (kind === 'player' || kind === 'own' || kind === 'colleague')) changed += recognise(root);
    return { node: root, changed: changed > 0 };
  }

  // A notice says "玩家" where the service wrote the first polite "您".
  function notice(html) {
    var root = nodes(html, false);
    richText.replaceFirstInText(root, '您', '玩家');
    return root;
  }

  var SAVE_FORM = /^(?:https?:\/\/[^"'\s>]*?)?\/static\/im_image\/saveForm\.png$/;
  var IMAGE_LOADING = /^(?:https?:\/\/[^"'\s>]*?)?\/static\/im_image\/imageLoading\.jpg$/;

  // Form HTML, with the service's save button and loading pictures taken from our resources.
  function form(html) {
    var root = nodes(html, false);
    var saveReplaced = false;
    root.querySelectorAll('[src]').forEach(function (el) {
      var src = el.getAttribute('src');
      if (!saveReplaced && SAVE_FORM.test(src)) {
        el.setAttribute('src', iconPath('saveForm.png'));
        saveReplaced = true;
      } else if (IMAGE_LOADING.test(src)) {
        el.setAttribute('src', iconPath('imageLoading.jpg'));
      }
    });
    return root;
  }

  // The pictures of a received message, cleaned, each a picture element of its own (not shown).
  function pictures(html) {
    return Array.prototype.slice.call(nodes(html, false, true).querySelectorAll('img'));
  }

  // "HH:MM" and, for the tool tip, "Y-M-D HH:MM:SS"; both empty for an empty time.
  function times(seconds) {
    return { short: getLocalTime(seconds), long: getLocalTime(seconds, true) };
  }

  function isPlayerUid(uid) {
    return playerUidParts(uid) !== null;
  }

  return {
    line: line, notice: notice, form: form, pictures: pictures, times: times, isPlayerUid: isPlayerUid,
  };
})();
