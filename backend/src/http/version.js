'use strict';
// "api/checkVersion": answers from settings.version. result false = no newer build. The updater's page
// asks without identity, so the answer is public.
const { ok, fail } = require('./respond');
const { absoluteUrl } = require('../domain/pictureUrl');
const { toBase64 } = require('../domain/base64');

function register(router) {
  const ctx = router.ctx;
  router.api('api/checkVersion', {}, ({ form }) => {
    const v = ctx.settings.version || {};
    const latest = Number(v.latest) || 0;
    const asked = /^\d{1,9}$/.test(String(form.versionNo || '').trim()) ? Number(form.versionNo.trim()) : null;
    if (asked === null) return fail('版本号无效');
    if (latest <= asked || !v.updateUrl) return fail('当前版本已是最新');
    return ok({
      versionNo: latest,
      isMust: String(v.isMust ?? '0'),
      updateUrl: absoluteUrl(ctx.baseUrl, v.updateUrl),
      versionName: String(v.versionName || ''),
      packSize: String(v.packSize || ''),
      updateContent: toBase64(v.updateContent),
    });
  });
}

module.exports = { register };
