/*
 * The version check of the action centre page. The main window calls checkVersion with its build
 * number (once after start-up, and whenever the agent asks); the service's answer goes back to the
 * main window as it came, newer build or not, and the main window decides what the agent sees. A
 * failed or timed-out request changes nothing. Loaded after actionCenter.js, whose agent (uid,
 * token) it sends along.
 */

var versionCheck = (function () {
  var VERSION_CHECK_PATH = 'api/checkVersion';
  var VERSION_CHECK_TIMEOUT_MS = 3000;

  // Returns the request's promise, settled when it has ended, or nothing when no request was made.
  function checkVersion(version) {
    if (typeof service === 'undefined' || !service.post) return undefined;
    // The service answers without the agent too, so the check does not wait for loadSayTypeList.
    var agentUid = typeof uid === 'undefined' ? '' : textOf(uid);
    var agentToken = typeof token === 'undefined' ? '' : textOf(token);
    var fields = [['uid', agentUid], ['token', agentToken], ['versionNo', textOf(version)], ['marketos', '1'],
                  ['format', 'json']];
    return service.post(VERSION_CHECK_PATH, fields, VERSION_CHECK_TIMEOUT_MS)
      .then(function (answer) {
        callSlot('checkVersionUpdateResult', answer);
      }, function (e) {
        if (window.console) console.warn('actionCenter: version check failed: ' + (e && e.message));
      });
  }

  return { checkVersion: checkVersion };
})();

// The main window asks with its build number.
function checkVersion(version) {
  return versionCheck.checkVersion(version);
}
