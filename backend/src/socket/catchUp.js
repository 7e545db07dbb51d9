'use strict';
// Lines players wrote while an agent's connection was away. A workstation that starts afresh restores
// its sessions and confirms their panes, which brings those lines; one that only reconnected does
// neither, so without a restore request soon after the announce the lines are sent as they are.

const DEFAULT_DELAY_MS = 5000;

function cancelCatchUp(agentEntry) {
  clearTimeout(agentEntry.catchUpTimer);
}

function scheduleCatchUp(rt, agentEntry, delayMs = DEFAULT_DELAY_MS) {
  const delay = delayMs >= 0 ? delayMs : DEFAULT_DELAY_MS;
  cancelCatchUp(agentEntry);
  agentEntry.catchUpTimer = setTimeout(() => {
    if (rt.presence.agent(agentEntry.uid) !== agentEntry) return;
    for (const session of rt.store.openSessionsOfAgent(agentEntry.uid)) {
      for (const m of rt.store.undeliveredForSession(session.id)) {
        rt.lines.forwardToAgent(agentEntry.uid, {
          id: m.id, playerUid: session.playerUid, showType: m.showType, message: m.message, sendTime: m.sendTime, productCode: session.productCode,
        });
      }
    }
  }, delay);
  agentEntry.catchUpTimer.unref();
}

module.exports = { scheduleCatchUp, cancelCatchUp };
