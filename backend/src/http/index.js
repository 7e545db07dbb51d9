'use strict';
const { Router } = require('./router');

const MODULES = ['./login', './testControl'];

function buildRouter(ctx) {
  const router = new Router(ctx);
  for (const m of MODULES) require(m).register(router);
  return router;
}

module.exports = { buildRouter };
