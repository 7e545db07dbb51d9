import { test } from 'node:test';
import assert from 'node:assert/strict';
import { openPage } from './support/browser.mjs';

// 2024-01-05 01:07:03 UTC
const SECONDS = Date.UTC(2024, 0, 5, 1, 7, 3) / 1000;

const zones = [
  ['Asia/Shanghai', '2024-1-5 09:07:03', '09:07'],
  ['America/New_York', '2024-1-4 20:07:03', '20:07'],
  ['UTC', '2024-1-5 01:07:03', '01:07'],
];

for (const [timezoneId, long, short] of zones) {
  test(`getLocalTime in ${timezoneId}`, async () => {
    const browser = await openPage({ timezoneId });
    try {
      const got = await browser.page.evaluate((s) => ({
        long: getLocalTime(s, true),
        short: getLocalTime(s, false),
        fromText: getLocalTime(String(s), true),
        empty: getLocalTime('', true),
        garbage: getLocalTime('soon', true),
        beyondDates: getLocalTime(1e20, true),
      }), SECONDS);
      assert.deepEqual(got, { long, short, fromText: long, empty: '', garbage: '', beyondDates: '' });
    } finally {
      await browser.close();
    }
  });
}
