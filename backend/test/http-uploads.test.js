'use strict';
// Picture uploads: only an agent with its login token or a player with its key may upload, each within
// a rate per minute, and the upload folder within a total size. A refused picture leaves no file.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { startTestServer, startSocketTest, postForm, loginAs } = require('./helpers/server');
const { ACCOUNTS, COMPANY, PLAYERS, seededPlayer } = require('./helpers/seed');
const { ScriptedPlayer } = require('../support/scriptedPlayer');
const { configureLogging, resetLogging } = require('../src/logger');

// The start of a PNG file: enough for the upload to be taken for one.
const PNG = Buffer.from('89504e470d0a1a0a0000000d4948445200000001000000010806000000', 'hex');
const NOT_ALLOWED = '无权上传';
const EXPIRED = '登录已失效，请重新登录';
const TOO_OFTEN = '上传过于频繁, 请稍后再试';
const FULL = '图片存储空间已满';

function upload(srv, fields) {
  return postForm(srv.baseUrl, 'apiForFile/receivePlayerFiles', { imgData: PNG.toString('base64'), ...fields }).then((r) => r.json);
}

function files(srv) {
  return fs.readdirSync(srv.ctx.settings.uploadDir).length;
}

test('an upload needs the agent\'s login token or the player\'s key', async (t) => {
  const srv = await startTestServer();
  t.after(() => srv.close());
  const alice = await loginAs(srv, ACCOUNTS.alice);
  const bob = await loginAs(srv, ACCOUNTS.bob);
  const player = seededPlayer(PLAYERS.dragonIos);
  const asAgent = { companyId: COMPANY.stars, playerUid: `server_${alice.uid}`, uid: alice.uid, token: alice.token };
  const asPlayer = { companyId: COMPANY.stars, playerUid: PLAYERS.dragonIos, playerKey: player.playerKey };
  const cases = [
    { name: 'agent with its token', fields: asAgent, answer: true },
    { name: 'player with its key', fields: asPlayer, answer: true },
    { name: 'agent name without a token', fields: { companyId: COMPANY.stars, playerUid: `server_${alice.uid}` }, answer: NOT_ALLOWED },
    { name: 'agent with a wrong token', fields: { ...asAgent, token: 'f'.repeat(48) }, answer: EXPIRED },
    { name: 'agent with a colleague\'s token', fields: { ...asAgent, token: bob.token }, answer: EXPIRED },
    { name: 'agent uid without its token', fields: { ...asAgent, token: undefined }, answer: EXPIRED },
    { name: 'player without its key', fields: { ...asPlayer, playerKey: undefined }, answer: NOT_ALLOWED },
    { name: 'player with a wrong key', fields: { ...asPlayer, playerKey: 'f'.repeat(player.playerKey.length) }, answer: NOT_ALLOWED },
    { name: 'player with another player\'s key', fields: { ...asPlayer, playerKey: seededPlayer(PLAYERS.dragonAndroid).playerKey }, answer: NOT_ALLOWED },
    { name: 'player named for another company', fields: { ...asPlayer, companyId: COMPANY.farm }, answer: NOT_ALLOWED },
    { name: 'player the store does not know', fields: { ...asPlayer, playerUid: 'dragon___ios___99999' }, answer: NOT_ALLOWED },
  ];
  for (const c of cases) {
    const fields = Object.fromEntries(Object.entries(c.fields).filter(([, v]) => v !== undefined));
    const before = files(srv);
    const json = await upload(srv, fields);
    if (c.answer === true) {
      assert.equal(json.result, true, c.name);
      assert.equal(files(srv), before + 1, `${c.name}: stored`);
    } else {
      assert.deepEqual([json.result, json.error.message], [false, c.answer], c.name);
      assert.equal(files(srv), before, `${c.name}: no file`);
    }
  }
});

// The same rate holds for a player's pictures over the chat connection and over HTTP.
test('each uploader has its rate per minute, whichever way the pictures come', async (t) => {
  const { server, url, track } = await startSocketTest(t, { uploadLimits: { perUploaderPerMinute: 2 } });
  const alice = await loginAs(server, ACCOUNTS.alice);
  const asAgent = { uid: alice.uid, token: alice.token };
  const player = track(await ScriptedPlayer.join(url, seededPlayer(PLAYERS.dragonIos)));
  const asPlayer = { companyId: COMPANY.stars, playerUid: PLAYERS.dragonIos, playerKey: seededPlayer(PLAYERS.dragonIos).playerKey };

  for (let i = 0; i < 2; i++) assert.equal((await upload(server, asAgent)).result, true, `agent picture ${i + 1}`);
  assert.equal((await upload(server, asAgent)).error.message, TOO_OFTEN, 'agent, third picture');
  assert.equal((await upload(server, asPlayer)).result, true, 'another uploader');
  assert.equal((await player.sendPicture(PNG)).result, true, 'the player over the chat connection');
  const before = files(server);
  assert.deepEqual(await player.sendPicture(PNG), { result: false, message: TOO_OFTEN }, 'the player, third picture');
  assert.equal((await upload(server, asPlayer)).error.message, TOO_OFTEN, 'the player over HTTP');
  assert.equal(files(server), before, 'refused pictures leave no file');

  t.mock.timers.enable({ apis: ['Date'], now: Date.now() });
  t.mock.timers.tick(60 * 1000 + 1);
  assert.equal((await upload(server, asAgent)).result, true, 'a minute later');
});

// The folder's size counts what was there before the service started; a full folder is logged.
test('the upload folder holds no more than its total size', async (t) => {
  const lines = [];
  configureLogging({ sink: (line) => lines.push(line) });
  t.after(resetLogging);
  const probe = await startTestServer();
  const uploadDir = path.join(probe.dir, 'kept-uploads');
  fs.mkdirSync(uploadDir);
  fs.writeFileSync(path.join(uploadDir, 'a'.repeat(32)), Buffer.alloc(1000));
  const srv = await startTestServer({ uploadDir, uploadLimits: { maxTotalBytes: 1000 + 2 * PNG.length } });
  t.after(async () => { await srv.close(); await probe.close(); });
  const alice = await loginAs(srv, ACCOUNTS.alice);
  const asAgent = { uid: alice.uid, token: alice.token };
  for (let i = 0; i < 2; i++) assert.equal((await upload(srv, asAgent)).result, true, `picture ${i + 1}`);
  assert.deepEqual([(await upload(srv, asAgent)).error.message, files(srv)], [FULL, 3], 'full: refused, no file');
  assert.ok(lines.some((line) => / WARN \[files\] upload refused: the upload folder is full/.test(line)), lines.join('\n'));
});
