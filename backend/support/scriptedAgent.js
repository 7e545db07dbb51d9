'use strict';
// An agent workstation's protocol connection driven by a script (tests, the benchmark): connects to the
// default namespace of the socket port, announces with a login token and keeps every event.

const { io } = require('socket.io-client');
const { EventInbox } = require('./eventInbox');

class ScriptedAgent {
  constructor(socket, identity, { acknowledge = true } = {}) {
    this.socket = socket;
    this.identity = identity;
    this.inbox = new EventInbox();
    // Acknowledges what asks for it, as the workstation's protocol page does (unless told not to,
    // as a connection that dies before its acknowledgements leave).
    socket.onAny((event, data, ack) => {
      this.inbox.push(event, data);
      if (acknowledge && typeof ack === 'function') ack();
    });
    socket.on('disconnect', (reason) => this.inbox.push('disconnect', reason));
  }

  // identity: { uid, token, username?, nickName?, companyId?, avatarUrl? }. Resolves once the
  // service answered the announce; `accepted` tells how.
  static async connect(socketBaseUrl, identity, { timeoutMs = 5000, announce = true, acknowledge = true } = {}) {
    const socket = io(socketBaseUrl, { transports: ['websocket'], forceNew: true, reconnection: false, timeout: timeoutMs });
    const agent = new ScriptedAgent(socket, identity, { acknowledge });
    await new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error('agent could not connect')), timeoutMs);
      socket.once('connect', () => { clearTimeout(timer); resolve(); });
      socket.once('connect_error', (err) => { clearTimeout(timer); reject(err); });
    });
    if (announce) agent.accepted = await agent.announce(timeoutMs);
    return agent;
  }

  async announce(timeoutMs = 5000) {
    const id = this.identity;
    this.emit('SServiceOnLine', {
      uid: id.uid, username: id.username || '', nickName: id.nickName || '', token: id.token,
      companyId: id.companyId || '', avatarUrl: id.avatarUrl || '', clientVersion: 1,
    });
    return this.inbox.next('CGetAuthResult', () => true, timeoutMs);
  }

  emit(event, payload) {
    this.socket.emit(event, payload);
  }

  // Events the service sends as JSON text, parsed.
  async nextJson(event, test = () => true, timeoutMs = 5000) {
    const parse = (d) => (typeof d === 'string' ? JSON.parse(d) : d);
    return parse(await this.inbox.next(event, (d) => test(parse(d)), timeoutMs));
  }

  close() {
    this.socket.close();
  }
}

module.exports = { ScriptedAgent };
