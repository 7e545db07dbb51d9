/*
 * The action centre's canned replies: the company's and the agent's own replies, the switch
 * between all of them and the agent's own, the filter box that numbers the first eight matches
 * for F1 to F8, choosing a reply into the chat input, and editing and adding the agent's own
 * replies. Loaded after actionCenter.js, whose uid and token it reads.
 *
 * Reply texts come from the service and are put in as text; what goes to the chat input is that
 * text as HTML (escaped), so markup typed into a reply reaches the input as the characters typed.
 */

var centreReplies = (function () {
  var REPLIES_PATH = 'api/getHSList';
  var REPLIES_TIMEOUT_MS = 5000;
  var ADD_REPLY_PATH = 'api/addHSInfo';
  var ADD_REPLY_TIMEOUT_MS = 3000;
  var EDIT_REPLY_PATH = 'api/editHS';
  var EDIT_REPLY_TIMEOUT_MS = 5000;
  // A reply added from here belongs to no category.
  var NO_CATEGORY = '-1';

  var EDIT_HINT = '[右击可编辑此话术]';
  var RELOAD_REPLIES_TEXT = '请求超时,重新加载';
  // F1 is key code 112; the filter numbers this many lines.
  var F1_KEY_CODE = 112;
  var CHOICES = 8;

  // The replies as shown, in list order: { id, owner, text, el }.
  var replies = [];
  // true while only the agent's own replies show (with an empty filter).
  var personalOnly = false;
  // true while the list offers its reload link instead of replies.
  var repliesFailed = false;

  function isPersonal(reply) {
    return reply.owner !== '' && reply.owner === uid;
  }

  function choicePrefix(n) {
    return '[按F' + n + '选择]';
  }

  // --- the list -----------------------------------------------------------------------------------

  function replyElement(reply) {
    var li = document.createElement('li');
    li.className = 'reply-line' + (isPersonal(reply) ? ' is-personal' : '');
    li.dataset.id = reply.id;
    var prefix = document.createElement('span');
    prefix.className = 'reply-choice';
    var text = document.createElement('span');
    text.className = 'reply-text';
    li.appendChild(prefix);
    li.appendChild(text);
    reply.el = li;
    showReplyText(reply);
    return li;
  }

  function showReplyText(reply) {
    reply.el.querySelector('.reply-text').textContent = reply.text;
    reply.el.title = isPersonal(reply) ? EDIT_HINT + reply.text : reply.text;
  }

  function replyOf(el) {
    for (var i = 0; i < replies.length; i++) {
      if (replies[i].el === el) return replies[i];
    }
    return null;
  }

  function takeReplies(list) {
    replies = [];
    var ul = document.getElementById('replyList');
    ul.replaceChildren();
    list.filter(isObject).forEach(function (row) {
      var reply = { id: textOf(row.id), owner: textOf(row.uid), text: textOf(row.description), el: null };
      replies.push(reply);
      ul.appendChild(replyElement(reply));
    });
    setPersonalOnly(replies.some(isPersonal));
  }

  function showRepliesState(state) {
    repliesFailed = state === 'failed';
    $('#replyReload').prop('hidden', state !== 'failed');
    $('#replyEmpty').prop('hidden', state !== 'empty');
  }

  // The company's replies and the agent's own from the service. Settles when the answer has been
  // drawn; a failure offers the reload link.
  function loadReplies() {
    if (uid === '' || token === '') return Promise.resolve();
    showRepliesState('loading');
    return postJson(REPLIES_PATH, [['uid', uid], ['token', token], ['format', 'json']], REPLIES_TIMEOUT_MS)
      .then(function (answer) {
        if (answer.result !== true || !Array.isArray(answer.data)) throw new Error('the answer has no replies');
        takeReplies(answer.data);
      })
      .catch(function (e) {
        if (window.console) console.warn('actionCenter: canned replies not loaded: ' + (e && e.message));
        takeReplies([]);
        showRepliesState('failed');
      });
  }

  function setPersonalOnly(on) {
    personalOnly = on;
    $('#replyScope .reply-scope').each(function () {
      $(this).toggleClass('is-selected', (this.dataset.scope === 'personal') === on);
    });
    filterReplies();
  }

  // --- the filter ---------------------------------------------------------------------------------

  // Shows the lines matching the filter box; the first eight shown get their F-key prefix. Words are
  // separated by spaces; a line matches when it contains any of them (doubled spaces make no empty
  // word that would match every line).
  function filterReplies() {
    var words = textOf($('#replyFilter').val()).split(' ').filter(function (w) { return w !== ''; });
    var n = 0;
    replies.forEach(function (reply) {
      var shown = words.length === 0
        ? !personalOnly || isPersonal(reply)
        : words.some(function (w) { return reply.text.indexOf(w) >= 0; });
      reply.el.hidden = !shown;
      var prefix = '';
      if (shown && words.length > 0 && n < CHOICES) prefix = choicePrefix(++n);
      reply.el.querySelector('.reply-choice').textContent = prefix;
      reply.el.dataset.choice = prefix === '' ? '' : String(n);
    });
    if (!repliesFailed) {
      var anyShown = replies.some(function (r) { return !r.el.hidden; });
      showRepliesState(anyShown ? 'shown' : 'empty');
    }
  }

  // The native side's look-up while the agent types "#word" in the chat input.
  function searchHs(keyword) {
    $('#replyFilter').val(textOf(keyword));
    filterReplies();
  }

  // --- choosing -----------------------------------------------------------------------------------

  // What a line puts into the chat input: its text as HTML, without the F-key prefix.
  function replyHtml(reply) {
    return reply.el.querySelector('.reply-text').innerHTML;
  }

  function chooseReply(reply, replace) {
    if (replace) callSlot('selectHs', replyHtml(reply), '1');
    else callSlot('selectHs', replyHtml(reply));
  }

  // F1 to F8 as key codes "112" to "119": the line numbered by the filter replaces the chat input.
  function selectHsFast(code) {
    var n = Number(textOf(code)) - (F1_KEY_CODE - 1);
    if (!(n >= 1 && n <= CHOICES)) return false;
    for (var i = 0; i < replies.length; i++) {
      if (replies[i].el.dataset.choice === String(n)) {
        chooseReply(replies[i], true);
        return true;
      }
    }
    return false;
  }

  // --- editing and adding -------------------------------------------------------------------------

  function storeReplyChange(reply, content) {
    var fields = [['uid', uid], ['token', token], ['format', 'json'], ['sid', reply.id], ['content', content]];
    return postJson(EDIT_REPLY_PATH, fields, EDIT_REPLY_TIMEOUT_MS).then(function () {}, function (e) {
      if (window.console) console.warn('actionCenter: reply change not stored: ' + (e && e.message));
    });
  }

  // Right click on one of the agent's own lines: an edit field in its place until it loses the
  // focus. The line then shows the new text, or goes when it was emptied.
  function editReply(reply) {
    if (!isPersonal(reply) || reply.el.querySelector('.reply-edit')) return;
    var field = document.createElement('textarea');
    field.className = 'tv-field reply-edit';
    field.value = reply.text;
    reply.el.classList.add('is-editing');
    reply.el.appendChild(field);
    field.addEventListener('keydown', function (e) {
      if (e.keyCode === 13 && !e.shiftKey) {
        e.preventDefault();
        field.blur();
      }
    });
    field.addEventListener('blur', function () {
      var text = field.value.trim();
      field.remove();
      reply.el.classList.remove('is-editing');
      if (text === reply.text) return;
      if (text === '') {
        reply.el.remove();
        replies.splice(replies.indexOf(reply), 1);
      } else {
        reply.text = text;
        showReplyText(reply);
      }
      filterReplies();
      storeReplyChange(reply, text);
    });
    field.focus();
    field.select();
  }

  // A new reply of the agent's own from the quick-add field. Settles when the answer has been
  // handled; a refusal or failure keeps the text in the field.
  function addReply() {
    var $field = $('#replyAdd');
    var text = textOf($field.val()).trim();
    if (text === '' || uid === '' || token === '') return Promise.resolve();
    var fields = [['uid', uid], ['token', token], ['hsContent', text], ['cateId', NO_CATEGORY], ['format', 'json']];
    return postJson(ADD_REPLY_PATH, fields, ADD_REPLY_TIMEOUT_MS).then(function (answer) {
      var id = answer.result === true && isObject(answer.data) ? textOf(answer.data.id) : '';
      if (id === '') throw new Error('the service did not add it');
      $field.val('');
      var reply = { id: id, owner: uid, text: text, el: null };
      replies.push(reply);
      document.getElementById('replyList').appendChild(replyElement(reply));
      filterReplies();
    }).catch(function (e) {
      if (window.console) console.warn('actionCenter: reply not added: ' + (e && e.message));
    });
  }

  $(function () {
    $('#replyFilter')
      .on('input', filterReplies)
      .on('keydown', function (e) {
        if (e.keyCode >= F1_KEY_CODE && e.keyCode < F1_KEY_CODE + CHOICES) {
          e.preventDefault();
          selectHsFast(String(e.keyCode));
        }
      });
    $('#replyScope').on('click', '.reply-scope', function () { setPersonalOnly(this.dataset.scope === 'personal'); });
    $('#replyList')
      .on('click', '.reply-line', function (e) {
        var reply = replyOf(this);
        if (reply && !$(e.target).is('.reply-edit')) chooseReply(reply, false);
      })
      .on('contextmenu', '.reply-line', function () {
        var reply = replyOf(this);
        if (reply) editReply(reply);
      });
    $('#replyReload').on('click', function () { loadReplies(); });
    $('#replyAddButton').on('click', function () { addReply(); });
    $('#replyAdd').on('keydown', function (e) {
      if (e.keyCode === 13) addReply();
    });
  });

  return { loadReplies: loadReplies, searchHs: searchHs, selectHsFast: selectHsFast };
})();

// The native side filters while the agent types "#word" in the chat input, and chooses with F1 to F8.
function searchHs(keyword) {
  return centreReplies.searchHs(keyword);
}

function selectHsFast(code) {
  return centreReplies.selectHsFast(code);
}
