/*
 * The older lines of a chat pane. A line's nodes, styles and layout cost the page tens of
 * kilobytes, kept or not in the document, while what the line says is a few hundred bytes. So a
 * pane keeps at most SHOWN_LINES lines in the document; older ones leave it and are kept as what
 * built them (the builder and its arguments, which sayLines puts on every line as `source`) with
 * what has changed on them since (stored id, delivery mark, time, translations). Scrolling to the
 * top of the pane builds them again, a page at a time, in their order; history fetched while lines
 * are kept goes in front of them.
 */

var sayScrollback = (function () {
  var SHOWN_LINES = 200;
  var READ_BACK_LINES = 50;
  // Lines are let go in batches: taking lines from the top makes the engine place every line below
  // again, so that is done once per batch, not once per new line.
  var TRIM_BATCH = 50;
  // A pane scrolled this close to its end (pixels) follows the conversation.
  var END_MARGIN = 48;
  // A pane scrolled this close to its top reads kept lines back.
  var TOP_MARGIN = 48;

  function keptOf(pane) {
    if (!pane.keptLines) pane.keptLines = [];
    return pane.keptLines;
  }

  function markKept(pane) {
    pane.classList.toggle('has-kept', keptOf(pane).length > 0);
  }

  // What it takes to build the line again as it is now. Only what differs from a fresh build is
  // kept beside the builder's arguments.
  function record(line) {
    var kept = { source: line.source, key: line.dataset.key || '' };
    if (line.dataset.lineId !== undefined) kept.lineId = line.dataset.lineId;
    if (line.dataset.sig !== undefined) kept.sig = line.dataset.sig;
    var status = line.querySelector('.say-status');
    if (status) kept.status = { className: status.className, title: status.title };
    var time = line.querySelector('.say-time[id]');
    if (time) kept.time = { text: time.textContent, title: time.title };
    var translations = line.querySelectorAll('.say-translation');
    if (translations.length) kept.translations = Array.prototype.map.call(translations, function (p) { return p.textContent; });
    if (!line.querySelector('.translate-mark')) kept.markSpent = true;
    var pictures = line.querySelectorAll('img.openImage');
    if (pictures.length) kept.pictures = Array.prototype.map.call(pictures, function (img) { return img.getAttribute('src'); });
    return kept;
  }

  function rebuild(kept) {
    var line = kept.source.build.apply(null, kept.source.args);
    line.source = kept.source;
    if (kept.lineId !== undefined) line.dataset.lineId = kept.lineId;
    var status = kept.status && line.querySelector('.say-status');
    if (status) {
      status.className = kept.status.className;
      status.title = kept.status.title;
    }
    var time = kept.time && line.querySelector('.say-time[id]');
    if (time) {
      time.textContent = kept.time.text;
      time.title = kept.time.title;
    }
    var mark = kept.markSpent && line.querySelector('.translate-mark');
    if (mark) mark.remove();
    var bubble = line.querySelector('.say-bubble');
    (kept.translations || []).forEach(function (text) {
      var paragraph = document.createElement('p');
      paragraph.className = 'say-translation';
      paragraph.textContent = text;
      if (bubble) bubble.appendChild(paragraph);
    });
    return line;
  }

  function atEnd(pane) {
    return pane.scrollHeight - pane.scrollTop - pane.clientHeight <= END_MARGIN;
  }

  // Panes to be scrolled to their end before the next frame (toEnd).
  var endPending = new Set();

  function scrollPendingToEnd() {
    endPending.forEach(function (pane) {
      if (pane.hidden) return;
      pane.scrollTop = pane.scrollHeight;
      // The scroll event comes a frame later and may find the pane grown since: this scroll was
      // to the end whatever that event reads.
      pane.endScrollTop = pane.scrollTop;
      pane.atEndWhenScrolled = true;
    });
    endPending.clear();
  }

  // Scrolls a shown pane to its end just before the next frame is drawn. Reading the pane's height
  // lays the page out there and then: each new line waited for a layout of its own, and a burst of
  // lines was laid out once per line instead of once per frame. What is drawn is the same.
  function toEnd(pane) {
    if (!pane || pane.hidden) return;
    if (endPending.size === 0) requestAnimationFrame(scrollPendingToEnd);
    endPending.add(pane);
  }

  // Lines grow after they are shown: a picture takes its size, a translation is added. A pane that
  // was at its end when it last scrolled stays there. The size of a line's picture is not known at
  // its load event in every engine (in ours it is laid out a frame or more later), so the growth
  // itself is watched, not the events that may cause it.
  var growth = typeof ResizeObserver === 'function' ? new ResizeObserver(function (entries) {
    entries.forEach(function (entry) {
      var pane = entry.target.parentElement;
      if (pane && !pane.hidden && pane.atEndWhenScrolled !== false) toEnd(pane);
    });
  }) : null;

  function watch(pane) {
    if (growth) growth.observe(pane.querySelector('.say-lines'));
  }

  // The observer holds what it watches: a closed conversation's pane is let go.
  function unwatch(pane) {
    if (growth) growth.unobserve(pane.querySelector('.say-lines'));
  }

  // Whether the pane follows its conversation: a hidden pane always does (it is shown at its end),
  // and so does one about to be scrolled to its end.
  function following(pane) {
    return pane.hidden || endPending.has(pane) || atEnd(pane);
  }

  // Once a batch has gathered beyond SHOWN_LINES, moves the oldest lines out of the document down to
  // SHOWN_LINES. Elements that are no lines (the loading mark) stay where they are.
  function trim(pane) {
    var box = pane.querySelector('.say-lines');
    if (box.childElementCount < SHOWN_LINES + TRIM_BATCH) return;
    var extra = box.childElementCount - SHOWN_LINES;
    var kept = keptOf(pane);
    for (var el = box.firstElementChild; el && extra > 0;) {
      var next = el.nextElementSibling;
      if (el.source) {
        kept.push(record(el));
        el.remove();
        extra--;
      }
      el = next;
    }
    markKept(pane);
  }

  // Puts lines above everything shown, keeping the visible part of the pane where it was.
  function showAtTop(pane, lines) {
    if (lines.length === 0) return;
    var before = pane.scrollHeight;
    var keep = pane.scrollTop;
    var fragment = document.createDocumentFragment();
    lines.forEach(function (line) { fragment.appendChild(line); });
    var box = pane.querySelector('.say-lines');
    box.insertBefore(fragment, box.firstChild);
    pane.scrollTop = keep + (pane.scrollHeight - before);
  }

  // Lines older than any in the pane: shown at the top, or, while older lines are kept, kept in
  // front of them.
  function addOlder(pane, lines) {
    var kept = keptOf(pane);
    if (kept.length === 0) {
      showAtTop(pane, lines);
      return;
    }
    kept.unshift.apply(kept, lines.map(record));
  }

  // Builds the newest kept lines again above the shown ones; returns how many.
  function readBack(pane) {
    var kept = keptOf(pane);
    if (kept.length === 0) return 0;
    var back = kept.splice(Math.max(0, kept.length - READ_BACK_LINES));
    showAtTop(pane, back.map(rebuild));
    markKept(pane);
    return back.length;
  }

  // A stored line arriving late goes among the kept ones when it is older than every line shown.
  function addKeptInOrder(pane, line, id) {
    var kept = keptOf(pane);
    var at = kept.length;
    while (at > 0 && kept[at - 1].lineId !== undefined && Number(kept[at - 1].lineId) > id) at--;
    kept.splice(at, 0, record(line));
    markKept(pane);
  }

  function clear(pane) {
    if (!pane) return;
    pane.keptLines = [];
    markKept(pane);
  }

  function kept(pane) {
    return pane ? keptOf(pane) : [];
  }

  // Where the kept line of an own message key lies, in any pane: { list, at }, or null.
  function findKept(key) {
    var panes = document.querySelectorAll('.say-pane.has-kept');
    for (var i = 0; i < panes.length; i++) {
      var list = keptOf(panes[i]);
      for (var at = 0; at < list.length; at++) {
        if (list[at].key === key) return { list: list, at: at };
      }
    }
    return null;
  }

  // The kept line of an own message key in any pane, or null.
  function keptByKey(key) {
    var found = findKept(key);
    return found ? found.list[found.at] : null;
  }

  // Puts another line in the place of a kept one (a recalled message becomes its notice).
  function replaceKept(key, line) {
    var found = findKept(key);
    if (found) found.list[found.at] = record(line);
    return !!found;
  }

  function onScroll(e) {
    var pane = e.target;
    if (!(pane instanceof HTMLElement) || !pane.classList.contains('say-pane') || pane.hidden) return;
    pane.atEndWhenScrolled = pane.scrollTop === pane.endScrollTop || atEnd(pane);
    if (pane.scrollTop <= TOP_MARGIN) readBack(pane);
    else if (atEnd(pane)) trim(pane);
  }

  // Scroll events do not bubble; one listener catching them serves every pane.
  document.addEventListener('scroll', onScroll, true);

  return {
    SHOWN_LINES: SHOWN_LINES, TRIM_BATCH: TRIM_BATCH, following: following, toEnd: toEnd,
    watch: watch, unwatch: unwatch,
    trim: trim, addOlder: addOlder, readBack: readBack,
    addKeptInOrder: addKeptInOrder, clear: clear, kept: kept, keptByKey: keptByKey, replaceKept: replaceKept,
  };
})();
