'use strict';
// Times are whole seconds since 1970 UTC; texts shown to agents are local "YYYY-MM-DD HH:MM:SS".

const pad = (n) => String(n).padStart(2, '0');

function nowSeconds() {
  return Math.floor(Date.now() / 1000);
}

// "" for 0 or a missing time: the pages show nothing rather than 1970.
function timeText(seconds) {
  if (!seconds) return '';
  const d = new Date(seconds * 1000);
  return `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())} ${pad(d.getHours())}:${pad(d.getMinutes())}:${pad(d.getSeconds())}`;
}

function dayText(seconds) {
  return timeText(seconds).slice(0, 10);
}

function startOfToday() {
  const d = new Date();
  d.setHours(0, 0, 0, 0);
  return Math.floor(d.getTime() / 1000);
}

module.exports = { nowSeconds, timeText, dayText, startOfToday };
