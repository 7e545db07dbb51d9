import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { openPage } from './support/browser.mjs';

let browser;
before(async () => { browser = await openPage(); });
after(async () => { await browser?.close(); });

const b64 = (text) => Buffer.from(text, 'utf8').toString('base64');
const bytesB64 = (bytes) => Buffer.from(bytes).toString('base64');

// Random texts mixing ASCII, Chinese, other BMP letters and astral characters (surrogate pairs).
function randomText(random) {
  const ranges = [[0x20, 0x7e], [0x4e00, 0x9fa5], [0x80, 0x7ff], [0xe000, 0xfffd], [0x1f300, 0x1faff], [0x10000, 0x10ffff]];
  let text = '';
  const length = Math.floor(random() * 40);
  for (let i = 0; i < length; i++) {
    const [lo, hi] = ranges[Math.floor(random() * ranges.length)];
    text += String.fromCodePoint(lo + Math.floor(random() * (hi - lo + 1)));
  }
  return text;
}

function seeded(seed) {
  return () => {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return seed / 2147483648;
  };
}

test('random Unicode texts encode like Node and decode back unchanged', async () => {
  const random = seeded(20240105);
  const texts = Array.from({ length: 300 }, () => randomText(random));
  const results = await browser.page.evaluate((ts) =>
    ts.map((t) => ({ encoded: base64_encode(t), decoded: base64_decode(base64_encode(t)) })), texts);
  texts.forEach((text, i) => {
    assert.equal(results[i].encoded, b64(text), `encoding of ${JSON.stringify(text)}`);
    assert.equal(results[i].decoded, text, `round trip of ${JSON.stringify(text)}`);
  });
});

test('encoding: fixed cases and lone surrogate halves', async () => {
  const cases = [
    ['abc', 'YWJj'],
    ['ab', 'YWI='],
    ['a', 'YQ=='],
    ['', ''],
    ['中', b64('中')],
    ['a\ud800b', b64('a?b')],
    ['\udc00', b64('?')],
    ['\ud83d\ude00', b64('😀')],
  ];
  const got = await browser.page.evaluate((cs) => cs.map(([t]) => base64_encode(t)), cases);
  cases.forEach(([text, expected], i) => assert.equal(got[i], expected, JSON.stringify(text)));
});

test('decoding: rejections give the empty text, padding ends the data', async () => {
  const cases = [
    ['YWJ', ''],                    // length not a multiple of 4
    ['YW Jj', ''],                  // a blank inside
    ['YWJj\r\n', ''],               // line break
    ['YW-j', ''],                   // outside the alphabet
    ['YW*j', ''],
    ['中中中中', ''],
    ['====', ''],
    ['YWJj', 'abc'],
    ['YWI=', 'ab'],
    ['YQ==YWJj', 'a'],              // nothing after the first "=" is read
    [b64('中文 text'), '中文 text'],
    [bytesB64([0x61, 0xf8, 0x88, 0x80, 0x80, 0x80, 0x62]), 'a?b'],        // five-byte sequence
    [bytesB64([0x61, 0xfc, 0x84, 0x80, 0x80, 0x80, 0x80, 0x62]), 'a?b'],  // six-byte sequence
    [bytesB64([0x61, 0xe4, 0xb8, 0x62]), 'a\ufffd\ufffdb'],  // cut-off sequence: no character
  ];
  const got = await browser.page.evaluate((cs) => cs.map(([t]) => base64_decode(t)), cases);
  cases.forEach(([input, expected], i) => assert.equal(got[i], expected, JSON.stringify(input)));
});

test('pure ASCII decodes byte for byte, control characters included', async () => {
  const text = Array.from({ length: 128 }, (_, i) => String.fromCharCode(i)).join('').repeat(100);
  const got = await browser.page.evaluate((t) => base64_decode(t), b64(text));
  assert.equal(got, text);
});
