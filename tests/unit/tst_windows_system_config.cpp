/*
 * Each test gets a fresh temporary data folder and a QApi rooted in it, built again by init.
 * controller() wraps an agent record around the environment from systemConfigEnvironment,
 * replacing only the logon-start hook with one that records every request and reports success. The
 * tests drive the controller directly and read the agent's configuration file or the emitted
 * signals and page-call arguments.
 */
#include "api/QApi.h"
#include "common/Base64.h"
#include "common/Json.h"
#include "support/TestFiles.h"
#include "windows/config/SystemConfig.h"
#include "windows/config/SystemConfigController.h"

#include <QSignalSpy>
#include <QtTest>

using tarvo::windows::SystemConfigController;

// The configuration window's rules without its page: what a save may write into the agent's
// file, what the page is first told, the entry at logon and the back end's answer to the account
// values. Files are real, in a temporary data folder.
class WindowsSystemConfigTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Rebuilt before every test so no username or file state carries over. Tests may change its
    // username to check what the controller holds on to.
    std::unique_ptr<tarvo::api::QApi> m_api;
    // One entry per request reaching the logon-start hook, in call order.
    QList<bool> m_startAtLogon;

    // Where an agent's configuration is expected. For example, alice maps to
    // Data/Conf/alice_SystemConf.data under the temporary folder.
    QString confFile(const QString &username) const
    {
        return m_dir->filePath(QStringLiteral("Data/Conf/") + username + QStringLiteral("_SystemConf.data"));
    }

    static tarvo::api::AgentRecord alice()
    {
        tarvo::api::AgentRecord agent;
        agent.username = QStringLiteral("alice");
        agent.uid = QStringLiteral("10002");
        // The apostrophe checks that the token is escaped in the page call, where it arrives as
        // t\'ok.
        agent.token = QStringLiteral("t'ok");
        agent.nickName = QStringLiteral("小爱");
        agent.welcomeSay = QStringLiteral("您好");
        agent.autoGetPlayerNum = QStringLiteral("2");
        agent.productList = QStringLiteral("1,2");
        agent.mustPutOrder = 1;
        // These two rights come out true in the rights the page receives. The other known rights
        // come out false.
        agent.rightArray = {QStringLiteral("tools@changeAutoGetPlayerNum"), QStringLiteral("tools@editRecGame")};
        return agent;
    }

    std::unique_ptr<SystemConfigController> controller(const tarvo::api::AgentRecord &agent = alice())
    {
        SystemConfigController::Environment environment = tarvo::windows::systemConfigEnvironment(*m_api);
        environment.startAtLogon = [this](bool on) {
            m_startAtLogon.append(on);
            return true;
        };
        return std::make_unique<SystemConfigController>(agent, environment);
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_api = std::make_unique<tarvo::api::QApi>(tarvo::api::DeploymentSettings(),
                                                   tarvo::api::DataFolder(m_dir->filePath(QStringLiteral("Data"))),
                                                   m_dir->filePath(QStringLiteral("key/password.key")));
        m_startAtLogon.clear();
    }

    // Only a JSON object whose every value is text is saved. Arrays, non-text or nested members,
    // non-JSON and empty input are all refused.
    void saveLaysTextsOverTheFile_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("saved");
        QTest::newRow("object of texts") << QStringLiteral(R"({"closeSet":"2","autoSelect":"1","waringKeepTime":"30"})")
                                         << true;
        QTest::newRow("array") << QStringLiteral(R"(["closeSet","2"])") << false;
        QTest::newRow("member that is no text") << QStringLiteral(R"({"closeSet":2,"autoSelect":"1"})") << false;
        QTest::newRow("nested object") << QStringLiteral(R"({"closeSet":{"a":"1"}})") << false;
        QTest::newRow("not JSON") << QStringLiteral("closeSet=2") << false;
        QTest::newRow("empty") << QString() << false;
    }

    void saveLaysTextsOverTheFile()
    {
        QFETCH(QString, page);
        QFETCH(bool, saved);
        // The translation mode's switch is not the window's to edit; it must survive a save.
        const QByteArray before = "{\"closeSet\":\"1\",\"openFanyiMode\":\"1\",\"autoSelect\":\"0\"}\n";
        QVERIFY(writeFileBytes(confFile(QStringLiteral("alice")), before));
        auto window = controller();
        QSignalSpy reload(window.get(), &SystemConfigController::reLoadSystemConfig);
        if (!saved)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("the file is kept")));

        // An accepted save emits reLoadSystemConfig once. A refused one emits nothing, logs "the
        // file is kept" and leaves the file byte for byte as before.
        QCOMPARE(window->saveConfigJson(page), saved);
        QCOMPARE(reload.count(), saved ? 1 : 0);
        if (!saved) {
            QCOMPARE(fileBytes(confFile(QStringLiteral("alice"))), before);
            return;
        }
        tarvo::Json::Object file;
        QVERIFY(file.parse(tarvo::Json::utf8(QString::fromUtf8(fileBytes(confFile(QStringLiteral("alice")))))));
        // The page's texts are laid over the file rather than replacing it. closeSet goes from 1
        // to 2 and autoSelect from 0 to 1, waringKeepTime is added, and openFanyiMode stays,
        // giving four members.
        QCOMPARE(file.size(), std::size_t(4));
        QCOMPARE(tarvo::Json::text(file, "openFanyiMode"), QStringLiteral("1"));
        QCOMPARE(tarvo::Json::text(file, "closeSet"), QStringLiteral("2"));
        QCOMPARE(tarvo::Json::text(file, "autoSelect"), QStringLiteral("1"));
        QCOMPARE(tarvo::Json::text(file, "waringKeepTime"), QStringLiteral("30"));
    }

    void savesForTheAgentItWasOpenedFor()
    {
        auto window = controller();
        // The controller keeps the username of the record it was built with, whatever QApi holds
        // later.
        m_api->setUsername(QStringLiteral("bob")); // another agent has logged in meanwhile
        QVERIFY(window->saveConfigJson(QStringLiteral(R"({"closeSet":"1"})")));
        QVERIFY(QFile::exists(confFile(QStringLiteral("alice"))));
        QVERIFY(!QFile::exists(confFile(QStringLiteral("bob"))));
    }

    void pageIsToldTheConfigurationAndTheAccount()
    {
        QVERIFY(writeFileBytes(confFile(QStringLiteral("alice")), "{\"closeSet\":\"1\"}"));
        auto window = controller();
        tarvo::web::PageCall call = window->showConfigCall();
        QCOMPARE(call.functionName(), QStringLiteral("showConfig"));
        const QStringList args = call.arguments();
        // Nine arguments: file JSON with escaped quotes, uid, escaped token, autoGetPlayerNum,
        // nickname, welcome text, base64 rights, productList and mustPutOrder as text.
        QCOMPARE(args.size(), 9);
        QCOMPARE(args.at(0), QStringLiteral(R"({\"closeSet\":\"1\"})"));
        QCOMPARE(args.mid(1, 5), (QStringList{QStringLiteral("10002"), QStringLiteral("t\\'ok"), QStringLiteral("2"),
                                              QStringLiteral("小爱"), QStringLiteral("您好")}));
        QCOMPARE(args.at(7), QStringLiteral("1,2"));
        QCOMPARE(args.at(8), QStringLiteral("1"));
        // The rights argument is base64 of a JSON object whose keys come out in alphabetical
        // order.
        const std::optional<QByteArray> rights = tarvo::base64Decode(args.at(6).toLatin1());
        QVERIFY(rights);
        QCOMPARE(*rights, QByteArray(R"({"autoSubmitJobOrder":false,"changeAutoGetPlayerNum":true,)"
                                     R"("changeMustSubmitJobOrder":false,"editRecGame":true})"));

        // A file that does not parse: the page starts from the defaults, not from blank items.
        QVERIFY(writeFileBytes(confFile(QStringLiteral("alice")), "{broken"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("does not parse")));
        // The defaults include closeSet "2", unlike the broken file's nothing.
        QVERIFY(window->showConfigCall().arguments().at(0).contains(QStringLiteral(R"(\"closeSet\":\"2\")")));
    }

    void nickNameAndEntryAtLogon()
    {
        auto window = controller();
        QSignalSpy nick(window.get(), &SystemConfigController::sendChangeNickName);
        // A blank name is dropped without a signal. A name with content is emitted once, trimmed.
        window->changeNickName(QStringLiteral("  "));
        window->changeNickName(QStringLiteral(" 新名字 "));
        QCOMPARE(nick.count(), 1);
        QCOMPARE(nick.at(0).at(0).toString(), QStringLiteral("新名字"));

        // Only "1" turns logon start on. Empty, "0" and "yes" all turn it off, and every call
        // reaches the hook, repeats included.
        for (const char *s : {"1", "0", "", "yes", "1"})
            window->registerAutoLauther(QLatin1String(s));
        QCOMPARE(m_startAtLogon, (QList<bool>{true, false, false, false, true}));
    }

    void accountAnswerUpdatesTheRecordOrExplainsTheRefusal()
    {
        auto window = controller();
        QSignalSpy saved(window.get(), &SystemConfigController::accountValuesSaved);
        QSignalSpy refused(window.get(), &SystemConfigController::accountValuesRefused);

        // A successful answer emits the uid with the returned values and updates the record.
        // mustPutOrder, absent from the answer, stays 1 and is not in the map.
        window->changeUserDataEnd(
            QStringLiteral(R"({"result":true,"data":{"autoGetPlayerNum":"5","nickName":"爱","productList":"2"}})"));
        QCOMPARE(saved.count(), 1);
        QCOMPARE(saved.at(0).at(0).toString(), QStringLiteral("10002"));
        const auto values = saved.at(0).at(1).value<QMap<QString, QString>>();
        QCOMPARE(values.value(QStringLiteral("autoGetPlayerNum")), QStringLiteral("5"));
        QVERIFY(!values.contains(QStringLiteral("mustPutOrder")));
        QCOMPARE(window->agent().autoGetPlayerNum, QStringLiteral("5"));
        QCOMPARE(window->agent().productList, QStringLiteral("2"));
        QCOMPARE(window->agent().mustPutOrder, 1);

        // An error message, a plain text answer and an empty answer each become a notice with the
        // same prefix. None of them touches the record.
        const struct {
            QString answer;
            QString notice;
        } refusals[] = {
            {QStringLiteral(R"({"result":false,"error":{"message":"自动补充玩家数无效"}})"),
             QStringLiteral("账号设置未保存：自动补充玩家数无效")},
            {QStringLiteral("无法连接服务器"), QStringLiteral("账号设置未保存：无法连接服务器")},
            {QString(), QStringLiteral("账号设置未保存：服务器没有回应")},
        };
        for (const auto &refusal : refusals) {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("account values")));
            window->changeUserDataEnd(refusal.answer);
            // takeLast removes the newest notice, so each round checks only its own.
            QCOMPARE(refused.takeLast().at(0).toString(), refusal.notice);
        }
        QCOMPARE(saved.count(), 1);
        QCOMPARE(window->agent().autoGetPlayerNum, QStringLiteral("5"));
    }
};

// No widgets are needed, so no GUI application is created.
QTEST_GUILESS_MAIN(WindowsSystemConfigTest)
#include "tst_windows_system_config.moc"
