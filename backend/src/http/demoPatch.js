'use strict';
// The demo patch: when settings.demoPatch.enabled is set (or the server runs with --demo-patch), the
// version check offers the archive settings.demoPatch.file from the patch folder as the newer build
// settings.demoPatch.version.latest, so the whole update can be watched against this back end.
// `npm run demo-patch` builds that archive from ../build/bin as build 128, signed with the
// development signer key settings/update-signer.dev.pem (its public half is update/signerPublicKey
// in TarvoDesk.dev.ini), and the archive's detached signature beside it (<file>.sig), which the
// updater fetches from the same folder before it downloads the archive.
const fs = require('node:fs');
const path = require('node:path');
const { createLogger } = require('../logger');

const log = createLogger('http.demoPatch');
const FILE_NAME = /^[A-Za-z0-9][A-Za-z0-9._-]{0,200}$/;

// Points settings.version at the demo patch when it is enabled and its archive is there; returns the
// version block offered, or null.
function offerDemoPatch(settings) {
  const demo = settings.demoPatch;
  if (!demo || !demo.enabled) return null;
  const file = String(demo.file || '');
  if (!FILE_NAME.test(file)) {
    log.warn('demo patch not offered: the file name is not one the patch folder serves', { file });
    return null;
  }
  const archive = path.join(settings.patchDir, file);
  let stat = null;
  try {
    stat = fs.statSync(archive);
  } catch {
    // missing: said below
  }
  if (!stat || !stat.isFile()) {
    log.warn('demo patch not offered: its archive is missing (build it with `npm run demo-patch`)', { archive });
    return null;
  }
  if (!fs.statSync(`${archive}.sig`, { throwIfNoEntry: false })?.isFile()) {
    log.warn('demo patch not offered: the archive has no signature beside it (build it with `npm run demo-patch`)', { archive });
    return null;
  }
  const megabytes = (stat.size / (1024 * 1024)).toFixed(1);
  settings.version = { ...(demo.version || {}), updateUrl: `patches/${file}`, packSize: `${megabytes}MB` };
  log.info('offering the demo patch', { versionNo: settings.version.latest, archive, bytes: stat.size });
  return settings.version;
}

module.exports = { offerDemoPatch };
