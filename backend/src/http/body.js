'use strict';
// Reading request bodies with a hard size limit, so an oversized upload is refused without being held
// in memory.
const { RequestError } = require('./respond');

function readBody(req, limit) {
  return new Promise((resolve, reject) => {
    const declared = Number(req.headers['content-length']);
    if (Number.isFinite(declared) && declared > limit) {
      req.resume();
      reject(new RequestError('上传内容过大'));
      return;
    }
    const chunks = [];
    let size = 0;
    let tooBig = false;
    req.on('data', (chunk) => {
      if (tooBig) return;
      size += chunk.length;
      if (size > limit) {
        tooBig = true;
        chunks.length = 0;
        return;
      }
      chunks.push(chunk);
    });
    req.on('end', () => (tooBig ? reject(new RequestError('上传内容过大')) : resolve(Buffer.concat(chunks))));
    req.on('error', reject);
  });
}

// Form bodies are UTF-8 and URL-encoded; a repeated field keeps its first value.
function parseForm(text) {
  const out = Object.create(null);
  for (const [k, v] of new URLSearchParams(text)) if (!(k in out)) out[k] = v;
  return out;
}

module.exports = { readBody, parseForm };
