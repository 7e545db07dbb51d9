/*
 * HTML from outside, shown as nodes. The build appends this file to the shared page script after
 * the page helpers, so every page has window.richText.
 *
 * Outside HTML is parsed and cleaned once, into nodes (DOMPurify returning a fragment), and stays
 * nodes from then on: faces, line breaks, recognised numbers and highlights are made by walking
 * the text nodes and building new nodes. Cleaned HTML is never edited as a string and never
 * handed to innerHTML again: engines serialise attribute values differently (older ones leave
 * "<" and ">" unescaped in them), so a string edit of cleaned HTML can reopen markup.
 */
var richText = (function () {
  'use strict';

  // Never shown from outside, whatever a page allows: what runs, what loads other documents, and
  // what changes how the page itself is read.
  var ALWAYS_FORBIDDEN = ['script', 'style', 'iframe', 'frame', 'frameset', 'object', 'embed', 'base', 'link',
                          'meta', 'template', 'noscript', 'portal'];

  // Addresses outside HTML may carry: web, mail and telephone links, pictures from the web, inline
  // data and our own resources, and relative ones. Script addresses (javascript:, vbscript:, ...)
  // are dropped.
  var OUTSIDE_URIS = /^(?:(?:https?|mailto|tel|qrc):|[^a-z]|[a-z+.\-]+(?:[^a-z+.\-:]|$))/i;
  // Lines the agent wrote may also show the local file that was sent.
  var OWN_URIS = /^(?:(?:https?|mailto|tel|qrc|file):|[^a-z]|[a-z+.\-]+(?:[^a-z+.\-:]|$))/i;

  function purifier() {
    var purify = window.DOMPurify;
    return purify && typeof purify.sanitize === 'function' ? purify : null;
  }

  // What makes text more than its characters to the HTML parser.
  var PLAIN_TEXT_ESCAPES = /[<&\r\0]/;

  // The cleaned nodes of html. options: { own: local file addresses allowed, forbid: more tags to
  // drop, attributes: more attributes to keep, purifier: a DOMPurify instance with its own hooks,
  // inert: the nodes are only read, not shown (they stay in the cleaner's document, where no
  // picture loads) }.
  // Without a cleaner the HTML is shown as the text it is, never as markup.
  function fragment(html, options) {
    options = options || {};
    var purify = options.purifier || purifier();
    if (!purify) {
      if (window.console) console.warn('richText: the HTML cleaner is missing; outside HTML is shown as text');
      return textFragment(textOf(html));
    }
    var text = textOf(html);
    // Text without markup or character references is given back by the cleaner as the one text
    // node it is; the cleaner's parse of a document of its own was most of what a plain chat line
    // cost. (Carriage returns and NULs, which the parser changes, take the cleaner's way.)
    if (!PLAIN_TEXT_ESCAPES.test(text)) {
      var plain = document.createDocumentFragment();
      if (text !== '') plain.appendChild(document.createTextNode(text));
      return plain;
    }
    var cleaned = purify.sanitize(text, {
      USE_PROFILES: { html: true },
      ADD_ATTR: options.attributes || [],
      FORBID_TAGS: ALWAYS_FORBIDDEN.concat(options.forbid || []),
      ALLOWED_URI_REGEXP: options.own ? OWN_URIS : OUTSIDE_URIS,
      ALLOW_DATA_ATTR: false,
      // Names and ids from outside get a prefix, so they can never stand for the page's own.
      SANITIZE_NAMED_PROPS: true,
      RETURN_DOM_FRAGMENT: true,
    });
    cleaned.querySelectorAll('a[href]').forEach(function (a) { a.setAttribute(OUTSIDE_LINK, ''); });
    // The nodes still belong to the cleaner's inert document; they join this one as they are.
    return options.inert ? cleaned : document.adoptNode(cleaned);
  }

  // A link from outside never takes the page away from the window it belongs to; links meant for
  // the system browser are opened there by the page, explicitly.
  var OUTSIDE_LINK = 'data-outside-link';
  function keepThePage(e) {
    var link = e.target && e.target.closest ? e.target.closest('a[' + OUTSIDE_LINK + ']') : null;
    if (link) e.preventDefault();
  }
  document.addEventListener('click', keepThePage, true);
  document.addEventListener('auxclick', keepThePage, true);

  // Text as nodes, its line breaks as <br>.
  function textFragment(text) {
    var out = document.createDocumentFragment();
    textOf(text).split(/\r?\n/).forEach(function (part, i) {
      if (i > 0) out.appendChild(document.createElement('br'));
      if (part !== '') out.appendChild(document.createTextNode(part));
    });
    return out;
  }

  // Replaces el's content with the cleaned nodes of html.
  function show(el, html, options) {
    el.replaceChildren(fragment(html, options));
    return el;
  }

  // The text nodes under root, in document order, leaving out those inside an element that
  // matches skip (a selector).
  function textNodes(root, skip) {
    var found = [];
    var walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
    for (var node = walker.nextNode(); node; node = walker.nextNode()) {
      var parent = node.parentNode;
      if (skip && parent && parent.nodeType === 1 && parent.closest(skip)) continue;
      found.push(node);
    }
    return found;
  }

  // In every text node under root (but inside skip), each stretch pattern (a global expression)
  // finds is replaced by the node build(match) returns; build may return null to keep the text.
  // Answers how many stretches were replaced.
  function replaceInText(root, pattern, build, skip) {
    var replaced = 0;
    textNodes(root, skip).forEach(function (node) {
      var text = node.nodeValue;
      pattern.lastIndex = 0;
      var out = null;
      var last = 0;
      var match;
      while ((match = pattern.exec(text)) !== null) {
        if (match[0] === '') {
          pattern.lastIndex++;
          continue;
        }
        var built = build(match);
        if (!built) continue;
        out = out || document.createDocumentFragment();
        if (match.index > last) out.appendChild(document.createTextNode(text.slice(last, match.index)));
        out.appendChild(built);
        last = match.index + match[0].length;
        replaced++;
      }
      if (!out) return;
      if (last < text.length) out.appendChild(document.createTextNode(text.slice(last)));
      node.parentNode.replaceChild(out, node);
    });
    return replaced;
  }

  // Line breaks inside text become <br>.
  function lineBreaks(root) {
    return replaceInText(root, /\r?\n/g, function () { return document.createElement('br'); });
  }

  // Marks the first occurrence of keyword (ASCII letters without regard to case) in the text of
  // root; markup and attributes are never touched. Answers whether it was found.
  function highlight(root, keyword) {
    if (!keyword) return false;
    var wanted = keyword.toLowerCase();
    var nodes = textNodes(root);
    for (var i = 0; i < nodes.length; i++) {
      var node = nodes[i];
      var at = node.nodeValue.toLowerCase().indexOf(wanted);
      if (at === -1) continue;
      var hit = node.splitText(at);
      hit.splitText(keyword.length);
      var mark = document.createElement('span');
      mark.className = 'highlight';
      hit.parentNode.replaceChild(mark, hit);
      mark.appendChild(hit);
      return true;
    }
    return false;
  }

  // Replaces the first occurrence of what with by in the text of root (not in markup).
  function replaceFirstInText(root, what, by) {
    var nodes = textNodes(root);
    for (var i = 0; i < nodes.length; i++) {
      var at = nodes[i].nodeValue.indexOf(what);
      if (at === -1) continue;
      var text = nodes[i].nodeValue;
      nodes[i].nodeValue = text.slice(0, at) + by + text.slice(at + what.length);
      return true;
    }
    return false;
  }

  return {
    fragment: fragment, textFragment: textFragment, show: show, textNodes: textNodes,
    replaceInText: replaceInText, lineBreaks: lineBreaks, highlight: highlight,
    replaceFirstInText: replaceFirstInText,
  };
})();
