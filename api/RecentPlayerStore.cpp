#include "api/RecentPlayerStore.h"

#include "api/ConfigTexts.h"
#include "api/TextFile.h"
#include "common/Json.h"

#include <QAtomicInteger>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

namespace tarvo::api {

namespace {

const char createTableSql[] =
    "CREATE TABLE friendList ( id INTEGER PRIMARY KEY AUTOINCREMENT UNIQUE,uid VARCHAR( 255 )  UNIQUE "
    "DEFAULT ( '' ),serviceUid  CHAR( 32 ) DEFAULT ( '' ),productCode CHAR( 32 )      DEFAULT ( '' ),"
    "channelCode INT             DEFAULT ( 0 ),avatarUrl   VARCHAR( 255 )  DEFAULT ( '' ),createTime  "
    "DATETIME,friendType  INTEGER( 3 )    DEFAULT ( 0 ),nickName    VARCHAR( 255 )  DEFAULT ( '' ),"
    "channelName VARCHAR( 255 )  DEFAULT ( '' ),roleServer  VARCHAR( 120 )  DEFAULT ( '' ),productName "
    "VARCHAR( 120 )  DEFAULT ( '' ),deviceId    VARCHAR( 120 )  DEFAULT ( '' ) )";

const char insertSql[] =
    "INSERT INTO friendList (uid,serviceUid, productCode, channelCode,avatarUrl,createTime,friendType,"
    "nickName,channelName,roleServer,productName,deviceId) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)";

const char selectSql[] = "SELECT * FROM friendList WHERE serviceUid = ? ORDER BY id DESC LIMIT 200";

const char defaultAvatar[] = "qrc:/Icon/Resources/icon/defaultChannel.png";

// Each use gets a connection of its own, so the store never meets another user of the SQL
// module on a shared name, and closes it again before returning.
class Connection {
public:
    Connection(const QString &path, bool readOnly)
        : m_name(QStringLiteral("tarvo-recent-players-%1").arg(s_counter.fetchAndAddRelaxed(1)))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        if (readOnly)
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    }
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

    QSqlDatabase database() const { return QSqlDatabase::database(m_name, false); }

private:
    static inline QAtomicInteger<quint64> s_counter{0};
    QString m_name;
};

QString columnText(const QSqlQuery &query, int column)
{
    return query.value(column).toString();
}

} // namespace

RecentPlayerStore::RecentPlayerStore(const DataFolder &folder, int versionNumber)
    : m_folder(folder)
    , m_versionNumber(versionNumber)
{}

void RecentPlayerStore::resetStoreIfNeeded()
{
    if (QFile::exists(m_folder.storeMarkerFile()))
        return;
    // Without a marker on disk the next call would discard the database again; keep an
    // existing database rather than lose it on every call.
    if (!writeTextFile(m_folder.storeMarkerFile(), storeMarkerLine(m_versionNumber)))
        return;
    if (QFile::exists(m_folder.storeDatabaseFile()))
        QFile::remove(m_folder.storeDatabaseFile());
}

bool RecentPlayerStore::addRecentPlayer(const QString &agentUid, const RecentContact &contact,
                                        const QString &friendType)
{
    QDir().mkpath(m_folder.defaultsDir());
    resetStoreIfNeeded();

    Connection connection(m_folder.storeDatabaseFile(), false);
    QSqlDatabase db = connection.database();
    if (!db.open() && !db.open())
        return false;

    QSqlQuery query(db);
    query.exec(QString::fromLatin1(createTableSql)); // fails harmlessly once the table exists
    query.prepare(QString::fromLatin1(insertSql));
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    for (const QString &value :
         {contact.uid, agentUid, contact.productCode, contact.channelCode, contact.avatarUrl, now, friendType,
          contact.userRoleName, contact.channelName, contact.userRoleServer, contact.productName, contact.deviceId})
        query.addBindValue(value.isNull() ? QString(QLatin1String("")) : value);
    // A uid stored before violates the unique constraint; its first row stays as it was.
    query.exec();
    return true;
}

QString RecentPlayerStore::recentPlayersJson(const QString &serviceUid) const
{
    // Reading never creates the database (or its folder); no database means no list.
    if (!QFile::exists(m_folder.storeDatabaseFile()))
        return QStringLiteral("[]");
    Json::Array list;
    {
        Connection connection(m_folder.storeDatabaseFile(), true);
        QSqlDatabase db = connection.database();
        if (!db.open())
            return QStringLiteral("[]");
        QSqlQuery query(db);
        query.prepare(QString::fromLatin1(selectSql));
        query.addBindValue(serviceUid);
        if (query.exec()) {
            while (query.next()) {
                QString avatar = columnText(query, 5);
                if (avatar.isEmpty())
                    avatar = QString::fromLatin1(defaultAvatar);
                Json::Object row;
                row.set("uid", Json::Value(Json::utf8(columnText(query, 1))));
                row.set("avatarUrl", Json::Value(Json::utf8(avatar)));
                row.set("productCode", Json::Value(Json::utf8(columnText(query, 3))));
                row.set("nickName", Json::Value(Json::utf8(columnText(query, 8))));
                row.set("createTime", Json::Value(Json::utf8(columnText(query, 6))));
                row.set("deviceId", Json::Value(Json::utf8(columnText(query, 12))));
                row.set("channelName", Json::Value(Json::utf8(columnText(query, 9))));
                row.set("userRoleServer", Json::Value(Json::utf8(columnText(query, 10))));
                row.set("productName", Json::Value(Json::utf8(columnText(query, 11))));
                list.push_back(Json::Value(std::move(row)));
            }
        }
    }
    QString text = Json::qstr(list.write());
    text.remove(QLatin1Char('\t'));
    text.remove(QLatin1Char('\n'));
    return text;
}

} // namespace tarvo::api
