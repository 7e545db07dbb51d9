'use strict';
// Opens the SQLite store, applies every schema file in name order and fills an empty store from the
// seed file. The seed is a map table -> rows; agent rows carry a plain demo "password" and player key
// rows a plain demo "playerKey", both turned into stored digests here, so the seed stays readable and
// the database never holds them in clear.
const fs = require('node:fs');
const path = require('node:path');
const Database = require('better-sqlite3');
const { makePasswordRecord } = require('./auth');
const { newPlayerKey, playerKeyHash } = require('./domain/playerKey');
const { nowSeconds } = require('./domain/time');
const { messageText } = require('./domain/messageText');

const SCHEMA_DIR = path.join(__dirname, 'schema');

function applySchema(db) {
  const files = fs.readdirSync(SCHEMA_DIR).filter((f) => f.endsWith('.sql')).sort();
  for (const f of files) db.exec(fs.readFileSync(path.join(SCHEMA_DIR, f), 'utf8'));
  keepPlainText(db);
  keepTokenUseTime(db);
}

// A store made before tokens expired gets the column; its tokens count as unused since ever, so
// their agents sign in once more.
function keepTokenUseTime(db) {
  if (!columnsOf(db, 'agents').has('tokenUsedAt')) db.exec('ALTER TABLE agents ADD COLUMN tokenUsedAt INTEGER NOT NULL DEFAULT 0');
}

// Keyword searches read messages.plainText, the message without its markup. Triggers fill it for
// every line however it is written (socket side, seed, tests); a store made before the column
// existed gets it here, filled for the rows it already holds.
function keepPlainText(db) {
  db.function('message_text', { deterministic: true }, (html) => messageText(html));
  if (!columnsOf(db, 'messages').has('plainText')) {
    db.transaction(() => {
      db.exec("ALTER TABLE messages ADD COLUMN plainText TEXT NOT NULL DEFAULT ''");
      db.exec('UPDATE messages SET plainText = message_text(message)');
    })();
  }
  db.exec(`CREATE TRIGGER IF NOT EXISTS messages_plain_insert AFTER INSERT ON messages BEGIN
             UPDATE messages SET plainText = message_text(NEW.message) WHERE id = NEW.id; END;
           CREATE TRIGGER IF NOT EXISTS messages_plain_update AFTER UPDATE OF message ON messages BEGIN
             UPDATE messages SET plainText = message_text(NEW.message) WHERE id = NEW.id; END;`);
}

function tableNames(db) {
  return db.prepare("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'")
    .all().map((r) => r.name);
}

function columnsOf(db, table) {
  return new Set(db.prepare(`PRAGMA table_info("${table}")`).all().map((c) => c.name));
}

function prepareRow(table, row) {
  if (table === 'agents' && row.password !== undefined) {
    const { password, ...rest } = row;
    return { ...rest, ...makePasswordRecord(String(password)) };
  }
  if (table === 'player_keys' && row.playerKey !== undefined) {
    const { playerKey, ...rest } = row;
    return { time: nowSeconds(), ...rest, keyHash: playerKeyHash(playerKey) };
  }
  return row;
}

function loadSeed(db, seedFile) {
  if (!seedFile || !fs.existsSync(seedFile)) return;
  const seed = JSON.parse(fs.readFileSync(seedFile, 'utf8'));
  const known = new Set(tableNames(db));
  const insertAll = db.transaction(() => {
    for (const [table, rows] of Object.entries(seed.tables || {})) {
      // Names come from our own seed file, but they are checked against the schema anyway so a typo
      // fails loudly instead of building odd SQL.
      if (!known.has(table)) throw new Error(`seed: unknown table ${table}`);
      const cols = columnsOf(db, table);
      for (const raw of rows) {
        const row = prepareRow(table, raw);
        const names = Object.keys(row);
        for (const n of names) if (!cols.has(n)) throw new Error(`seed: unknown column ${table}.${n}`);
        const values = names.map((n) => {
          const v = row[n];
          return v !== null && typeof v === 'object' ? JSON.stringify(v) : typeof v === 'boolean' ? (v ? 1 : 0) : v;
        });
        db.prepare(`INSERT INTO "${table}" (${names.map((n) => `"${n}"`).join(', ')}) VALUES (${names.map(() => '?').join(', ')})`)
          .run(values);
      }
    }
  });
  insertAll();
}

function isEmpty(db) {
  return db.prepare('SELECT COUNT(*) AS n FROM companies').get().n === 0;
}

function openDatabase(settings) {
  const file = settings.dbPath;
  if (file !== ':memory:') fs.mkdirSync(path.dirname(file), { recursive: true });
  const db = new Database(file);
  db.pragma('journal_mode = WAL');
  db.pragma('busy_timeout = 5000');
  applySchema(db);
  if (isEmpty(db)) loadSeed(db, settings.seedFile);
  return db;
}

// A stored player gets its key when it is stored (the seed's demo keys, or the key a first join
// hands out). A store written before players had keys may still hold players without one: they get
// a key here, returned as [{ uid, key }] for the one start-up that can still tell it to a person.
function issueMissingPlayerKeys(db) {
  const keyless = db.prepare('SELECT uid FROM players WHERE uid NOT IN (SELECT playerUid FROM player_keys) ORDER BY uid').all();
  const insert = db.prepare('INSERT INTO player_keys (playerUid, keyHash, time) VALUES (?, ?, ?)');
  const issued = keyless.map(({ uid }) => ({ uid, key: newPlayerKey() }));
  db.transaction(() => {
    for (const { uid, key } of issued) insert.run(uid, playerKeyHash(key), nowSeconds());
  })();
  return issued;
}

// Empties every table (both halves of the back end) and loads the seed again, in one transaction so
// a failed seed leaves the previous data in place.
function resetToSeed(db, seedFile) {
  const wipe = db.transaction(() => {
    for (const t of tableNames(db)) db.prepare(`DELETE FROM "${t}"`).run();
  });
  db.exec('SAVEPOINT reset_store');
  try {
    wipe();
    loadSeed(db, seedFile);
    db.exec('RELEASE reset_store');
  } catch (err) {
    db.exec('ROLLBACK TO reset_store');
    db.exec('RELEASE reset_store');
    throw err;
  }
}

module.exports = { openDatabase, resetToSeed, issueMissingPlayerKeys };
