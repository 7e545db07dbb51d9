/*
 * History in the chat panes: the entries of a player's conversation (handed over with the session
 * or fetched page by page), the group chat's pages, the links at the top of a pane that ask for
 * older messages, and the notice about a player who has stopped answering.
 */

var sayHistory = (function () {
  var PATH = 'api/loadMorePlayerChat';
  // Every page, the first one too: a request that never ends would keep its pane waiting.
  var HISTORY_TIMEOUT_MS = 10000;
  var MORE_TEXT = '加载历史记录';
  var FETCHING_TEXT = '正在拉取消息';
  var CENTRE_TEXT = '打开消息中心查看更多';
  // The service pages its history by 10 (older services by 50); a shorter page is the whole rest.
  var FULL_PAGES = [10, 50];

  function topOf(pane) {
    return pane.querySelector('.say-top');
  }

  function topLink(pane, className, text) {
    var top = topOf(pane);
    var link = top.querySelector('.' + className);
    if (!link) {
      link = document.createElement('a');
      link.className = 'say-more ' + className;
      link.textContent = text;
      top.appendChild(link);
    }
    link.hidden = false;
    return link;
  }

  function removeTopLink(pane, className) {
    var link = topOf(pane).querySelector('.' + className);
    if (link) link.remove();
  }

  function centreLink(pane) {
    return topLink(pane, 'say-centre', CENTRE_TEXT);
  }

  // The line of one history entry of a player's conversation (null for kinds not shown).
  function entryLine(entry, playerUid) {
    var kind = Number(entry.showType);
    if (kind === 2) return sayLines.notice(entry.message);
    if (kind === 3) return sayLines.rating(entry.message, entry.time, playerProduct(playerUid));
    if (kind === 4 || kind === 5) return sayLines.form(entry.message);
    if (kind !== 1) return null;
    if (textOf(entry.sendUid) === textOf(playerUid)) {
      sayPictures.toJobOrder(playerUid, entry.message);
      return sayLines.player(entry.message, entry.time, playerProduct(playerUid));
    }
    var backTime = Number(entry.backTime);
    if (backTime && !isNaN(backTime)) return sayLines.ownNotice(RECALLED_TEXT);
    // Lines of the agent who served the player before a transfer keep that agent's head picture.
    var writer = textOf(entry.sendUid);
    if (writer !== '' && sayState.uid !== '' && writer !== sayState.uid && isColleagueUid(writer)) {
      return sayLines.earlierAgent(entry.message, entry.time, writer, entry.sendAvatarUrl);
    }
    return sayLines.own(entry.message, entry.time, textOf(entry.messageKey));
  }

  function playerProduct(playerUid) {
    var parts = playerUidParts(playerUid);
    return parts ? parts.productCode : '';
  }

  // Lines for entries of a player's pane, leaving out what the pane already shows (a message that
  // arrived while its history was on the way): by the stored line's id, or, for a line that came
  // without one, by its time and text.
  function entryLines(pane, list, playerUid) {
    var shown = new Set();
    pane.querySelectorAll('.say-line[data-sig]').forEach(function (line) { shown.add(line.dataset.sig); });
    sayScrollback.kept(pane).forEach(function (kept) { if (kept.sig !== undefined) shown.add(kept.sig); });
    var lines = [];
    list.filter(isObject).forEach(function (entry) {
      var id = textOf(entry.id);
      if (id !== '' && sayLines.hasLineId(pane, id)) return;
      if (Number(entry.showType) === 1 && textOf(entry.sendUid) === textOf(playerUid) &&
          shown.has(textOf(entry.time) + '|' + textOf(entry.message))) return;
      var key = textOf(entry.messageKey);
      if (key !== '' && Number(entry.showType) === 1 && sayLines.ownLineShown(key)) return;
      var line = entryLine(entry, playerUid);
      if (!line) return;
      if (id !== '') line.dataset.lineId = id;
      lines.push(line);
    });
    return lines;
  }

  // Older lines go above everything in the pane, kept ones included.
  function insertAtTop(pane, lines) {
    sayScrollback.addOlder(pane, lines);
  }

  function answerList(answer) {
    if (!isObject(answer) || answer.result === false || !isObject(answer.data) || !Array.isArray(answer.data.list)) {
      throw new Error('no history list in the answer');
    }
    return answer.data.list;
  }

  function request(playerUid, page, lastId) {
    var first = page === 1;
    var fields = first
      ? [['uid', sayState.uid], ['token', sayState.token], ['page', '1'], ['lastId', '0'], ['playerUid', playerUid],
         ['format', 'json']]
      : [['uid', sayState.uid], ['token', sayState.token], ['page', String(page)], ['playerUid', playerUid],
         ['lastId', textOf(lastId)], ['format', 'json']];
    return postJson(PATH, fields, HISTORY_TIMEOUT_MS).then(answerList);
  }

  // The latest messages of a player pane that carries its loading mark. Resolves true when they
  // are shown, false when the fetch failed or timed out (the loading mark stays, so the next
  // selection or line of the player asks again; the link to the message centre is offered). One
  // fetch at a time per pane.
  function fetchLatest(pane, playerUid) {
    if (pane.latestFetch) return pane.latestFetch;
    pane.latestFetch = request(playerUid, 1, 0).then(function (list) {
      pane.latestFetch = null;
      if (!pane.isConnected) return false;
      var mark = pane.querySelector('.say-loading');
      if (mark) mark.remove();
      insertAtTop(pane, entryLines(pane, list, playerUid));
      if (FULL_PAGES.indexOf(list.length) >= 0) setOlderLink(pane, list[0].id, 2);
      scrollToEnd(pane);
      sayTranslate.autoTranslate();
      return true;
    }, function (e) {
      pane.latestFetch = null;
      if (window.console) console.warn('sayBox: the latest messages of a player could not be loaded: ' + e.message);
      if (pane.isConnected) centreLink(pane);
      return false;
    });
    return pane.latestFetch;
  }

  function setOlderLink(pane, lastId, page) {
    var link = topLink(pane, 'say-older', MORE_TEXT);
    link.dataset.lastId = textOf(lastId);
    link.dataset.page = String(page);
    // The link comes first in the pane, above the message centre link.
    topOf(pane).insertBefore(link, topOf(pane).firstChild);
  }

  function fetchingLink(pane, link) {
    var fetching = document.createElement('a');
    fetching.className = 'say-more say-fetching';
    fetching.textContent = FETCHING_TEXT;
    link.after(fetching);
    link.hidden = true;
    return fetching;
  }

  // "加载历史记录" in a player pane.
  function loadOlder(pane, link) {
    if (pane.querySelector('.say-fetching')) return;
    var playerUid = pane.dataset.uid;
    var fetching = fetchingLink(pane, link);
    var page = Number(link.dataset.page) || 2;
    request(playerUid, page, link.dataset.lastId).then(function (list) {
      fetching.remove();
      if (list.length === 0) {
        link.remove();
        return;
      }
      insertAtTop(pane, entryLines(pane, list, playerUid));
      link.dataset.page = String(page + 1);
      link.dataset.lastId = textOf(isObject(list[0]) ? list[0].id : link.dataset.lastId);
      link.hidden = false;
    }, function (e) {
      if (window.console) console.warn('sayBox: older messages could not be loaded: ' + e.message);
      fetching.remove();
      link.hidden = false;
    });
  }

  // The group pane asks the workstation for its pages; the answer comes with setGroupMessage.
  function loadGroupPage(pane, link) {
    if (pane.querySelector('.say-fetching')) return;
    fetchingLink(pane, link);
    callSlot('loadGroupHistoryMessage', link.dataset.page || '1');
  }

  function groupEntryLine(entry) {
    var kind = Number(entry.showType);
    var content = base64_decode(textOf(entry.content));
    if (kind === 2) return sayLines.notice(content);
    if (kind !== 1) return null;
    if (textOf(entry.sendUid) === sayState.uid && sayState.uid !== '') {
      var key = textOf(entry.sendTime) + sayState.uid;
      if (sayLines.ownLineShown(key)) return null;
      return sayLines.own(content, entry.sendTime, key);
    }
    return sayLines.group(content, entry.sendNickName, entry.avatarUrl, entry.sendTime);
  }

  function setGroupPage(pane, jsonText) {
    var answer = jsonFromText(jsonText);
    var fetching = pane.querySelector('.say-fetching');
    if (fetching) fetching.remove();
    var link = topLink(pane, 'say-older', MORE_TEXT);
    if (!isObject(answer)) {
      if (window.console) console.warn('sayBox: setGroupMessage ignored, not a page of the group chat');
      return;
    }
    var page = parseInt(textOf(answer.page), 10);
    link.dataset.page = String((isNaN(page) ? Number(link.dataset.page || 1) - 1 : page) + 1);
    var list = Array.isArray(answer.list) ? answer.list.filter(isObject) : [];
    insertAtTop(pane, list.map(groupEntryLine).filter(Boolean));
  }

  // The notice about a player who has not answered for longer than the set time; at most once in a
  // row, and never while the pane still waits for its history.
  function checkWaiting(pane) {
    var limit = Number(sayState.waringKeepTime);
    if (!limit || isNaN(limit) || limit <= 0) return;
    if (pane.querySelector('.say-loading')) return;
    var box = pane.querySelector('.say-lines');
    var last = box.lastElementChild;
    if (last && last.classList.contains('say-notice')) return;
    var lastPlayer = 0;
    var lastRating = 0;
    box.querySelectorAll('.say-line[data-kind="player"], .say-line[data-kind="rating"]').forEach(function (line) {
      var time = Number(line.dataset.time) || 0;
      if (line.dataset.kind === 'player') lastPlayer = Math.max(lastPlayer, time);
      else lastRating = Math.max(lastRating, time);
    });
    if (lastRating > lastPlayer) return;
    if (Date.now() / 1000 - lastPlayer <= limit) return;
    box.appendChild(sayLines.ownNotice('此玩家已超过' + textOf(sayState.waringKeepTime) + '秒没有回复，可推送结束语后关闭此会话'));
  }

  function onTopClick(e) {
    var link = e.target.closest('.say-top .say-more');
    if (!link) return;
    var pane = link.closest('.say-pane');
    if (link.classList.contains('say-centre')) callSlot('openMessageManageUi');
    else if (link.classList.contains('say-older')) {
      if (pane.dataset.uid === GROUP_UID) loadGroupPage(pane, link);
      else loadOlder(pane, link);
    }
  }

  document.addEventListener('click', onTopClick);

  return {
    entryLines: entryLines, insertAtTop: insertAtTop, fetchLatest: fetchLatest, centreLink: centreLink,
    setGroupPage: setGroupPage, checkWaiting: checkWaiting, groupLink: function (pane) {
      var link = topLink(pane, 'say-older', MORE_TEXT);
      link.dataset.page = '1';
      return link;
    },
  };
})();
