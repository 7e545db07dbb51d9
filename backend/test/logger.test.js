'use strict';
// The back end's logger: levels per line, a name per module, errors always written, no secrets.
const test = require('node:test');
const assert = require('node:assert/strict');
const { createLogger, configureLogging, resetLogging } = require('../src/logger');
const { guarded } = require('../src/socket/guarded');

// Collects what the logger writes for one test.
function captureLog(t, level) {
  delete process.env.TARVO_LOG_LEVEL;
  const lines = [];
  configureLogging({ level, sink: (line) => lines.push(line) });
  t.after(resetLogging);
  return lines;
}

test('lines below the level are dropped, errors are written at any level', (t) => {
  const lines = captureLog(t, 'warn');
  const log = createLogger('http.login');
  log.debug('d');
  log.info('i');
  log.warn('w', { uid: '10002' });
  assert.equal(lines.length, 1);
  assert.match(lines[0], /^\S+ WARN \[http\.login\] w \{"uid":"10002"\}$/);

  // No level is quieter than "error": an unknown name leaves the level as it was.
  configureLogging({ level: 'silent' });
  log.warn('still shown');
  log.error('always shown');
  assert.deepEqual(lines.slice(1).map((l) => l.split(' ').slice(1, 4).join(' ')),
    ['WARN [http.login] still', 'ERROR [http.login] always']);
});

test('tokens, passwords, keys and signatures never reach the log', (t) => {
  const lines = captureLog(t, 'debug');
  const secrets = ['t0ken-value', 'pa55word', 'k3y-value', 's1gn-value', 'digest-value'];
  createLogger('socket').error('login body password=pa55word&sign=s1gn-value refused', {
    token: 't0ken-value',
    uid: '10002',
    nested: { playerKey: 'k3y-value', passwordDigest: 'digest-value' },
    error: new Error('announce {"uid":"10002","token":"t0ken-value"} failed'),
  });
  const written = lines.join('\n');
  for (const s of secrets) assert.ok(!written.includes(s), `${s} is hidden`);
  assert.ok(written.includes('10002'), 'what is not secret stays readable');
  assert.match(written, /Error: announce/, 'the error is written with its stack');
});

test('a failing event handler is logged with its connection and costs only that event', (t) => {
  const lines = captureLog(t, 'error');
  const handler = guarded(createLogger('socket'), 'agent event SServiceMessage', () => { throw new Error('store is gone'); },
    () => ({ agentUid: '10002' }));
  assert.doesNotThrow(() => handler({ token: 'secret-token' }));
  assert.equal(lines.length, 1);
  assert.match(lines[0], /ERROR \[socket\] agent event SServiceMessage failed \{"agentUid":"10002"\}\nError: store is gone/);
  assert.ok(!lines[0].includes('secret-token'), 'the payload is not logged');
});
