-- Core store of the reference back end: companies, agents, products, players and the office data
-- behind the page requests. Times are whole seconds since 1970 UTC. Flags that the workstation reads
-- as texts ("1"/"0") are kept as TEXT so they travel unchanged.

CREATE TABLE IF NOT EXISTS companies (
  id          TEXT PRIMARY KEY,
  name        TEXT NOT NULL,
  maxSeats    INTEGER NOT NULL DEFAULT 10,   -- agents of the company connected at once
  notice      TEXT NOT NULL DEFAULT '',      -- company notice HTML (api/getSystemCast)
  showNotice  TEXT NOT NULL DEFAULT '0',
  needSign    TEXT NOT NULL DEFAULT '1'      -- "1": agents sign in and out of shifts (attendance)
);

-- Feature rights ("vipCodes" of the login answer); val "0" means switched off.
CREATE TABLE IF NOT EXISTS company_features (
  companyId TEXT NOT NULL,
  code      TEXT NOT NULL,
  val       TEXT NOT NULL,
  PRIMARY KEY (companyId, code)
);

CREATE TABLE IF NOT EXISTS agent_groups (
  id        TEXT PRIMARY KEY,
  companyId TEXT NOT NULL,
  name      TEXT NOT NULL
);

CREATE TABLE IF NOT EXISTS products (
  id          INTEGER PRIMARY KEY,
  companyId   TEXT NOT NULL,
  productCode TEXT NOT NULL UNIQUE,
  productName TEXT NOT NULL,
  icon        TEXT NOT NULL DEFAULT '',     -- path under the HTTP port (static/...) or absolute URL
  grayIcon    TEXT NOT NULL DEFAULT ''
);

-- Problem categories of the job-order form: parentId NULL = main category of a product.
CREATE TABLE IF NOT EXISTS problem_categories (
  id        INTEGER PRIMARY KEY,
  productId INTEGER NOT NULL,
  parentId  INTEGER,
  name      TEXT NOT NULL
);

-- Agents. uid never contains "__". The password is kept only as scrypt(salt, md5hex(password)), the
-- digest the workstation sends; the login token only as its SHA-256 (auth.js).
-- status: presence code 1..7 (written by the socket side); connected: 1 while the agent's workstation
-- holds a socket connection (written by the socket side; login counts these against maxSeats).
-- tokenUsedAt: when the token was last used (login, a page request, the end of a connection); a
-- token idle for longer than the setting tokenIdleSeconds is refused.
CREATE TABLE IF NOT EXISTS agents (
  uid              TEXT PRIMARY KEY,
  companyId        TEXT NOT NULL,
  groupId          TEXT NOT NULL DEFAULT '',
  username         TEXT NOT NULL UNIQUE,
  nickName         TEXT NOT NULL DEFAULT '',
  trueName         TEXT NOT NULL DEFAULT '',
  avatarUrl        TEXT NOT NULL DEFAULT '',
  passwordSalt     TEXT NOT NULL DEFAULT '',
  passwordHash     TEXT NOT NULL DEFAULT '',
  tokenHash        TEXT,
  isTopUser        TEXT NOT NULL DEFAULT '0',
  autoGetPlayerNum TEXT NOT NULL DEFAULT '0',
  mustPutOrder     TEXT NOT NULL DEFAULT '0',
  welcomeSay       TEXT NOT NULL DEFAULT '',
  productList      TEXT NOT NULL DEFAULT '',  -- ids of the products the agent serves, joined by ","
  rights           TEXT NOT NULL DEFAULT '[]',-- JSON array of tool right codes ("tools@...")
  status           INTEGER NOT NULL DEFAULT 2,
  connected        INTEGER NOT NULL DEFAULT 0,
  locked           INTEGER NOT NULL DEFAULT 0,
  avgScore         REAL NOT NULL DEFAULT 0,
  todayService     INTEGER NOT NULL DEFAULT 0,
  allService       INTEGER NOT NULL DEFAULT 0,
  regTime          INTEGER NOT NULL DEFAULT 0,
  lastLoginTime    INTEGER NOT NULL DEFAULT 0,
  tokenUsedAt      INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE IF NOT EXISTS agent_status_log (
  id       INTEGER PRIMARY KEY,
  agentUid TEXT NOT NULL,
  time     INTEGER NOT NULL,
  content  TEXT NOT NULL
);

-- Players: uid = productCode "___" channelCode "___" userId.
CREATE TABLE IF NOT EXISTS players (
  uid           TEXT PRIMARY KEY,
  productCode   TEXT NOT NULL,
  channelCode   TEXT NOT NULL,
  userId        TEXT NOT NULL,
  channelName   TEXT NOT NULL DEFAULT '',
  account       TEXT NOT NULL DEFAULT '',
  userRoleName  TEXT NOT NULL DEFAULT '',
  roleServer    TEXT NOT NULL DEFAULT '',
  roleLevel     TEXT NOT NULL DEFAULT '',
  roleBalance   TEXT NOT NULL DEFAULT '',
  avatarUrl     TEXT NOT NULL DEFAULT '',
  deviceId      TEXT NOT NULL DEFAULT '',
  deviceName    TEXT NOT NULL DEFAULT '',
  deviceOs      TEXT NOT NULL DEFAULT '',
  vipLevelName  TEXT NOT NULL DEFAULT '',
  pushToken     TEXT NOT NULL DEFAULT '',
  regTime       INTEGER NOT NULL DEFAULT 0,
  regIp         TEXT NOT NULL DEFAULT '',
  regDevice     TEXT NOT NULL DEFAULT '',
  loginCount    INTEGER NOT NULL DEFAULT 0,
  payCount      INTEGER NOT NULL DEFAULT 0,
  firstPayTime  INTEGER NOT NULL DEFAULT 0,
  lastPayTime   INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE IF NOT EXISTS player_roles (
  id        INTEGER PRIMARY KEY,
  playerUid TEXT NOT NULL,
  channelName TEXT NOT NULL DEFAULT '',
  server    TEXT NOT NULL DEFAULT '',
  roleName  TEXT NOT NULL DEFAULT '',
  level     TEXT NOT NULL DEFAULT '',
  deviceId  TEXT NOT NULL DEFAULT ''
);

CREATE TABLE IF NOT EXISTS player_games (
  id         INTEGER PRIMARY KEY,
  playerUid  TEXT NOT NULL,
  gameType   TEXT NOT NULL DEFAULT '',
  channelName TEXT NOT NULL DEFAULT '',
  activeTime TEXT NOT NULL DEFAULT '',
  activeRate TEXT NOT NULL DEFAULT '',
  payAmount  TEXT NOT NULL DEFAULT ''
);

-- Payment orders. status: 1 unpaid, 2 or 3 paid but not delivered, 4 paid and delivered.
CREATE TABLE IF NOT EXISTS orders (
  id          INTEGER PRIMARY KEY,
  serialNo    TEXT NOT NULL UNIQUE,
  productCode TEXT NOT NULL,
  playerUid   TEXT NOT NULL,
  server      TEXT NOT NULL DEFAULT '',
  roleName    TEXT NOT NULL DEFAULT '',
  roleLevel   TEXT NOT NULL DEFAULT '',
  roleBalance TEXT NOT NULL DEFAULT '',
  goodsName   TEXT NOT NULL DEFAULT '',
  amount      TEXT NOT NULL DEFAULT '0',
  status      INTEGER NOT NULL DEFAULT 1,
  createdAt   INTEGER NOT NULL DEFAULT 0,
  updatedAt   INTEGER NOT NULL DEFAULT 0,
  deliveredAt INTEGER NOT NULL DEFAULT 0
);

-- Job orders. needDeal 0 = job order, 1 = event to follow up; status 1 open, 2 closed.
CREATE TABLE IF NOT EXISTS job_orders (
  id            INTEGER PRIMARY KEY,
  companyId     TEXT NOT NULL,
  productCode   TEXT NOT NULL,
  playerUid     TEXT NOT NULL,
  agentUid      TEXT NOT NULL,
  dealAgentUid  TEXT NOT NULL DEFAULT '',
  channelName   TEXT NOT NULL DEFAULT '',
  serverName    TEXT NOT NULL DEFAULT '',
  gameRoleName  TEXT NOT NULL DEFAULT '',
  questionType  TEXT NOT NULL DEFAULT '',
  concatType    TEXT NOT NULL DEFAULT '',
  questionDesc  TEXT NOT NULL DEFAULT '',
  catPics       TEXT NOT NULL DEFAULT '[]',   -- JSON array of picture addresses
  needDeal      INTEGER NOT NULL DEFAULT 0,
  status        INTEGER NOT NULL DEFAULT 1,
  createdAt     INTEGER NOT NULL DEFAULT 0,
  closedAt      INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE IF NOT EXISTS complaints (
  id          INTEGER PRIMARY KEY,
  playerUid   TEXT NOT NULL,
  productCode TEXT NOT NULL,
  agentUid    TEXT NOT NULL,
  content     TEXT NOT NULL,
  createTime  INTEGER NOT NULL DEFAULT 0
);

-- Roles of agents inside a company (supervisor, agent, ...), shown by the portal.
CREATE TABLE IF NOT EXISTS roles (
  id        INTEGER PRIMARY KEY,
  companyId TEXT NOT NULL,
  name      TEXT NOT NULL,
  rights    TEXT NOT NULL DEFAULT '[]'
);

-- Canned replies: ownerUid '0' = shared by the company, otherwise the agent's own.
CREATE TABLE IF NOT EXISTS canned_replies (
  id          INTEGER PRIMARY KEY,
  companyId   TEXT NOT NULL,
  ownerUid    TEXT NOT NULL DEFAULT '0',
  cateId      TEXT NOT NULL DEFAULT '-1',
  description TEXT NOT NULL
);

CREATE TABLE IF NOT EXISTS knowledge_base (
  id            INTEGER PRIMARY KEY,
  companyId     TEXT NOT NULL,
  problemName   TEXT NOT NULL,
  problemAnswer TEXT NOT NULL
);

CREATE TABLE IF NOT EXISTS forms (
  id        INTEGER PRIMARY KEY,
  companyId TEXT NOT NULL,
  formName  TEXT NOT NULL,
  html      TEXT NOT NULL DEFAULT ''
);

-- Attendance: type 0 = signed in, 1 = signed out; day = YYYY-MM-DD (server local date).
CREATE TABLE IF NOT EXISTS attendance (
  id       INTEGER PRIMARY KEY,
  agentUid TEXT NOT NULL,
  day      TEXT NOT NULL,
  type     INTEGER NOT NULL,
  time     INTEGER NOT NULL
);

-- Uploaded pictures; files live in settings.uploadDir under their imageKey.
CREATE TABLE IF NOT EXISTS uploads (
  imageKey    TEXT PRIMARY KEY,
  companyId   TEXT NOT NULL DEFAULT '',
  uploaderUid TEXT NOT NULL DEFAULT '',
  name        TEXT NOT NULL DEFAULT '',
  mime        TEXT NOT NULL DEFAULT 'application/octet-stream',
  size        INTEGER NOT NULL DEFAULT 0,
  smallKey    TEXT NOT NULL DEFAULT '',        -- reduced copy, when the uploader sent one
  createdAt   INTEGER NOT NULL DEFAULT 0
);

-- Quality checks of served sessions (the check work view).
CREATE TABLE IF NOT EXISTS checks (
  id         INTEGER PRIMARY KEY,
  agentUid   TEXT NOT NULL,
  playerUid  TEXT NOT NULL,
  checkerUid TEXT NOT NULL DEFAULT '',
  score      INTEGER NOT NULL DEFAULT 0,
  comment    TEXT NOT NULL DEFAULT '',
  createdAt  INTEGER NOT NULL DEFAULT 0
);

-- Phone number prefixes for the look-up window (api/getPhone).
CREATE TABLE IF NOT EXISTS phone_prefixes (
  prefix   TEXT PRIMARY KEY,
  province TEXT NOT NULL,
  catName  TEXT NOT NULL
);

-- Trial applications from the portal's registration page.
CREATE TABLE IF NOT EXISTS trial_requests (
  id      INTEGER PRIMARY KEY,
  company TEXT NOT NULL,
  contact TEXT NOT NULL,
  phone   TEXT NOT NULL,
  time    INTEGER NOT NULL
);
