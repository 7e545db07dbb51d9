'use strict';
// Test control only: what each agent's connections received and sent, newest last, bounded.

const LIMIT = 2000;

class SocketLog {
  constructor() {
    this.byUid = new Map();
  }

  record(uid, direction, event, data) {
    if (!uid) return;
    // Announces carry the login token; the log shows that one was sent, never its value.
    if (data && typeof data === 'object' && typeof data.token === 'string') data = { ...data, token: '(hidden)' };
    if (!this.byUid.has(uid)) this.byUid.set(uid, []);
    const list = this.byUid.get(uid);
    list.push({ direction, event, data: data === undefined ? null : data, time: Date.now() });
    if (list.length > LIMIT) list.splice(0, list.length - LIMIT);
  }

  // Registers both directions of one agent connection. The uid is the announced one, or the one
  // the connection claimed in its announce, so refused announces can be inspected too.
  watch(socket) {
    const uidOf = (event, data) => {
      if (socket.data.agentUid) return socket.data.agentUid;
      if (event === 'SServiceOnLine') {
        let p = data;
        if (typeof p === 'string') { try { p = JSON.parse(p); } catch { p = null; } }
        if (p && typeof p.uid === 'string') return p.uid;
      }
      return socket.data.claimedUid;
    };
    socket.onAny((event, data) => this.record(uidOf(event, data), 'received', event, data));
    socket.onAnyOutgoing((event, data) => this.record(uidOf(event, data), 'sent', event, data));
  }

  entries(uid) {
    return this.byUid.get(uid) || [];
  }

  clear() {
    this.byUid.clear();
  }
}

module.exports = { SocketLog };
