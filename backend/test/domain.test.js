'use strict';
// Rules both halves of the back end apply, at the points where their former copies disagreed.
const test = require('node:test');
const assert = require('node:assert/strict');
const { parsePlayerUid } = require('../src/domain/playerUid');
const { parseInteger } = require('../src/domain/integer');
const { absoluteUrl } = require('../src/domain/pictureUrl');
const { hasRight } = require('../src/domain/rights');

const BASE_URL = 'http://127.0.0.1:18480/';
const PART_LIMIT = 64;

test('player uids split into three parts that cannot be read two ways', () => {
  const cases = [
    ['dragon___ios___90001', { productCode: 'dragon', channelCode: 'ios', playerId: '90001' }],
    ['dragon___web_2___a.b-c', { productCode: 'dragon', channelCode: 'web_2', playerId: 'a.b-c' }],
    ['dragon___a__b___1', null],
    ['dragon____ios___1', null],
    ['dragon___ios', null],
    ['dragon___ios___1___2', null],
    ['dragon______1', null],
    ['dragon___i os___1', null],
    [`dragon___ios___${'9'.repeat(PART_LIMIT + 1)}`, null],
    [42, null],
  ];
  for (const [uid, parts] of cases) assert.deepEqual(parsePlayerUid(uid), parts, String(uid));
});

test('integers are read from numbers and decimal text only', () => {
  const cases = [[7, 7], ['7', 7], [' -12 ', -12], ['1e3', undefined], ['1.5', undefined], [1.5, undefined],
    ['', undefined], ['0x10', undefined], ['9'.repeat(16), undefined], [null, undefined], [[3], undefined]];
  for (const [value, expected] of cases) assert.equal(parseInteger(value), expected, JSON.stringify(value));
});

test('stored picture paths become absolute addresses; absolute ones stay', () => {
  const cases = [['static/avatar/a.png', `${BASE_URL}static/avatar/a.png`], ['/static/a.png', `${BASE_URL}static/a.png`],
    ['https://cdn.example/a.png', 'https://cdn.example/a.png'], ['qrc:/Icon/a.png', 'qrc:/Icon/a.png'],
    ['data:image/png;base64,AAAA', 'data:image/png;base64,AAAA'], ['', ''], [null, '']];
  for (const [stored, expected] of cases) assert.equal(absoluteUrl(BASE_URL, stored), expected, String(stored));
});

test('a top user holds every right; others only the listed ones, whatever the stored form', () => {
  const cases = [
    [{ isTopUser: '1', rights: '[]' }, true],
    [{ isTopUser: 1, rights: null }, true],
    [{ isTopUser: '0', rights: '["tools@assignPlayer"]' }, true],
    [{ isTopUser: '0', rights: '["tools@other"]' }, false],
    [{ isTopUser: '0', rights: 'not json' }, false],
    [{ isTopUser: '0', rights: '{"tools@assignPlayer":1}' }, false],
    [null, false],
  ];
  for (const [agent, expected] of cases) assert.equal(hasRight(agent, 'tools@assignPlayer'), expected, JSON.stringify(agent));
});

test('a window counter forgets what left the window and holds a bounded number of keys and times', () => {
  const { WindowCounter } = require('../src/domain/windowCounter');
  let now = 0;
  const counter = new WindowCounter({ windowMs: 1000, keep: 3, maxKeys: 2, now: () => now });
  for (let i = 0; i < 5; i++) counter.add('a');
  assert.equal(counter.count('a'), 3, 'no more times than kept');
  now = 500;
  counter.add('b');
  counter.forgiveOne('b');
  assert.equal(counter.count('b'), 0, 'an event taken back');
  counter.add('b');
  now = 1000;
  assert.deepEqual([counter.count('a'), counter.count('b')], [0, 1], 'the window has passed for a only');
  counter.add('c');
  counter.add('d');
  assert.equal(counter.times.size, 2, 'at most maxKeys keys');
  assert.deepEqual([counter.count('b'), counter.count('c'), counter.count('d')], [0, 1, 1], 'the least recently counted goes first');
});
