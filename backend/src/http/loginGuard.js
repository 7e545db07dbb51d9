'use strict';
// Attempts at signing in, limited per account name and per address: past a limit an attempt is
// answered with the very text of a wrong password, after a short pause and without hashing, so a
// flood neither guesses on nor ties up the service. An attempt that signs in is not counted.
const { WindowCounter } = require('../domain/windowCounter');

function createLoginGuard(limits) {
  const counter = (keep) => new WindowCounter({ windowMs: limits.windowSeconds * 1000, keep });
  const accounts = counter(limits.maxAttemptsPerAccount);
  const addresses = counter(limits.maxAttemptsPerAddress);

  return {
    refusalDelayMs: limits.refusalDelayMs,

    // Answers whether the attempt may go on to the password check; one that may is counted.
    admit(username, address) {
      if (accounts.count(username) >= limits.maxAttemptsPerAccount) return false;
      if (addresses.count(address) >= limits.maxAttemptsPerAddress) return false;
      accounts.add(username);
      addresses.add(address);
      return true;
    },

    succeeded(username, address) {
      accounts.clear(username);
      addresses.forgiveOne(address);
    },

    clear() {
      accounts.clear();
      addresses.clear();
    },
  };
}

module.exports = { createLoginGuard };
