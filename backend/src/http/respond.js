'use strict';
// Every page request is answered with {result, data, error.message}; the helpers keep that shape in one place.

// A refusal whose message is meant for the page (bad input, no right); any other fault is logged and
// answered with a plain "internal error".
class RequestError extends Error {
  constructor(message) {
    super(message);
    this.expose = true;
  }
}

function ok(data) {
  return { result: true, data: data === undefined ? {} : data };
}

function fail(message) {
  return { result: false, data: {}, error: { message } };
}

module.exports = { RequestError, ok, fail };
