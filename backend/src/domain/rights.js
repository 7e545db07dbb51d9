'use strict';
// An agent's tool rights. A top user holds every right; the others hold the codes listed in their
// stored rights (a JSON array of texts).

// Seeing the whole company: the overview window, its live updates, and every job order in the work view.
const RIGHT_OVERVIEW = 'tools@seeServiceManage';
// Company features (the package bought), in front of the agents' own rights: the overview with its
// live updates and assignments, and transfers between agents.
const FEATURE_OVERVIEW = 'service@serviceManageViews';
const FEATURE_TRANSFER = 'service@supportChangeService';

function parseRights(stored) {
  try {
    const list = JSON.parse(stored || '[]');
    return Array.isArray(list) ? list.filter((r) => typeof r === 'string') : [];
  } catch {
    return [];
  }
}

// isTopUser is stored as text, but a row built elsewhere may carry the number.
function isTopUser(agent) {
  return Boolean(agent) && String(agent.isTopUser) === '1';
}

function hasRight(agent, code) {
  if (!agent) return false;
  return isTopUser(agent) || parseRights(agent.rights).includes(code);
}

module.exports = { parseRights, isTopUser, hasRight, RIGHT_OVERVIEW, FEATURE_OVERVIEW, FEATURE_TRANSFER };
