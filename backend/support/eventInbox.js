'use strict';
// Keeps every event a socket.io client receives and lets a script wait for the next one it expects,
// whether it arrived already or comes later. Each event is handed out once.

class EventInbox {
  constructor() {
    this.items = [];
    this.waiters = [];
  }

  push(event, data) {
    const item = { event, data, at: process.hrtime.bigint(), taken: false };
    this.items.push(item);
    for (const w of [...this.waiters]) {
      if (!item.taken && w.matches(item)) {
        item.taken = true;
        w.resolve(item.data);
        this.waiters.splice(this.waiters.indexOf(w), 1);
        clearTimeout(w.timer);
      }
    }
  }

  // Resolves with the data of the first event of that name not yet taken for which
  // test(data) holds; rejects after timeoutMs.
  next(event, test = () => true, timeoutMs = 5000) {
    const matches = (item) => item.event === event && !item.taken && test(item.data);
    const found = this.items.find(matches);
    if (found) {
      found.taken = true;
      return Promise.resolve(found.data);
    }
    return new Promise((resolve, reject) => {
      const waiter = { matches, resolve };
      waiter.timer = setTimeout(() => {
        this.waiters.splice(this.waiters.indexOf(waiter), 1);
        reject(new Error(`timed out waiting for ${event}`));
      }, timeoutMs);
      this.waiters.push(waiter);
    });
  }

  // Marks every event of that name received so far as taken: the next wait sees only later ones.
  discard(event) {
    for (const item of this.items) if (item.event === event) item.taken = true;
  }

  // Events of that name received so far (taken or not).
  all(event) {
    return this.items.filter((i) => i.event === event).map((i) => i.data);
  }
}

module.exports = { EventInbox };
