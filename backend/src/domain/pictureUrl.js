'use strict';
// Picture paths are stored relative to the HTTP port ("static/..."). Pages of the workstation are loaded
// from the program's own resources and players load pictures from elsewhere, so every picture address
// that leaves the service is absolute; addresses that already are (web, resource, data) stay as they are.

function absoluteUrl(baseUrl, stored) {
  if (!stored) return '';
  if (/^(https?:|qrc:|data:)/i.test(stored)) return stored;
  return `${baseUrl || ''}${String(stored).replace(/^\/+/, '')}`;
}

module.exports = { absoluteUrl };
