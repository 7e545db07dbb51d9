'use strict';
// Attempts at signing in, limited per account name and per address: past a limit an attempt is
// answered with the very text of a wrong password, after a short pause and without hashing, so a
// flood neither guesses on nor ties up the service. An attempt that signs in is not counted.
const { WindowCounter } = require('../domain/windowCounter');
const { sha256Hex } = require('../domain/digest');

// A name may be as long as the body allows; a long one is kept as its digest, so each counted name
// costs the same few bytes.
function accountKey(username) {
  return username.length <= 64 ? username : `#${sha256Hex(username)}`;
}

function createLoginGuard(limits) {
  const counter = (keep) => new WindowCounter({ windowMs: limits.windowSeconds * 1000, keep });
  const accounts = counter(limits.maxAttemptsPerAccount);
  const addresses = counter(limits.maxAttemptsPerAddress);

  return {
    refusalDelayMs: limits.refusalDelayMs,

    // Answers whether the attempt may go on to the password check; one that may is counted.
    admit(username, address) {
      const account = accountKey(username);
      if (accounts.count(account) >= limits.maxAttemptsPerAccount) return false;
      if (addresses.count(address) >= limits.maxAttemptsPerAddress) return false;
      accounts.add(account);
      addresses.add(address);
      return true;
    },

    succeeded(username, address) {
      accounts.clear(accountKey(username));
      addresses.forgiveOne(address);
    },

    clear() {
      accounts.clear();
      addresses.clear();
    },
  };
}

module.exports = { createLoginGuard };
