-- Real-time store: conversations, messages, tags and notes written by the socket side (src/socket).
-- The HTTP side reads these tables for the history, player-detail, tagged-list and note requests.
-- Times are whole seconds since 1970 UTC. Queue and connections live in memory only.

-- One conversation of a player with the agent serving it. A player has at most one open session
-- (endTime = 0). A session left open when the agent signed out is restored at the agent's next login.
CREATE TABLE IF NOT EXISTS sessions (
  id              INTEGER PRIMARY KEY AUTOINCREMENT,
  playerUid       TEXT NOT NULL,                -- "<productCode>___<channelCode>___<playerId>"
  agentUid        TEXT NOT NULL,                -- agents.uid serving the player
  companyId       TEXT NOT NULL,
  productCode     TEXT NOT NULL,
  startTime       INTEGER NOT NULL,
  endTime         INTEGER NOT NULL DEFAULT 0,   -- 0 while open
  endedBy         TEXT NOT NULL DEFAULT '',     -- 'agent', 'player', 'transfer' once ended
  signedOutOpen   INTEGER NOT NULL DEFAULT 0,   -- 1: the agent signed out while it was open
  score           INTEGER NOT NULL DEFAULT 0,   -- player's rating 1..5, 0 = none
  transferredFrom TEXT NOT NULL DEFAULT ''      -- agent uid that handed the player over
);
CREATE INDEX IF NOT EXISTS sessions_player ON sessions (playerUid, endTime);
CREATE INDEX IF NOT EXISTS sessions_agent ON sessions (agentUid, endTime);

-- Every chat line. kind: 'player' (player <-> agent; playerUid set), 'colleague' (agent <-> agent),
-- 'group' (the agents' group chat of companyId; toUid 'system').
-- A history entry of a player is: id, showType, sendUid, message, time = sendTime, backTime,
-- messageKey = md5Key, filtered by playerUid (newest = highest id).
CREATE TABLE IF NOT EXISTS messages (
  id               INTEGER PRIMARY KEY AUTOINCREMENT,
  kind             TEXT NOT NULL,
  companyId        TEXT NOT NULL DEFAULT '',
  sessionId        INTEGER NOT NULL DEFAULT 0,  -- sessions.id, 0 while the player waits in the queue
  playerUid        TEXT NOT NULL DEFAULT '',
  sendUid          TEXT NOT NULL,
  toUid            TEXT NOT NULL DEFAULT '',    -- '' for a player's line written while waiting
  showType         INTEGER NOT NULL DEFAULT 1,  -- 1 chat line, 2 notice, 3 rating, 4/5 form HTML
  message          TEXT NOT NULL,               -- HTML (player text is stored escaped)
  sendTime         INTEGER NOT NULL,
  md5Key           TEXT NOT NULL DEFAULT '',    -- key of an agent's message (receipts, recalls)
  backTime         INTEGER NOT NULL DEFAULT 0,  -- recall time, 0 = not recalled
  deliveredToAgent INTEGER NOT NULL DEFAULT 0,  -- a line for an agent reached a live connection
  deliveredToPlayer INTEGER NOT NULL DEFAULT 0, -- an agent's line reached the live player
  readByAgent      INTEGER NOT NULL DEFAULT 0,  -- cleared unread count (api/clearMessage sets 1)
  plainText        TEXT NOT NULL DEFAULT ''     -- message without markup, for keyword searches (src/db.js fills it)
);
CREATE INDEX IF NOT EXISTS messages_player ON messages (playerUid, id);
CREATE INDEX IF NOT EXISTS messages_key ON messages (sendUid, md5Key);
CREATE INDEX IF NOT EXISTS messages_group ON messages (kind, companyId, id);
CREATE INDEX IF NOT EXISTS messages_to ON messages (toUid, deliveredToAgent);

-- Players an agent has tagged.
CREATE TABLE IF NOT EXISTS tags (
  agentUid  TEXT NOT NULL,
  playerUid TEXT NOT NULL,
  time      INTEGER NOT NULL,
  PRIMARY KEY (agentUid, playerUid)
);

-- An agent's note on a player (noteName of the session data; api/changePlayerData writes it).
CREATE TABLE IF NOT EXISTS notes (
  agentUid  TEXT NOT NULL,
  playerUid TEXT NOT NULL,
  noteName  TEXT NOT NULL,
  time      INTEGER NOT NULL,
  PRIMARY KEY (agentUid, playerUid)
);

-- Transfer requests between two agents. status: 'pending', 'accepted', 'refused', 'void'.
CREATE TABLE IF NOT EXISTS transfers (
  id        INTEGER PRIMARY KEY AUTOINCREMENT,
  playerUid TEXT NOT NULL,
  fromUid   TEXT NOT NULL,
  toUid     TEXT NOT NULL,
  note      TEXT NOT NULL DEFAULT '',
  status    TEXT NOT NULL DEFAULT 'pending',
  time      INTEGER NOT NULL
);

-- Proof of a player's identity on the player side: the key handed out at the player's first join
-- (only its SHA-256 is kept) must come back with every later join of the same player uid.
CREATE TABLE IF NOT EXISTS player_keys (
  playerUid TEXT PRIMARY KEY,
  keyHash   TEXT NOT NULL,
  time      INTEGER NOT NULL
);
