'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { loadSettings, LIMIT_DEFAULTS } = require('../src/settings');

const TEST_SETTINGS = path.join(__dirname, '..', 'settings', 'test.json');

test('limit settings keep their defaults member by member and refuse values that let nothing through', () => {
  const dev = loadSettings();
  assert.deepEqual(dev.loginLimits, LIMIT_DEFAULTS.loginLimits, 'the development settings use the defaults');
  const partial = loadSettings({ settingsPath: TEST_SETTINGS, settings: { uploadLimits: { maxTotalBytes: 4096 } } });
  assert.deepEqual(partial.uploadLimits, { perUploaderPerMinute: 600, maxTotalBytes: 4096 }, 'file, override and default together');
  assert.equal(partial.loginLimits.windowSeconds, LIMIT_DEFAULTS.loginLimits.windowSeconds);

  const refused = [
    { tokenIdleSeconds: 0 },
    { tokenIdleSeconds: 'soon' },
    { loginLimits: { maxAttemptsPerAccount: 0 } },
    { loginLimits: { concurrentHashes: -1 } },
    { loginLimits: { refusalDelayMs: -5 } },
    { playerLimits: { unknownWaitingPerProduct: null } },
    { uploadLimits: 'unlimited' },
  ];
  for (const settings of refused) {
    assert.throws(() => loadSettings({ settingsPath: TEST_SETTINGS, settings }), /must be a number above 0/, JSON.stringify(settings));
  }
  assert.equal(loadSettings({ settings: { loginLimits: { refusalDelayMs: 0 } } }).loginLimits.refusalDelayMs, 0, 'no pause at all');
});
