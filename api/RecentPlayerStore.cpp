/*
 * Keeps the agent's recent contacts in an SQLite table, friendList, with one row per contact uid,
 * and lists them per service uid as JSON. addRecentPlayer first calls resetStoreIfNeeded: when no
 * marker file exists, it writes the marker with the build number and then deletes any existing
 * database. It then opens a fresh connection, creates the table if it is absent and inserts a row.
 * recentPlayersJson opens read-only and returns up to 200 rows for a service uid, newest first, or
 * "[]" on any failure. Each access opens and closes its own Connection, so no connection outlives
 * a call.
 */
#include "api/RecentPlayerStore.h"

#include "api/ConfigTexts.h"
#include "api/Logging.h"
#include "api/TextFile.h"
#include "common/Json.h"

#include <QAtomicInteger>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace tarvo::api {

namespace {

// uid is UNIQUE, so a second insert for the same contact fails; addRecentPlayer relies on that
// failure and then checks with storedSql.
const char createTableSql[] =
    "CREATE TABLE friendList ( id INTEGER PRIMARY KEY AUTOINCREMENT UNIQUE,uid VARCHAR( 255 )  UNIQUE "
    "DEFAULT ( '' ),serviceUid  CHAR( 32 ) DEFAULT ( '' ),productCode CHAR( 32 )      DEFAULT ( '' ),"
    "channelCode INT             DEFAULT ( 0 ),avatarUrl   VARCHAR( 255 )  DEFAULT ( '' ),createTime  "
    "DATETIME,friendType  INTEGER( 3 )    DEFAULT ( 0 ),nickName    VARCHAR( 255 )  DEFAULT ( '' ),"
    "channelName VARCHAR( 255 )  DEFAULT ( '' ),roleServer  VARCHAR( 120 )  DEFAULT ( '' ),productName "
    "VARCHAR( 120 )  DEFAULT ( '' ),deviceId    VARCHAR( 120 )  DEFAULT ( '' ) )";

// The twelve placeholders are bound by position in addRecentPlayer's loop, whose value order must
// match this column list.
const char insertSql[] =
    "INSERT INTO friendList (uid,serviceUid, productCode, channelCode,avatarUrl,createTime,friendType,"
    "nickName,channelName,roleServer,productName,deviceId) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)";

// Columns by name: the table's order is fixed by its CREATE statement, but a read by position
// would mix them up silently if that ever changed.
const char selectSql[] = "SELECT uid, avatarUrl, productCode, nickName, createTime, deviceId, channelName, roleServer, "
                         "productName FROM friendList WHERE serviceUid = ? ORDER BY id DESC LIMIT 200";

const char storedSql[] = "SELECT 1 FROM friendList WHERE uid = ?";

const char tableName[] = "friendList";

// Put in place of an empty avatarUrl only when listing; it is never stored.
const char defaultAvatar[] = "qrc:/Icon/Resources/icon/defaultChannel.png";

// Each use gets a connection of its own, so the store never meets another user of the SQL
// module on a shared name, and closes it again before returning.
class Connection {
public:
    // fetchAndAddRelaxed returns the old value, so connections are named "tarvo-recent-players-0",
    // "-1" and so on, each unique within the process.
    Connection(const QString &path, bool readOnly)
        : m_name(QStringLiteral("tarvo-recent-players-%1").arg(s_counter.fetchAndAddRelaxed(1)))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        if (readOnly)
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    }
    // The inner scope destroys the local handle before removeDatabase, which Qt warns about when a
    // handle to the connection is still alive.
    ~Connection()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Passing false does not open the connection; callers open it themselves and check the result.
    QSqlDatabase database() const { return QSqlDatabase::database(m_name, false); }

private:
    static inline QAtomicInteger<quint64> s_counter{0};
    QString m_name;
};

QString columnText(const QSqlQuery &query, const char *column)
{
    return query.value(QLatin1String(column)).toString();
}

// True only when the query runs and yields a row; a failed query counts as not stored.
bool isStored(const QSqlDatabase &db, const QString &uid)
{
    QSqlQuery query(db);
    query.prepare(QString::fromLatin1(storedSql));
    query.addBindValue(uid);
    return query.exec() && query.next();
}

} // namespace

RecentPlayerStore::RecentPlayerStore(const DataFolder &folder, int versionNumber)
    : m_folder(folder)
    , m_versionNumber(versionNumber)
{}

void RecentPlayerStore::resetStoreIfNeeded()
{
    // Only whether the marker exists is checked here; its contents are not compared.
    if (QFile::exists(m_folder.storeMarkerFile()))
        return;
    // Without a marker on disk the next call would discard the database again; keep an
    // existing database rather than lose it on every call.
    const Status marked = writeTextFile(m_folder.storeMarkerFile(), storeMarkerLine(m_versionNumber));
    if (!marked) {
        qCWarning(lcApi).noquote() << "recent-player store: the marker was not written, so the database stays -"
                                   << marked.error();
        return;
    }
    // Reached only after the marker has been written. On a first run without a marker, the old
    // database is deleted once, and every later call returns at the check above.
    const QString database = m_folder.storeDatabaseFile();
    if (QFile::exists(database) && !QFile::remove(database))
        qCWarning(lcApi).noquote() << "recent-player store: cannot discard the database without a marker" << database;
}

bool RecentPlayerStore::addRecentPlayer(const QString &agentUid, const RecentContact &contact,
                                        const QString &friendType)
{
    QDir().mkpath(m_folder.defaultsDir());
    resetStoreIfNeeded();

    // connection is declared before db and query, so those are destroyed first and the destructor
    // can remove the connection cleanly.
    Connection connection(m_folder.storeDatabaseFile(), false);
    QSqlDatabase db = connection.database();
    // Opening only fails when the file cannot be created or opened at all, which trying again at
    // once would not change.
    if (!db.open()) {
        qCWarning(lcApi).noquote() << "recent-player store: cannot open" << m_folder.storeDatabaseFile() << "-"
                                   << db.lastError().text();
        return false;
    }

    QSqlQuery query(db);
    // The table is created on first use; an existing table is kept as it is.
    if (!db.tables().contains(QLatin1String(tableName)) && !query.exec(QString::fromLatin1(createTableSql))) {
        qCWarning(lcApi).noquote() << "recent-player store: cannot create the table -" << query.lastError().text();
        return false;
    }
    query.prepare(QString::fromLatin1(insertSql));
    // Local time to the second, stored as text in the DATETIME column.
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    for (const QString &value :
         {contact.uid, agentUid, contact.productCode, contact.channelCode, contact.avatarUrl, now, friendType,
          contact.userRoleName, contact.channelName, contact.userRoleServer, contact.productName, contact.deviceId})
        query.addBindValue(value.isNull() ? QString(QLatin1String("")) : value);
    if (query.exec())
        return true;
    // A uid stored before violates the unique constraint: its first row stays as it was, and the
    // contact is in the store all the same.
    if (isStored(db, contact.uid))
        return true;
    qCWarning(lcApi).noquote() << "recent-player store: the contact was not stored -" << query.lastError().text();
    return false;
}

QString RecentPlayerStore::recentPlayersJson(const QString &serviceUid) const
{
    // Reading never creates the database (or its folder); no database means no list.
    const QString emptyList = QStringLiteral("[]");
    if (!QFile::exists(m_folder.storeDatabaseFile()))
        return emptyList;
    Json::Array list;
    {
        // Opened read-only inside its own block, so the connection is closed and removed before
        // the JSON is written, and the early returns also pass through the destructor.
        Connection connection(m_folder.storeDatabaseFile(), true);
        QSqlDatabase db = connection.database();
        if (!db.open()) {
            qCWarning(lcApi).noquote() << "recent-player store: cannot open" << m_folder.storeDatabaseFile() << "-"
                                       << db.lastError().text();
            return emptyList;
        }
        QSqlQuery query(db);
        query.prepare(QString::fromLatin1(selectSql));
        query.addBindValue(serviceUid);
        if (!query.exec()) {
            qCWarning(lcApi).noquote() << "recent-player store: cannot read the list -" << query.lastError().text();
            return emptyList;
        }
        // Rows come newest first by id. roleServer is output as "userRoleServer"; channelCode and
        // friendType are not included.
        while (query.next()) {
            QString avatar = columnText(query, "avatarUrl");
            if (avatar.isEmpty())
                avatar = QString::fromLatin1(defaultAvatar);
            Json::Object row;
            row.set("uid", Json::Value(Json::utf8(columnText(query, "uid"))));
            row.set("avatarUrl", Json::Value(Json::utf8(avatar)));
            row.set("productCode", Json::Value(Json::utf8(columnText(query, "productCode"))));
            row.set("nickName", Json::Value(Json::utf8(columnText(query, "nickName"))));
            row.set("createTime", Json::Value(Json::utf8(columnText(query, "createTime"))));
            row.set("deviceId", Json::Value(Json::utf8(columnText(query, "deviceId"))));
            row.set("channelName", Json::Value(Json::utf8(columnText(query, "channelName"))));
            row.set("userRoleServer", Json::Value(Json::utf8(columnText(query, "roleServer"))));
            row.set("productName", Json::Value(Json::utf8(columnText(query, "productName"))));
            list.push_back(Json::Value(std::move(row)));
        }
    }
    return Json::qstr(Json::compact(list.write()));
}

} // namespace tarvo::api
