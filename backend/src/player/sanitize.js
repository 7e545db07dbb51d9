'use strict';
// Turns HTML written by agents (or forms configured by a company) into nodes this page builds itself:
// the text is parsed in an inert document, and only listed elements with listed attributes are
// re-created. Nothing from the input can run: no script, no handler, no style, no link.
(function (global) {
  const KEEP = new Set(['B', 'I', 'U', 'STRONG', 'EM', 'BR', 'P', 'DIV', 'SPAN', 'UL', 'OL', 'LI',
    'TABLE', 'THEAD', 'TBODY', 'TR', 'TD', 'TH']);
  const FORM_PARTS = new Set(['FORM', 'INPUT', 'TEXTAREA', 'SELECT', 'OPTION', 'LABEL']);
  const INPUT_TYPES = new Set(['text', 'number', 'radio', 'checkbox', 'tel', 'email']);
  const FACE = /\[s:(\d{1,3})\]/g;

  function safePictureUrl(src) {
    if (typeof src !== 'string') return null;
    const s = src.trim();
    if (/^data:image\/(png|jpe?g|gif|webp);base64,[A-Za-z0-9+/=\s]+$/i.test(s)) return s;
    try {
      const url = new URL(s, global.location.href);
      return url.protocol === 'http:' || url.protocol === 'https:' ? url.href : null;
    } catch (e) {
      return null;
    }
  }

  // "[s:N]" becomes the face picture, or stays readable text when the picture is missing.
  function textWithFaces(text, out) {
    let last = 0;
    text.replace(FACE, (match, n, at) => {
      if (at > last) out.appendChild(document.createTextNode(text.slice(last, at)));
      const img = document.createElement('img');
      img.className = 'face';
      img.alt = match;
      img.title = match;
      img.src = `face/${Number(n)}.gif`;
      img.addEventListener('error', () => img.replaceWith(document.createTextNode(match)));
      out.appendChild(img);
      last = at + match.length;
      return match;
    });
    if (last < text.length) out.appendChild(document.createTextNode(text.slice(last)));
  }

  function copyChildren(from, to, allowForms) {
    for (const node of Array.from(from.childNodes)) {
      if (node.nodeType === Node.TEXT_NODE) {
        textWithFaces(node.nodeValue, to);
      } else if (node.nodeType === Node.ELEMENT_NODE) {
        const built = rebuild(node, allowForms);
        if (built) to.appendChild(built);
      }
    }
  }

  function rebuild(el, allowForms) {
    const tag = el.tagName.toUpperCase();
    if (tag === 'SCRIPT' || tag === 'STYLE' || tag === 'TEMPLATE' || tag === 'IFRAME' || tag === 'OBJECT') return null;
    if (tag === 'IMG') {
      // A workstation sends its pictures with a placeholder as "src" and the uploaded address (or,
      // when the upload failed, the picture's data) as "truesrc": the player sees the picture.
      const src = safePictureUrl(el.getAttribute('truesrc')) || safePictureUrl(el.getAttribute('src'));
      if (!src) return null;
      const img = document.createElement('img');
      img.className = 'picture';
      img.src = src;
      return img;
    }
    if (allowForms && FORM_PARTS.has(tag)) return rebuildFormPart(el, tag);
    const out = document.createElement(KEEP.has(tag) ? tag.toLowerCase() : 'span');
    copyChildren(el, out, allowForms);
    return out;
  }

  function rebuildFormPart(el, tag) {
    const name = (el.getAttribute('name') || '').slice(0, 100);
    if (tag === 'FORM') {
      const div = document.createElement('div');
      div.className = 'form-body';
      copyChildren(el, div, true);
      return div;
    }
    if (tag === 'INPUT') {
      const type = (el.getAttribute('type') || 'text').toLowerCase();
      if (!INPUT_TYPES.has(type) || !name) return null;
      const input = document.createElement('input');
      input.type = type;
      input.name = name;
      input.value = el.getAttribute('value') || '';
      input.placeholder = el.getAttribute('placeholder') || '';
      return input;
    }
    if (tag === 'TEXTAREA') {
      if (!name) return null;
      const area = document.createElement('textarea');
      area.name = name;
      area.value = el.textContent;
      return area;
    }
    if (tag === 'SELECT') {
      if (!name) return null;
      const select = document.createElement('select');
      select.name = name;
      for (const o of Array.from(el.querySelectorAll('option'))) {
        const option = document.createElement('option');
        option.value = o.getAttribute('value') !== null ? o.getAttribute('value') : o.textContent;
        option.textContent = o.textContent;
        select.appendChild(option);
      }
      return select;
    }
    const label = document.createElement(tag === 'LABEL' ? 'label' : 'span');
    copyChildren(el, label, true);
    return label;
  }

  function sanitizeToFragment(html, { allowForms = false } = {}) {
    const doc = new DOMParser().parseFromString(`<body>${String(html)}</body>`, 'text/html');
    const fragment = document.createDocumentFragment();
    copyChildren(doc.body, fragment, allowForms);
    return fragment;
  }

  global.sanitizeToFragment = sanitizeToFragment;
}(window));
