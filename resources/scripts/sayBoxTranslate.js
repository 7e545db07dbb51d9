/*
 * Translation on the chat page. Player lines in a foreign language carry a mark that translates
 * them into Chinese, on a click or, with the automatic flag, as soon as they are shown; the main
 * window's translation box has its text translated here too and gets the result back through
 * returnFanyiData. The workstation signs each request: the page holds no secret.
 */

var sayTranslate = (function () {
  var MARK_TITLE = '点击进行翻译';
  var FAILED = '翻译工具参数错误 : ';
  var NO_ANSWER = FAILED + '请求超时';
  var INCOMING_TARGET = 'zh';
  var MIN_LENGTH = 4;
  var MAX_LENGTH = 600;
  var CHINESE = /[\u4e00-\u9fff]/;

  // From setFanyiData: the app id (shown nowhere, the workstation signs with its own copy) and the
  // automatic flag.
  var settings = { appId: '', auto: '0' };

  function setData(appId, autoFlag) {
    settings.appId = textOf(appId);
    settings.auto = textOf(autoFlag) === '1' ? '1' : '0';
  }

  // The text of the service's answer: its error message, or the first translation. An answer that
  // is neither reads like no answer.
  function resultText(body) {
    var answer = jsonFromText(body);
    if (!isObject(answer)) return NO_ANSWER;
    if (answer.error_code !== undefined && answer.error_code !== null) return FAILED + textOf(answer.error_msg);
    var first = Array.isArray(answer.trans_result) ? answer.trans_result[0] : undefined;
    if (!isObject(first) || first.dst === undefined || first.dst === null) return NO_ANSWER;
    return textOf(first.dst);
  }

  // Resolves with the text to show, never rejects.
  function translate(text, to) {
    if (typeof service === 'undefined' || !service.translate) return Promise.resolve(NO_ANSWER);
    return service.translate(textOf(text), textOf(to)).then(resultText, function (e) {
      if (window.console) console.warn('sayBox: a translation failed: ' + e.message);
      return NO_ANSWER;
    });
  }

  // Pictures (faces included) say nothing; what is left is counted in characters, blanks around it
  // not counted.
  function wantsMark(text) {
    var shown = textOf(text).trim();
    var length = Array.from(shown).length;
    return length >= MIN_LENGTH && length <= MAX_LENGTH && !CHINESE.test(shown);
  }

  // A player line that says something without Chinese gets the mark beside its time.
  function mark(line) {
    var bubble = line.querySelector('.say-bubble');
    var meta = line.querySelector('.say-meta');
    if (!bubble || !meta || !wantsMark(bubble.textContent)) return line;
    var button = document.createElement('span');
    button.className = 'translate-mark';
    button.title = MARK_TITLE;
    button.textContent = '译';
    meta.appendChild(button);
    return line;
  }

  // The mark is spent at once, so neither a second click nor the automatic pass asks again while
  // the answer is on its way. The translation goes below the line's text as text.
  function translateLine(button) {
    var line = button.closest('.say-line');
    button.remove();
    var bubble = line && line.querySelector('.say-bubble');
    if (!bubble) return Promise.resolve();
    return translate(bubble.textContent, INCOMING_TARGET).then(function (result) {
      if (!bubble.isConnected) return;
      var paragraph = document.createElement('p');
      paragraph.className = 'say-translation';
      paragraph.textContent = result;
      bubble.appendChild(paragraph);
      scrollToEnd(bubble.closest('.say-pane'));
    });
  }

  // With the automatic flag: every mark still in the page, after a player line was shown live or a
  // pane's first history.
  function autoTranslate() {
    if (settings.auto !== '1') return;
    document.querySelectorAll('.translate-mark').forEach(translateLine);
  }

  function onClick(e) {
    var button = e.target.closest && e.target.closest('.translate-mark');
    if (button) translateLine(button);
  }

  document.addEventListener('click', onClick);

  return {
    setData: setData, translate: translate, mark: mark, autoTranslate: autoTranslate, resultText: resultText,
  };
})();

// The translation settings; the secret stays with the workstation (it arrives empty).
function setFanyiData(appId, secret, autoFlag) {
  sayTranslate.setData(appId, autoFlag);
}

// The main window's translation box: text translated into `to`, the result (or the error text)
// handed back for uid's session.
function fanyiWord(uid, to, text) {
  var sessionUid = textOf(uid);
  sayTranslate.translate(text, to).then(function (result) {
    callSlot('returnFanyiData', sessionUid, result);
  });
}
