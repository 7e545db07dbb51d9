'use strict';
// A handler's fault must cost only the event that caused it, never the server; and it is logged,
// always, so a fault cannot hide behind a client that merely gets no answer.

// detailsOf(): what identifies the connection at the time of the fault (uids, never payloads).
function guarded(log, what, fn, detailsOf = () => ({})) {
  return (...args) => {
    try {
      return fn(...args);
    } catch (err) {
      let details = {};
      try { details = detailsOf(); } catch { /* the fault report must not fail itself */ }
      log.error(`${what} failed`, { ...details, error: err });
      return undefined;
    }
  };
}

module.exports = { guarded };
