/*
 * What the agent does with the lines of the chat: the right-click menu (copy, recall, picture
 * actions, follow-up contact, knowledge-base search, clearing the pane), the recall with its
 * floating message, clicks on head pictures and on recognised numbers and addresses.
 */

var sayMenu = (function () {
  var RECALL_WAIT_MS = 30000;
  var floating = null;
  var floatingTimer = 0;

  function showFloating(text) {
    closeFloating();
    floating = document.createElement('div');
    floating.className = 'say-float';
    floating.textContent = text;
    document.body.appendChild(floating);
    floatingTimer = setTimeout(closeFloating, RECALL_WAIT_MS);
  }

  function closeFloating() {
    clearTimeout(floatingTimer);
    if (floating) floating.remove();
    floating = null;
  }

  // Only lines to players can be recalled: the service keeps what colleagues and the group were
  // sent, so the entry is not offered there.
  function canRecall(line) {
    var pane = line.closest('.say-pane');
    return line.dataset.kind === 'own' && !!line.dataset.key && !!pane && !pane.classList.contains('is-colleague') &&
           line.dataset.systemReply !== '1';
  }

  function recall(line) {
    showFloating('正在撤回消息');
    callSlot('callBackMessage', line.id.replace(/^userKey_/, ''));
  }

  // The answer of the service: the recalled line becomes a notice; a refused recall leaves it.
  function recallAnswered(answer) {
    closeFloating();
    if (!isObject(answer) || answer.status !== true) return;
    var key = textOf(answer.messageKey);
    var line = document.getElementById('userKey_' + key);
    if (line) line.replaceWith(sayLines.ownNotice(RECALLED_TEXT));
    else sayScrollback.replaceKept(key, sayLines.ownNotice(RECALLED_TEXT));
  }

  function selectLine(line) {
    var content = line.querySelector('.say-bubble') || line;
    var range = document.createRange();
    range.selectNodeContents(content);
    var selection = window.getSelection();
    selection.removeAllRanges();
    selection.addRange(range);
  }

  function entries(line) {
    var selected = window.getSelection().toString();
    var pictures = line.querySelectorAll('img.userImage');
    var picture = pictures.length ? pictures[pictures.length - 1].getAttribute('src') : '';
    var contacts = [];
    line.querySelectorAll('.say-link[data-type="1"], .say-link[data-type="3"]').forEach(function (link) {
      contacts.push(link.dataset.value);
    });
    var items = [
      { text: '复制', action: function () { callSlot('copy', selected); } },
      { text: '撤回', disabled: !canRecall(line), action: function () { recall(line); } },
      { text: '全部选中', action: function () { selectLine(line); } },
    ];
    if (picture) {
      items.push({ text: '复制图片', action: function () { callSlot('rightClickImage', picture, '1'); } });
      items.push({ text: '加入工单', action: function () { callSlot('rightClickImage', picture, '2'); } });
      items.push({ text: '图片另存', action: function () { callSlot('rightClickImage', picture, '3'); } });
    }
    if (contacts.length) {
      items.push({ text: '加入工单回访', action: function () { callSlot('joinConcatToOrder', sayState.nowUid, contacts.join(',')); } });
    }
    items.push({ text: '搜索', disabled: selected === '', action: function () { callSlot('searchProblem', selected); } });
    items.push({ text: '查询订单', disabled: true, action: function () {} });
    items.push({ text: '清屏', action: clearScreen });
    return items;
  }

  // Empties what the selected pane shows; nothing is deleted anywhere else.
  function clearScreen() {
    var pane = paneOf(sayState.nowUid);
    if (!pane) return;
    pane.querySelector('.say-lines').replaceChildren();
    sayScrollback.clear(pane);
  }

  function onContextMenu(e) {
    var line = e.target.closest && e.target.closest('.say-line');
    if (!line || ['player', 'own', 'colleague'].indexOf(line.dataset.kind) < 0) return;
    var menu = pageMenu.open(entries(line), e.clientX, e.clientY);
    menu.classList.add('say-menu');
  }

  function onClick(e) {
    var target = e.target;
    var head = target.closest('img.say-head');
    if (head) {
      if (head.classList.contains('is-own')) callSlot('openServiceDetail', sayState.uid);
      else if (head.dataset.agent) callSlot('openServiceDetail', head.dataset.agent);
      else callSlot('openPlayerDetail', '');
      return;
    }
    var recognised = target.closest('.say-link');
    if (recognised) {
      callSlot('showTipTag', recognised.dataset.type, recognised.dataset.value);
      return;
    }
    // Links inside messages never take the page away from the chat.
    var anchor = target.closest('a[href]');
    if (anchor && anchor.closest('.say-bubble, .say-form, .say-notice')) e.preventDefault();
  }

  // Forms inside messages are shown, never sent from the chat.
  function onSubmit(e) {
    if (e.target.closest && e.target.closest('.say-pane')) e.preventDefault();
  }

  document.addEventListener('contextmenu', onContextMenu);
  document.addEventListener('submit', onSubmit, true);
  document.addEventListener('click', onClick);

  return { recallAnswered: recallAnswered, close: function () { pageMenu.close(); }, canRecall: canRecall };
})();
