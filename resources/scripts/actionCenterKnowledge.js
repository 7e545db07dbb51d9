/*
 * The action centre's knowledge base tab: a search over the company's questions and answers,
 * each result a title that shows or hides its answer. Loaded after actionCenter.js, whose uid and
 * token it reads. Titles and answers come from the service and are put in as text.
 */

var centreKnowledge = (function () {
  var KNOWLEDGE_PATH = 'api/getCQList';
  var KNOWLEDGE_TIMEOUT_MS = 3000;
  // The chat page's "search this" waits this long after switching to the tab.
  var SEARCH_PROBLEM_DELAY_MS = 50;
  var NOTHING_FOUND_TEXT = '没有找到与此有关的内容';

  var knowledgeOpened = false;
  // Every search has a number; an answer that arrives after a newer search was started is dropped,
  // so the list always belongs to the words in the field.
  var knowledgeSearches = 0;

  function drawKnowledge(list) {
    var ul = document.getElementById('knowledgeList');
    ul.replaceChildren();
    list.filter(isObject).forEach(function (row) {
      var li = document.createElement('li');
      li.className = 'knowledge-entry';
      li.dataset.id = textOf(row.id);
      var title = document.createElement('div');
      title.className = 'knowledge-title';
      title.textContent = textOf(row.problemName);
      var answer = document.createElement('div');
      answer.className = 'knowledge-answer';
      answer.textContent = textOf(row.problemAnswer) + '!';
      answer.hidden = true;
      li.appendChild(title);
      li.appendChild(answer);
      ul.appendChild(li);
    });
    var empty = document.getElementById('knowledgeEmpty');
    empty.textContent = NOTHING_FOUND_TEXT;
    empty.hidden = ul.children.length > 0;
  }

  // Searches with the words in the field. A failed search leaves the list as it was. Settles when
  // the answer has been handled.
  function searchKnowledge() {
    var number = ++knowledgeSearches;
    if (uid === '' || token === '') return Promise.resolve();
    var fields = [['uid', uid], ['token', token], ['kw', textOf($('#knowledgeField').val())], ['format', 'json']];
    return postJson(KNOWLEDGE_PATH, fields, KNOWLEDGE_TIMEOUT_MS).then(function (answer) {
      if (answer.result !== true || !Array.isArray(answer.data)) throw new Error('the answer has no entries');
      if (number === knowledgeSearches) drawKnowledge(answer.data);
    }).catch(function (e) {
      if (window.console) console.warn('actionCenter: knowledge base not searched: ' + (e && e.message));
    });
  }

  // The tab's first opening searches with an empty field.
  function openKnowledge() {
    if (knowledgeOpened) return undefined;
    knowledgeOpened = true;
    return searchKnowledge();
  }

  // From the chat page: look the text up in the knowledge base.
  function searchProblem(text) {
    centrePlayers.selectPage('[data-page=knowledge]');
    $('#knowledgeField').val(textOf(text));
    return new Promise(function (resolve) {
      setTimeout(function () { resolve(searchKnowledge()); }, SEARCH_PROBLEM_DELAY_MS);
    });
  }

  $(function () {
    $('#actionTabs').on('click', '.action-tab[data-page=knowledge]', function () { openKnowledge(); });
    $('#knowledgeField').on('input', function () { searchKnowledge(); });
    $('#knowledgeSearch').on('click', function () { searchKnowledge(); });
    $('#knowledgeList').on('click', '.knowledge-title', function () {
      var answer = this.parentNode.querySelector('.knowledge-answer');
      answer.hidden = !answer.hidden;
      $(this.parentNode).toggleClass('is-open', !answer.hidden);
    });
  });

  return { searchKnowledge: searchKnowledge, searchProblem: searchProblem };
})();

// A search with the words in the field.
function searchKnowledge() {
  return centreKnowledge.searchKnowledge();
}

// The chat page asks to look a text up.
function searchProblem(text) {
  return centreKnowledge.searchProblem(text);
}
