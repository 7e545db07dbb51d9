/*
 * Drives RecentPlayerStore, which keeps each agent's recent contacts in a database file under
 * Data/Defaults and answers with them as a JSON array. Rows are read back by parsing
 * recentPlayersJson, and setCreateTime opens the same file as SQLite through its own connection to
 * backdate a row. The tests pin down the default.cfg marker, which agent and which row a contact
 * keeps, the 200-row list, literal uid matching, the fields of a row, and warnings when the file
 * is damaged or blocked.
 */
#include "api/RecentPlayerStore.h"
#include "common/Json.h"
#include "support/TestFiles.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

using namespace tarvo::api;
using namespace tarvo;

// Each test runs on a new, empty folder and store. Data is made only when something is written, as
// the empty-list test checks.
class ApiStoreTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    // Built on the folder's Data subfolder with 127, which comes back as createToolVersion in the
    // marker file default.cfg.
    std::unique_ptr<tarvo::api::RecentPlayerStore> m_store;

    QString dataRoot() const { return m_dir->filePath(QStringLiteral("Data")); }

    // Fills every field, so the row test can check that each one comes back. The role name carries
    // the uid, which tells rows apart, and it is what the list reports as nickName.
    static tarvo::api::RecentContact player(const QString &uid, const QString &avatarUrl = QString())
    {
        tarvo::api::RecentContact contact;
        contact.uid = uid;
        contact.productCode = QStringLiteral("g1");
        contact.channelCode = QStringLiteral("7");
        contact.avatarUrl = avatarUrl;
        contact.userRoleName = QStringLiteral("勇者 ") + uid;
        contact.channelName = QStringLiteral("官方");
        contact.userRoleServer = QStringLiteral("S1");
        contact.productName = QStringLiteral("Game");
        contact.deviceId = QStringLiteral("dev");
        return contact;
    }

    // The list as (uid, createTime) pairs, newest first.
    QList<QPair<QString, QString>> listOf(const QString &agentUid) const
    {
        Json::Array array;
        // QVERIFY ends with a bare return, which cannot compile in a function that returns a list,
        // so it runs inside a void lambda; after a failed parse the function still goes on to read
        // the array.
        [&] { QVERIFY(array.parse(Json::utf8(m_store->recentPlayersJson(agentUid)))); }();
        QList<QPair<QString, QString>> rows;
        for (const Json::Value &value : array) {
            const Json::Object &row = value.get<Json::Object>();
            rows.append({Json::qstr(row.get<Json::String>("uid")), Json::qstr(row.get<Json::String>("createTime"))});
        }
        return rows;
    }

    static void setCreateTime(const QString &dbPath, const QString &uid, const QString &time)
    {
        // A named second connection is used, so this backdating leaves the default connection
        // alone. The name is removed in cleanup, once db and query are out of scope, because
        // removing a connection that is still in use only warns.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
        db.setDatabaseName(dbPath);
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY(query.prepare(QStringLiteral("UPDATE friendList SET createTime = ? WHERE uid = ?")));
        query.addBindValue(time);
        query.addBindValue(uid);
        QVERIFY(query.exec());
        query.finish();
        // Closed before returning, so this connection does not hold the file open while the store
        // works on it.
        db.close();
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_store = std::make_unique<tarvo::api::RecentPlayerStore>(tarvo::api::DataFolder(dataRoot()), 127);
    }

    void cleanup() { QSqlDatabase::removeDatabase(QStringLiteral("fixture")); }

    void firstContactOnAFreshFolderIsKept()
    {
        QVERIFY(m_store->addRecentPlayer(QStringLiteral("A"), player(QStringLiteral("p1")), QStringLiteral("0")));
        QVERIFY(m_store->addRecentPlayer(QStringLiteral("A"), player(QStringLiteral("p2")), QStringLiteral("0")));
        QCOMPARE(listOf(QStringLiteral("A")).size(), 2);
        QCOMPARE(fileBytes(dataRoot() + QStringLiteral("/Defaults/default.cfg")),
                 QByteArray("{\"createToolVersion\":\"127\"}"));
    }

    void databaseWithoutMarkerIsDiscarded()
    {
        QVERIFY(m_store->addRecentPlayer(QStringLiteral("A"), player(QStringLiteral("old")), QStringLiteral("0")));
        // Without its marker the database is dropped on the next write, so only the row added
        // after that remains.
        QVERIFY(QFile::remove(dataRoot() + QStringLiteral("/Defaults/default.cfg")));
        QVERIFY(m_store->addRecentPlayer(QStringLiteral("A"), player(QStringLiteral("new")), QStringLiteral("0")));
        const auto rows = listOf(QStringLiteral("A"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().first, QStringLiteral("new"));
    }

    void contactServedTwiceKeepsItsFirstRow()
    {
        QVERIFY(m_store->addRecentPlayer(QStringLiteral("A"), player(QStringLiteral("p1")), QStringLiteral("0")));
        setCreateTime(dataRoot() + QStringLiteral("/Defaults/default.db"), QStringLiteral("p1"),
                      QStringLiteral("2020-01-02 03:04:05"));
        QVERIFY(m_store->addRecentPlayer(QStringLiteral("A"), player(QStringLiteral("p2")), QStringLiteral("0")));
        QVERIFY(m_store->addRecentPlayer(QStringLiteral("A"), player(QStringLiteral("p1")), QStringLiteral("0")));
        const auto rows = listOf(QStringLiteral("A"));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).first, QStringLiteral("p2"));
        QCOMPARE(rows.at(1), qMakePair(QStringLiteral("p1"), QStringLiteral("2020-01-02 03:04:05")));
    }

    void contactBelongsToTheFirstAgent()
    {
        QVERIFY(m_store->addRecentPlayer(QStringLiteral("A"), player(QStringLiteral("p1")), QStringLiteral("0")));
        // p1 already belongs to A, so B's list stays empty, and an empty list is the exact text
        // "[]".
        QVERIFY(m_store->addRecentPlayer(QStringLiteral("B"), player(QStringLiteral("p1")), QStringLiteral("0")));
        QCOMPARE(listOf(QStringLiteral("A")).size(), 1);
        QCOMPARE(m_store->recentPlayersJson(QStringLiteral("B")), QStringLiteral("[]"));
    }

    void agentSeesOnlyItsNewest200()
    {
        for (int i = 0; i < 201; ++i)
            m_store->addRecentPlayer(QStringLiteral("A"), player(QStringLiteral("p%1").arg(i)), QStringLiteral("0"));
        const auto rows = listOf(QStringLiteral("A"));
        QCOMPARE(rows.size(), 200);
        QCOMPARE(rows.first().first, QStringLiteral("p200"));
        QCOMPARE(rows.last().first, QStringLiteral("p1"));
        // The oldest row is only out of the list, not out of the database.
        QVERIFY(m_store->addRecentPlayer(QStringLiteral("B"), player(QStringLiteral("p0")), QStringLiteral("0")));
        // Adding p0 for B reports success, yet B's list stays empty, as for any contact already
        // owned by another agent.
        QCOMPARE(m_store->recentPlayersJson(QStringLiteral("B")), QStringLiteral("[]"));
    }

    void serviceUidWithQuoteSelectsExactlyItsRows()
    {
        const QString quoted = QStringLiteral("o'brien");
        QVERIFY(m_store->addRecentPlayer(quoted, player(QStringLiteral("p1")), QStringLiteral("0")));
        QVERIFY(m_store->addRecentPlayer(QStringLiteral("o"), player(QStringLiteral("p2")), QStringLiteral("0")));
        // Quote characters in an agent uid must be matched literally: neither the "o" row nor this
        // uid's row may show up under o'brien.
        QVERIFY(m_store->addRecentPlayer(QStringLiteral("x' OR '1'='1"), player(QStringLiteral("p3")),
                                         QStringLiteral("0")));
        QCOMPARE(listOf(quoted).size(), 1);
        QCOMPARE(listOf(quoted).first().first, QStringLiteral("p1"));
        // A uid made of quotes and OR that matches no agent exactly gives an empty list.
        QCOMPARE(m_store->recentPlayersJson(QStringLiteral("' OR '1'='1")), QStringLiteral("[]"));
    }

    void rowTextIsCompactAndComplete()
    {
        QVERIFY(m_store->addRecentPlayer(QStringLiteral("A"), player(QStringLiteral("p1")), QStringLiteral("0")));
        QVERIFY(m_store->addRecentPlayer(QStringLiteral("A"),
                                         player(QStringLiteral("c1"), QStringLiteral("http://127.0.0.1/c.png")),
                                         QStringLiteral("1")));
        const QString text = m_store->recentPlayersJson(QStringLiteral("A"));
        QVERIFY(!text.contains(u'\t'));
        QVERIFY(!text.contains(u'\n'));
        Json::Array array;
        QVERIFY(array.parse(Json::utf8(text)));
        QCOMPARE(array.size(), size_t(2));
        const Json::Object &colleague = array.get<Json::Object>(0);
        QCOMPARE(Json::qstr(colleague.get<Json::String>("avatarUrl")), QStringLiteral("http://127.0.0.1/c.png"));
        const Json::Object &row = array.get<Json::Object>(1);
        // A contact added without an avatar address gets this default icon in the list.
        QCOMPARE(Json::qstr(row.get<Json::String>("avatarUrl")),
                 QStringLiteral("qrc:/Icon/Resources/icon/defaultChannel.png"));
        QCOMPARE(Json::qstr(row.get<Json::String>("nickName")), QStringLiteral("勇者 p1"));
        QCOMPARE(Json::qstr(row.get<Json::String>("userRoleServer")), QStringLiteral("S1"));
        QCOMPARE(Json::qstr(row.get<Json::String>("channelName")), QStringLiteral("官方"));
        QCOMPARE(Json::qstr(row.get<Json::String>("productCode")), QStringLiteral("g1"));
        QCOMPARE(Json::qstr(row.get<Json::String>("productName")), QStringLiteral("Game"));
        QCOMPARE(Json::qstr(row.get<Json::String>("deviceId")), QStringLiteral("dev"));
        QVERIFY(QDateTime::fromString(Json::qstr(row.get<Json::String>("createTime")),
                                      QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                    .isValid());
        // Nine keys in all: the eight read here plus uid, which listOf reads from every row, so no
        // other field may appear.
        QCOMPARE(row.size(), size_t(9));
    }

    // A statement that fails is reported as such; before, the call answered true whatever happened.
    void damagedDatabaseStoresNothingAndSaysSo()
    {
        QVERIFY(m_store->addRecentPlayer(QStringLiteral("A"), player(QStringLiteral("p1")), QStringLiteral("0")));
        QFile database(dataRoot() + QStringLiteral("/Defaults/default.db"));
        // The file is truncated and filled with 4096 "x" bytes, so it is no longer a database the
        // store can use.
        QVERIFY(database.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QVERIFY(database.write(QByteArray(4096, 'x')) == 4096);
        database.close();

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^recent-player store: ")));
        // Both the write and the read must fail with a warning, and the read gives the empty list.
        QVERIFY(!m_store->addRecentPlayer(QStringLiteral("A"), player(QStringLiteral("p2")), QStringLiteral("0")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^recent-player store: ")));
        QCOMPARE(m_store->recentPlayersJson(QStringLiteral("A")), QStringLiteral("[]"));
    }

    void noDatabaseMeansNoList()
    {
        QCOMPARE(m_store->recentPlayersJson(QStringLiteral("A")), QStringLiteral("[]"));
        // Reading alone must not create the data folder.
        QVERIFY(!QFile::exists(dataRoot()));
        // A folder in the way of the database: nothing can be stored, nothing breaks, and each
        // failure is reported.
        QVERIFY(QDir().mkpath(dataRoot() + QStringLiteral("/Defaults/default.db")));
        // The fresh folder has no marker, so the store first tries to discard the database, which
        // fails on a folder, and then fails to open it.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^recent-player store: cannot discard the database")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^recent-player store: cannot open ")));
        QVERIFY(!m_store->addRecentPlayer(QStringLiteral("A"), player(QStringLiteral("p1")), QStringLiteral("0")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^recent-player store: cannot open ")));
        QCOMPARE(m_store->recentPlayersJson(QStringLiteral("A")), QStringLiteral("[]"));
    }
};

QTEST_GUILESS_MAIN(ApiStoreTest)
#include "tst_api_store.moc"
