'use strict';
// The demo patch: a signed archive built by scripts/sign-patch with the development signer key is
// offered by the version check and served from the patch folder; a missing archive is said in the
// log and nothing is offered.
const test = require('node:test');
const assert = require('node:assert/strict');
const crypto = require('node:crypto');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { startTestServer, postForm } = require('./helpers/server');
const { configureLogging, resetLogging } = require('../src/logger');

const BACKEND = path.join(__dirname, '..');
const SIGN_PATCH = path.join(BACKEND, '..', 'scripts', 'sign-patch');
const DEV_KEY = path.join(BACKEND, 'settings', 'update-signer.dev.pem');
const INSTALLED = 127;

function demoSettings(patchDir) {
  return { patchDir, demoPatch: { enabled: true, file: 'demo.zip', version: { latest: 128, isMust: '0', versionName: '演示', updateContent: '<li>演示</li>' } } };
}

test('the development signer key pair matches the public key in TarvoDesk.dev.ini', () => {
  const ini = fs.readFileSync(path.join(BACKEND, 'settings', 'TarvoDesk.dev.ini'), 'utf8');
  const configured = /^signerPublicKey=(.+)$/m.exec(ini);
  assert.ok(configured, 'TarvoDesk.dev.ini names the update signer');
  assert.equal(execFileSync(process.execPath, [SIGN_PATCH, 'public-key', DEV_KEY], { encoding: 'utf8' }).trim(), configured[1].trim());
});

test('an enabled demo patch is offered as a newer build and its archive is served', async (t) => {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tarvo-demo-patch-'));
  t.after(() => fs.rmSync(work, { recursive: true, force: true }));
  fs.mkdirSync(path.join(work, 'build'));
  fs.writeFileSync(path.join(work, 'build', 'TarvoDesk_Service'), 'program', { mode: 0o755 });
  const patchDir = path.join(work, 'patches');
  execFileSync(process.execPath, [SIGN_PATCH, '--key', DEV_KEY, '--build', '128', path.join(work, 'build'), path.join(patchDir, 'demo.zip')]);

  const srv = await startTestServer(demoSettings(patchDir));
  t.after(() => srv.close());
  const answer = (await postForm(srv.baseUrl, 'api/checkVersion', { versionNo: String(INSTALLED), marketos: '1' })).json;
  assert.equal(answer.result, true);
  assert.equal(answer.data.versionNo, 128);
  assert.equal(answer.data.updateUrl, `${srv.baseUrl}patches/demo.zip`);
  assert.match(answer.data.packSize, /^\d+\.\dMB$/);
  const served = Buffer.from(await (await fetch(answer.data.updateUrl)).arrayBuffer());
  assert.deepEqual(served, fs.readFileSync(path.join(patchDir, 'demo.zip')));
  assert.equal(served.subarray(0, 2).toString('latin1'), 'PK');
  // The detached signature beside it names the product, the offered build and the archive's hash.
  const signature = await (await fetch(`${answer.data.updateUrl}.sig`)).text();
  const sha256 = crypto.createHash('sha256').update(served).digest('hex');
  assert.match(signature, new RegExp(`^tarvo-patch-archive 1\nproduct TarvoDesk\nbuild 128\nsha256 ${sha256}\nsignature [A-Za-z0-9+/]{86}==\n$`));
  const statement = signature.slice(0, signature.indexOf('signature '));
  const publicKey = crypto.createPublicKey(crypto.createPrivateKey(fs.readFileSync(DEV_KEY)));
  assert.ok(crypto.verify(null, Buffer.from(statement), publicKey, Buffer.from(/^signature (.+)$/m.exec(signature)[1], 'base64')));

  // Without the signature the archive is not offered: the updater would refuse it.
  fs.rmSync(path.join(patchDir, 'demo.zip.sig'));
  const again = await startTestServer(demoSettings(patchDir));
  t.after(() => again.close());
  const unsigned = (await postForm(again.baseUrl, 'api/checkVersion', { versionNo: String(INSTALLED), marketos: '1' })).json;
  assert.equal(unsigned.result, false);
});

test('a demo patch without its archive is not offered and the log says why', async (t) => {
  const lines = [];
  delete process.env.TARVO_LOG_LEVEL;
  configureLogging({ sink: (line) => lines.push(line) });
  t.after(resetLogging);
  const srv = await startTestServer(demoSettings(path.join(os.tmpdir(), 'tarvo-no-such-patch-folder')));
  t.after(() => srv.close());
  const answer = (await postForm(srv.baseUrl, 'api/checkVersion', { versionNo: String(INSTALLED), marketos: '1' })).json;
  assert.equal(answer.result, false);
  assert.ok(lines.some((line) => / WARN \[http\.demoPatch\] demo patch not offered: its archive is missing/.test(line)), lines.join('\n'));
});
