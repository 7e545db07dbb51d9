'use strict';
// A conversation between a scripted player and the workstation's agent, driven through the real
// pages: the player list (userList.html) is clicked as a person clicks it, the chat page
// (sayBox.html) is read to see a line arrive.
const fs = require('node:fs');
const path = require('node:path');
const { TOP } = require('./launch');
const { until } = require('./devtools');

const { ScriptedPlayer } = require(path.join(TOP, 'backend', 'support', 'scriptedPlayer'));

const FACES = 103; // resources/icons/face/0.gif .. 103.gif
const PICTURE = fs.readFileSync(path.join(TOP, 'resources', 'icons', 'cutScreen.png'));

// The n-th line a player writes; mark makes it findable in the chat page's document. Every line
// holds faces; every third a phone number as well, the way players leave one for a call back.
function playerLine(mark, n) {
  const face = (k) => `[s:${(n * 7 + k * 13) % (FACES + 1)}]`;
  const phone = n % 3 === 0 ? ` 请回电 138${String(10000000 + ((n * 7919) % 89999999)).slice(0, 8)}` : '';
  return `${mark} 第${n}句 ${face(0)} 我的账号登不上了 ${face(1)}${phone} ${face(2)}`;
}

const entrySelector = (uid) => `.user-entry[data-uid=${JSON.stringify(String(uid))}]`;

// Joins a player and waits for the agent (online, taking players automatically) to take it.
async function joinAndBeTaken({ backend, userList, playerId, timeoutMs }) {
  const player = await ScriptedPlayer.join(`http://127.0.0.1:${backend.socketPort}`,
    { productCode: 'dragon', channelCode: 'bench', playerId, roleName: `玩家${playerId}` });
  try {
    await until(() => userList.evaluate(`!!document.querySelector(${JSON.stringify(entrySelector(player.uid))})`),
      timeoutMs, `the agent to take player ${playerId}`);
  } catch (e) {
    player.close();
    throw e;
  }
  return player;
}

// A click on the player's entry in the list, as the agent picks a conversation.
async function select(userList, chat, player, timeoutMs) {
  const clicked = await userList.evaluate(`(function () {
    var el = document.querySelector(${JSON.stringify(entrySelector(player.uid))});
    if (el) el.click();
    return !!el;
  })()`);
  if (!clicked) throw new Error(`player ${player.uid} is not in the list`);
  // The workstation hands the choice to the chat page, which then shows that player's pane.
  await until(() => chat.evaluate(`typeof sayState === 'object' && sayState.nowUid === ${JSON.stringify(String(player.uid))}`),
    timeoutMs, `the chat page to show player ${player.uid}`);
}

// Whether text is in the chat page's document.
const inChat = (chat, text) => chat.evaluate(`!!document.body && document.body.textContent.indexOf(${JSON.stringify(text)}) >= 0`);

// The player sends count lines, one every intervalMs, then waits until the last is in the chat page.
async function sendLines({ player, chat, mark, from = 0, count, intervalMs, timeoutMs, picture = false }) {
  const start = Date.now();
  let last = '';
  for (let i = 0; i < count; i++) {
    const wait = start + i * intervalMs - Date.now();
    if (wait > 1) await new Promise((r) => setTimeout(r, wait));
    if (picture && i === Math.floor(count / 2)) player.socket.emit('PPicture', { data: PICTURE.toString('base64') });
    last = playerLine(mark, from + i);
    player.socket.emit('PMessage', { text: last });
  }
  const lastMark = `${mark} 第${from + count - 1}句`;
  await until(() => inChat(chat, lastMark), timeoutMs, `"${lastMark}" in the chat page`);
}

// The agent ends the conversation with the entry's close button, as a person does; resolves once
// the entry is gone and the player has been told.
async function endByAgent({ userList, player, timeoutMs }) {
  const clicked = await userList.evaluate(`(function () {
    var el = document.querySelector(${JSON.stringify(entrySelector(player.uid))} + ' .user-close');
    if (el) el.click();
    return !!el;
  })()`);
  if (!clicked) throw new Error(`player ${player.uid} has no close button in the list`);
  await until(() => userList.evaluate(`!document.querySelector(${JSON.stringify(entrySelector(player.uid))})`),
    timeoutMs, `the entry of player ${player.uid} to go`);
  await player.inbox.next('PSessionEnd', () => true, timeoutMs);
}

module.exports = { playerLine, joinAndBeTaken, select, sendLines, endByAgent, inChat };
