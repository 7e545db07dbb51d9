'use strict';
// Test control, mounted only when the server was started with --test-control.
const { resetToSeed } = require('../db');
const { ok, fail } = require('./respond');
const { sendJson } = require('../httpReply');
const { createLogger } = require('../logger');

const log = createLogger('http.testControl');

function register(router) {
  const ctx = router.ctx;
  if (!ctx.testControl) return;
  router.raw('test/reset', (req, res) => {
    req.resume();
    if (req.method !== 'POST') return sendJson(res, 405, fail('POST expected'));
    resetToSeed(ctx.db, ctx.settings.seedFile);
    log.info('store reset to the seed');
    ctx.files.removeAll();
    ctx.bus.emit('reset');
    return sendJson(res, 200, ok({}));
  });
}

module.exports = { register };
