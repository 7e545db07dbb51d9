import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { openPage } from './support/browser.mjs';

let browser;
before(async () => { browser = await openPage(); });
after(async () => { await browser?.close(); });

const md5 = (text) => browser.page.evaluate((t) => getMD5(t), text);

test('RFC 1321 test suite', async () => {
  const vectors = [
    ['', 'd41d8cd98f00b204e9800998ecf8427e'],
    ['a', '0cc175b9c0f1b6a831c399e269772661'],
    ['abc', '900150983cd24fb0d6963f7d28e17f72'],
    ['message digest', 'f96b697d7cb7938d525a2f31aaf161d0'],
    ['abcdefghijklmnopqrstuvwxyz', 'c3fcd3d76192e4007dfb496cca67e13b'],
    ['ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789', 'd174ab98d277d9f5a5611c2c9f419d9f'],
    ['1234567890'.repeat(8), '57edf4a22be3c955ac49da2e2107b67a'],
  ];
  for (const [text, digest] of vectors) assert.equal(await md5(text), digest, JSON.stringify(text));
});

test('hashes UTF-8 bytes, across block boundaries', async () => {
  // 55, 56 and 64 bytes are where the padding spills into a second block.
  const texts = ['中文客服', 'x'.repeat(55), 'x'.repeat(56), 'x'.repeat(64), '😀'.repeat(40), '1700000000player___a___b' + 'QUJD'.repeat(30)];
  for (const text of texts) {
    assert.equal(await md5(text), createHash('md5').update(text, 'utf8').digest('hex'), JSON.stringify(text));
  }
});

test('CR LF counts as a single LF; a lone CR does not', async () => {
  assert.equal(await md5('line one\r\nline two'), await md5('line one\nline two'));
  assert.equal(await md5('a\r\n\r\nb'), createHash('md5').update('a\n\nb').digest('hex'));
  assert.equal(await md5('a\rb'), createHash('md5').update('a\rb').digest('hex'));
});
