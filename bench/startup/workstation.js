'use strict';
// The workstation as an agent leaves it: a data folder with a remembered account and automatic
// login, its own settings for the bench's back end, its pages reachable over the web engine's
// remote-debugging port on loopback, started under the window watcher.
const fs = require('node:fs');
const net = require('node:net');
const path = require('node:path');
const { spawnSync } = require('node:child_process');
const { TOP, writeDeploymentSettings, startWatched } = require('./launch');

const MAIN_WINDOW_TITLE = 'TarvoDesk客服服务系统';

// A loopback port nobody listens on right now.
function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

function rememberAccount({ build, dataDir, account, password, env }) {
  const done = spawnSync(path.join(build, 'bench', 'bench_remember_account'), [dataDir, account],
    { input: `${password}\n`, env, encoding: 'utf8' });
  if (done.status !== 0) throw new Error(`the remembered account was not set up: ${done.stderr || done.error}`);
}

// Starts build/bin/TarvoDesk_Service in a fresh folder under root. systemConf: the agent's own
// settings written beside what the account already has (the settings page's keys). Resolves to
// { program (startWatched), cwd, debugPort, logFile }.
async function startWorkstation({
  build, root, backend, env, account = 'alice', password = 'alice123', systemConf = {}, titles = [MAIN_WINDOW_TITLE],
}) {
  const cwd = fs.mkdtempSync(path.join(root, 'workstation-'));
  for (const d of ['config', 'runtime', 'plugins', path.join('Data', 'Conf')])
    fs.mkdirSync(path.join(cwd, d), { recursive: true, mode: 0o700 });
  const debugPort = await freePort();
  const runEnv = {
    ...env, XDG_CONFIG_HOME: path.join(cwd, 'config'), XDG_RUNTIME_DIR: path.join(cwd, 'runtime'),
    TARVODESK_SETTINGS: path.join(cwd, 'TarvoDesk.ini'), QTWEBENGINE_REMOTE_DEBUGGING: `127.0.0.1:${debugPort}`,
  };
  writeDeploymentSettings(runEnv.TARVODESK_SETTINGS, backend);
  fs.copyFileSync(path.join(TOP, 'resources', 'icon.ico'), path.join(cwd, 'icon.ico'));
  rememberAccount({ build, dataDir: path.join(cwd, 'Data'), account, password, env: runEnv });
  const confFile = path.join(cwd, 'Data', 'Conf', `${account}_SystemConf.data`);
  const conf = fs.existsSync(confFile) ? JSON.parse(fs.readFileSync(confFile, 'utf8')) : {};
  fs.writeFileSync(confFile, JSON.stringify({ ...conf, ...systemConf }));
  const logFile = path.join(cwd, 'workstation.log');
  const program = startWatched({
    watcher: path.join(build, 'bench', 'bench_window_watch'), titles,
    command: path.join(build, 'bin', 'TarvoDesk_Service'), cwd, env: runEnv, logFile,
  });
  return { program, cwd, debugPort, logFile };
}

module.exports = { MAIN_WINDOW_TITLE, startWorkstation, rememberAccount, freePort };
