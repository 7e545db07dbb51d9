'use strict';
// Stored picture paths are relative to this server ("static/..."); pages need absolute addresses.
function absoluteUrl(ctx, stored) {
  if (!stored) return '';
  if (/^(https?:|qrc:|data:)/i.test(stored)) return stored;
  return ctx.baseUrl + String(stored).replace(/^\/+/, '');
}

module.exports = { absoluteUrl };
