'use strict';
// The real-time service's shared state — who is connected, who waits, which forms and rating
// requests are pending — and the parts that act on it, one concern each:
//   send          (sending.js)       emitting to agents, players and overview holders
//   distribution  (distribution.js)  free places, products, offers, asks to take players, queue places
//   sessions      (sessions.js)      opening and closing sessions, the session data agents read
//   lines         (lines.js)         lines between players and agents, stored first, then passed on
// and catchUp.js for lines held while an agent's connection was away.

const { createDirectory } = require('./directory');
const { createStore } = require('./store');
const { Presence } = require('./presence');
const { WaitQueue } = require('./waitQueue');
const { Sender } = require('./sending');
const { Distribution } = require('./distribution');
const { Sessions } = require('./sessions');
const { Lines } = require('./lines');
const { cancelCatchUp } = require('./catchUp');
const { absoluteUrl } = require('../domain/pictureUrl');
const { WindowCounter } = require('../domain/windowCounter');

class Realtime {
  constructor(ctx) {
    this.ctx = ctx;
    this.directory = createDirectory(ctx.db);
    this.store = createStore(ctx.db);
    this.presence = new Presence();
    this.queue = new WaitQueue();
    this.pendingForms = new Map(); // playerUid -> Map(formId -> formName)
    this.ratingRequested = new Map(); // playerUid -> sessionId
    // Joins that created a player, per address, over the last minute.
    this.newPlayerJoins = new WindowCounter({ windowMs: 60 * 1000, keep: ctx.settings.playerLimits.newPlayersPerAddressPerMinute });
    this.send = new Sender(this);
    this.distribution = new Distribution(this);
    this.sessions = new Sessions(this);
    this.lines = new Lines(this);
  }

  // Every picture address that leaves the service is absolute.
  pictureUrl(stored) {
    return absoluteUrl(this.ctx.baseUrl, stored);
  }

  // The store was just reseeded: forget everyone first, so the disconnects below touch no data.
  reset() {
    const sockets = [...this.presence.agents.values(), ...this.presence.players.values()].map((e) => e.socket);
    for (const a of this.presence.agents.values()) cancelCatchUp(a);
    this.presence.clear();
    for (const socket of sockets) socket.disconnect(true);
    this.queue.clear();
    this.distribution.clear();
    this.pendingForms.clear();
    this.ratingRequested.clear();
    this.newPlayerJoins.clear();
  }
}

module.exports = { Realtime };
