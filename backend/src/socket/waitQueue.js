'use strict';
// Players waiting for an agent, oldest first. In memory: a restart of the server empties it and the
// players' clients join again.

class WaitQueue {
  constructor() {
    // playerUid -> { uid, companyId, productId, productCode, userRoleName, time, postMessage, unknown }
    this.entries = new Map();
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

  // Waiting players of the product that no agent has served yet.
  unknownWaiting(productCode) {
    let n = 0;
    for (const e of this.entries.values()) if (e.unknown && e.productCode === productCode) n++;
    return n;
  }

  ofCompany(companyId) {
    return this.matching(companyId, null);
  }
}

module.exports = { WaitQueue };
