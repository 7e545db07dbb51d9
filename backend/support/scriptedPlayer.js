'use strict';
// A player driven by a script (tests, benchmarks): joins the "/player" namespace of the socket port
// as a player of a product, writes lines and pictures, answers forms and rating requests, and keeps
// everything the service sends it.
//
//   const player = await ScriptedPlayer.join('http://127.0.0.1:18424', { productCode: 'dragon',
//     channelCode: 'ios', playerId: '4711', roleName: 'Hero' });
//   await player.say('hello');
//   const line = await player.inbox.next('PAgentMessage');

const { io } = require('socket.io-client');
const { EventInbox } = require('./eventInbox');

const SERVER_EVENTS = ['PJoinResult', 'PHistory', 'PAgentMessage', 'PRecall', 'PServiceStart', 'PSessionEnd',
  'PQueue', 'PForm', 'PRateRequest', 'PBroadcast', 'PReplaced'];

class ScriptedPlayer {
  constructor(socket) {
    this.socket = socket;
    this.inbox = new EventInbox();
    this.uid = '';
    this.playerKey = '';
    for (const event of SERVER_EVENTS) {
      socket.on(event, (data, ack) => {
        // Acknowledging an agent's line is what marks it delivered on the server.
        if (typeof ack === 'function') ack();
        this.inbox.push(event, data);
      });
    }
    socket.on('disconnect', (reason) => this.inbox.push('disconnect', reason));
  }

  // A connection to the player namespace that has not joined yet; localAddress: the loopback address
  // to connect from (limits are kept per address).
  static async connect(socketBaseUrl, { timeoutMs = 5000, localAddress } = {}) {
    const socket = io(`${socketBaseUrl.replace(/\/$/, '')}/player`, {
      transports: ['websocket'], forceNew: true, reconnection: false, timeout: timeoutMs, localAddress,
    });
    const player = new ScriptedPlayer(socket);
    await new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error('player could not connect')), timeoutMs);
      socket.once('connect', () => { clearTimeout(timer); resolve(); });
      socket.once('connect_error', (err) => { clearTimeout(timer); reject(err); });
    });
    return player;
  }

  // identity: productCode, channelCode, playerId, and optionally playerKey (from an earlier join),
  // roleName, roleServer, channelName, deviceId, deviceName, deviceOs, avatarUrl. Resolves with the
  // service's answer, accepted or not.
  async tryJoin(identity, timeoutMs = 5000) {
    this.socket.emit('PJoin', identity);
    const result = await this.inbox.next('PJoinResult', () => true, timeoutMs);
    if (result && result.result === true) {
      this.uid = result.uid;
      this.playerKey = result.playerKey;
      this.joinResult = result;
    }
    return result;
  }

  // Connects and joins; rejects when the join is refused.
  static async join(socketBaseUrl, identity, { timeoutMs = 5000 } = {}) {
    const player = await ScriptedPlayer.connect(socketBaseUrl, { timeoutMs });
    const result = await player.tryJoin(identity, timeoutMs);
    if (!result || result.result !== true) {
      player.close();
      throw new Error(`join refused: ${result && result.message}`);
    }
    return player;
  }

  request(event, payload, timeoutMs = 5000) {
    return this.socket.timeout(timeoutMs).emitWithAck(event, payload);
  }

  say(text) {
    return this.request('PMessage', { text });
  }

  sendPicture(buffer) {
    return this.request('PPicture', { data: Buffer.from(buffer).toString('base64') });
  }

  rate(score) {
    return this.request('PRate', { score });
  }

  answerForm(formId, values) {
    return this.request('PFormAnswer', { formId, values });
  }

  end() {
    return this.request('PEnd', {});
  }

  close() {
    this.socket.close();
  }
}

module.exports = { ScriptedPlayer };
