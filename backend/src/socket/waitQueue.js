'use strict';
// Players waiting for an agent, oldest first. In memory: a restart of the server empties it and the
// players' clients join again.

class WaitQueue {
  constructor() {
    this.entries = new Map(); // playerUid -> { uid, companyId, productId, productCode, userRoleName, time, postMessage }
  }

  clear() {
    this.entries.clear();
  }

  add(entry) {
    const old = this.entries.get(entry.uid);
    this.entries.set(entry.uid, old ? { ...old, ...entry, time: old.time } : entry);
  }

  remove(uid) {
    const entry = this.entries.get(uid) || null;
    this.entries.delete(uid);
    return entry;
  }

  get(uid) {
    return this.entries.get(uid) || null;
  }

  // Waiting players an agent may receive: same company, and a product the agent serves.
  matching(companyId, productIds) {
    const all = [...this.entries.values()].filter((e) => e.companyId === companyId);
    return productIds === null ? all : all.filter((e) => productIds.has(e.productId));
  }

  ofCompany(companyId) {
    return this.matching(companyId, null);
  }
}

module.exports = { WaitQueue };
