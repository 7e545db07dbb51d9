'use strict';
// A scripted player for programs that are not written in JavaScript (the workstation's integration
// tests): one JSON command per line on standard input, one JSON report per line on standard output.
//
//   node backend/support/playerConsole.js http://127.0.0.1:<socket port>
//
// Commands:
//   {"op":"join","productCode":"dragon","channelCode":"ios","playerId":"7","roleName":"R7"}
//                                          -> {"ev":"joined","uid":…} or {"ev":"failed","message":…}
//   {"op":"say","text":"…"}                -> {"ev":"said","text":…,"status":…}
//   {"op":"picture","file":"/path.png"}    -> {"ev":"said","picture":true,"status":…}
//   {"op":"sayMany","prefix":"L","count":40,"intervalMs":100}
//        writes prefix + 1 … prefix + count in order; a line whose write is not acknowledged (the
//        service went away) is written again after joining anew, until it is acknowledged
//                                          -> {"ev":"saidMany","count":…,"rejoins":…}
// Reports of what the service sends: {"ev":"PAgentMessage","data":…} (each line once, by its id, as the
// player's page shows it), {"ev":"PRecall","data":…}, {"ev":"PForm"…}, {"ev":"PRateRequest"…}, …
// Standard input closing ends the player.

const fs = require('node:fs');
const readline = require('node:readline');
const { ScriptedPlayer } = require('./scriptedPlayer');

const REPORTED = ['PAgentMessage', 'PRecall', 'PForm', 'PRateRequest', 'PSessionEnd', 'PServiceStart', 'PBroadcast'];
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const report = (value) => process.stdout.write(`${JSON.stringify(value)}\n`);

const base = process.argv[2];
let player = null;
let identity = null;
const shownLines = new Set();

function listen(p) {
  for (const event of REPORTED) {
    p.socket.on(event, (data) => {
      if (event === 'PAgentMessage') {
        if (shownLines.has(String(data.id))) return;
        shownLines.add(String(data.id));
      }
      report({ ev: event, data });
    });
  }
}

async function join(id) {
  const p = await ScriptedPlayer.connect(base);
  listen(p);
  const result = await p.tryJoin(id);
  if (!result || result.result !== true) {
    p.close();
    throw new Error((result && result.message) || 'join refused');
  }
  return p;
}

// Joins again with the key of the first join until the service answers.
async function rejoin() {
  for (;;) {
    try {
      if (player) player.close();
      player = await join({ ...identity, playerKey: player ? player.playerKey : identity.playerKey });
      identity.playerKey = player.playerKey;
      return;
    } catch {
      await sleep(200);
    }
  }
}

async function sayUntilAcknowledged(text, counter) {
  for (;;) {
    try {
      if (player.socket.connected) {
        const answer = await player.request('PMessage', { text }, 3000);
        return answer;
      }
    } catch {
      // Not acknowledged: the line is written again once the player is back.
    }
    counter.rejoins += 1;
    await rejoin();
  }
}

const commands = {
  async join(c) {
    identity = { productCode: c.productCode, channelCode: c.channelCode, playerId: c.playerId, roleName: c.roleName };
    player = await join(identity);
    identity.playerKey = player.playerKey;
    report({ ev: 'joined', uid: player.uid });
  },
  async say(c) {
    const answer = await player.say(String(c.text));
    report({ ev: 'said', text: c.text, status: answer && answer.status });
  },
  async picture(c) {
    const answer = await player.sendPicture(fs.readFileSync(c.file));
    report({ ev: 'said', picture: true, status: answer && answer.status });
  },
  async sayMany(c) {
    const counter = { rejoins: 0 };
    for (let i = 1; i <= c.count; i++) {
      await sayUntilAcknowledged(`${c.prefix}${i}`, counter);
      await sleep(c.intervalMs || 0);
    }
    report({ ev: 'saidMany', count: c.count, rejoins: counter.rejoins });
  },
};

const input = readline.createInterface({ input: process.stdin });
let queue = Promise.resolve();
input.on('line', (line) => {
  if (!line.trim()) return;
  queue = queue.then(async () => {
    let command;
    try {
      command = JSON.parse(line);
      await commands[command.op](command);
    } catch (e) {
      report({ ev: 'failed', op: command && command.op, message: e.message });
    }
  });
});
input.on('close', () => queue.finally(() => {
  if (player) player.close();
  process.exit(0);
}));
