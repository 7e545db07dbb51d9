'use strict';
// Counts events per key (an account name, an address, an uploader) over a sliding window, for the
// limits that keep a flood from one source from costing everyone else. Memory stays bounded whatever
// arrives: each key keeps at most `keep` times, and at most `maxKeys` keys are held, the one counted
// least recently going first, so made-up names cannot grow it without end.

class WindowCounter {
  // windowMs: how far back events count; keep: the most times one key holds (the largest limit
  // compared against); now: the clock in milliseconds.
  constructor({ windowMs, keep, maxKeys = 10000, now = () => Date.now() }) {
    this.windowMs = windowMs;
    this.keep = Math.max(1, keep);
    this.maxKeys = maxKeys;
    this.now = now;
    this.times = new Map(); // key -> times, oldest first; Map order is the order of last use
  }

  recent(key) {
    const times = this.times.get(key);
    if (!times) return null;
    const since = this.now() - this.windowMs;
    while (times.length && times[0] <= since) times.shift();
    if (times.length === 0) {
      this.times.delete(key);
      return null;
    }
    return times;
  }

  count(key) {
    const times = this.recent(key);
    return times ? times.length : 0;
  }

  // Notes one event of key and answers how many the window now holds.
  add(key) {
    const times = this.recent(key) || [];
    times.push(this.now());
    if (times.length > this.keep) times.splice(0, times.length - this.keep);
    this.times.delete(key);
    this.times.set(key, times);
    if (this.times.size > this.maxKeys) this.times.delete(this.times.keys().next().value);
    return times.length;
  }

  // Takes back the latest event of key (an attempt that turned out well).
  forgiveOne(key) {
    const times = this.recent(key);
    if (times) times.pop();
    if (times && times.length === 0) this.times.delete(key);
  }

  clear(key) {
    if (key === undefined) this.times.clear();
    else this.times.delete(key);
  }
}

module.exports = { WindowCounter };
