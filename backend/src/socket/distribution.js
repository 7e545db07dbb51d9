'use strict';
// Who may take which waiting player: agents' free places and products, offers made to one agent
// (an assignment, a returning player), the asks to take players, and the players' queue places.

const { servedProductIds } = require('./directory');
const { STATUS_ONLINE } = require('./presence');

// An agent is asked to take players at most this often, so asks are spread over agents.
const ASK_INTERVAL_MS = 3000;

class Distribution {
  constructor(rt) {
    this.rt = rt;
    this.offers = new Map(); // agentUid -> Set(playerUid) the agent was asked or assigned to take
  }

  clear() {
    this.offers.clear();
  }

  // The product ids an agent serves, or null for every product of its company.
  productFilter(agentEntry) {
    const ids = servedProductIds(agentEntry.row);
    return ids.length === 0 ? null : new Set(ids);
  }

  servesProduct(agentEntry, productId) {
    const filter = this.productFilter(agentEntry);
    return filter === null || filter.has(productId);
  }

  waitCountFor(agentEntry) {
    return this.rt.queue.matching(agentEntry.companyId, this.productFilter(agentEntry)).length;
  }

  sendWaitCounts(companyId) {
    this.rt.send.toCompanyAgents(companyId, 'CServiceUpdateWaitList', (a) => this.waitCountFor(a));
  }

  capacityOf(agentEntry) {
    const limit = parseInt(agentEntry.row.autoGetPlayerNum, 10) || 0;
    return limit - this.rt.store.openSessionsOfAgent(agentEntry.uid).length;
  }

  addOffer(agentUid, playerUid) {
    if (!this.offers.has(agentUid)) this.offers.set(agentUid, new Set());
    this.offers.get(agentUid).add(playerUid);
  }

  // True once for an offer that was made, consuming it.
  takeOffer(agentUid, playerUid) {
    const set = this.offers.get(agentUid);
    return Boolean(set && set.delete(playerUid));
  }

  dropOffers(agentUid) {
    this.offers.delete(agentUid);
  }

  // Offers waiting players to online agents with free places. The agent's client answers with one
  // SServiceGetUser per place; whoever asks first gets a player, so the asks are spread over agents
  // (most free places first) and never exceed the number of waiting players.
  distribute(companyId) {
    const now = Date.now();
    const agents = this.rt.presence.companyAgents(companyId)
      .filter((a) => a.status === STATUS_ONLINE)
      .map((a) => ({ a, free: this.capacityOf(a) }))
      .filter((x) => x.free > 0)
      .sort((x, y) => y.free - x.free);
    let unclaimed = this.rt.queue.ofCompany(companyId).length;
    for (const { a, free } of agents) {
      if (unclaimed <= 0) break;
      const n = Math.min(free, this.waitCountFor(a), unclaimed);
      if (n <= 0 || now - a.lastAskAt < ASK_INTERVAL_MS) continue;
      a.lastAskAt = now;
      unclaimed -= n;
      a.socket.emit('CServiceNeedGetUser', n);
    }
  }

  distributeAll() {
    const companies = new Set([...this.rt.queue.entries.values()].map((e) => e.companyId));
    for (const c of companies) this.distribute(c);
  }

  // Each waiting player learns its place among those waiting for the same product.
  sendQueuePositions(companyId) {
    const counts = new Map();
    for (const e of this.rt.queue.ofCompany(companyId)) {
      const position = (counts.get(e.productId) || 0) + 1;
      counts.set(e.productId, position);
      this.rt.send.toPlayer(e.uid, 'PQueue', { position });
    }
  }
}

module.exports = { Distribution };
