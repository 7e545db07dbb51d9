'use strict';
const { Router } = require('./router');

const MODULES = ['./login', './testControl', './fileRoutes', './attendance', './players', './history', './office',
  './version', './translate', './portal'];

function buildRouter(ctx) {
  const router = new Router(ctx);
  for (const m of MODULES) require(m).register(router);
  return router;
}

module.exports = { buildRouter };
