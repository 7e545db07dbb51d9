'use strict';
// Integers arrive as numbers (socket payloads) or as decimal text (forms, and payloads from pages that
// pass values on as they hold them). At most 15 digits, so every accepted value is exact.

const DECIMAL = /^-?\d{1,15}$/;

// The integer, or undefined for anything else (fractions, exponents, empty or padded-out text).
function parseInteger(value) {
  let n;
  if (typeof value === 'number') n = value;
  else if (typeof value === 'string' && DECIMAL.test(value.trim())) n = Number(value.trim());
  else return undefined;
  return Number.isInteger(n) ? n : undefined;
}

module.exports = { parseInteger };
