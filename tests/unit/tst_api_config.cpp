/*
 * Tests QApi's configuration files and the deployment settings reader against a fresh temporary
 * folder for each test. init builds a QApi whose data root is <tmp>/Data and whose password key is
 * <tmp>/config/TarvoDesk/password.key, so each test sees only files it wrote itself. The cases
 * cover defaults for missing files, per-agent file names, protection of the translation secret and
 * the remembered password, and failed writes. They also cover how DeploymentSettings picks and
 * reads its INI file, with ignoreMessage pinning each expected warning.
 */
#include "api/BuildNumber.h"
#include "api/DeploymentSettings.h"
#include "api/QApi.h"
#include "support/FileSizeLimit.h"
#include "support/TestFiles.h"

#include <QtTest>

#include <sys/stat.h>

using namespace tarvo::api;

// Matched exactly by ignoreMessage in two tests, so the warning given when a password cannot be
// unprotected must stay word for word.
constexpr char kUnprotectedPassword[] =
    "the remembered password is not protected with this user's key; it is used as stored";

class ApiConfigTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QApi> m_api;

    QString dataRoot() const { return m_dir->filePath(QStringLiteral("Data")); }
    QString keyFile() const { return m_dir->filePath(QStringLiteral("config/TarvoDesk/password.key")); }

private slots:
    void init()
    {
        // QtTest calls init before every test function, so each test gets a new folder and a new
        // QApi over it.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // Default-constructed settings are enough, since no test here contacts a service.
        m_api = std::make_unique<QApi>(tarvo::api::DeploymentSettings(), tarvo::api::DataFolder(dataRoot()), keyFile());
    }

    void missingFilesReadAsTheirDefaults()
    {
        m_api->setUsername(QStringLiteral("alice"));
        // With no configuration file, getSystemConf falls back to built-in defaults such as
        // closeSound 1 and autoLogin 0.
        QCOMPARE(m_api->getSystemConf(QStringLiteral("closeSound")), QStringLiteral("1"));
        QCOMPARE(m_api->getSystemConf(QStringLiteral("autoLogin")), QStringLiteral("0"));
        QCOMPARE(m_api->getSystemConf(QStringLiteral("useGetMessageHotKeyVal")), QStringLiteral("Ctrl + Alt + X"));
        // Before any login only the named agent's own file counts, not the built-in default.
        QCOMPARE(m_api->getUserSystemConf(QStringLiteral("alice"), QStringLiteral("autoLogin")), QStringLiteral("0"));
        QCOMPARE(m_api->getUserSystemConf(QStringLiteral("alice"), QStringLiteral("closeSet")), QStringLiteral("0"));
        QCOMPARE(m_api->readFontConf(), QString());
        QCOMPARE(m_api->getToolsWidth(), 0);
        // No account file means no remembered account, not an empty one.
        QVERIFY(!m_api->readRememberedAccount());
    }

    void systemConfIsReadAfreshEveryTime()
    {
        m_api->setUsername(QStringLiteral("alice"));
        // Saving and then reading at once shows nothing is cached between calls.
        QVERIFY(m_api->saveSystemConf(QStringLiteral("{\"closeSound\":\"0\",\"closeSet\":\"1\"}")));
        QCOMPARE(m_api->getSystemConf(QStringLiteral("closeSound")), QStringLiteral("0"));
        QCOMPARE(m_api->getUserSystemConf(QStringLiteral("alice"), QStringLiteral("closeSet")), QStringLiteral("1"));
        // Once the agent's file exists, a key it lacks reads as empty, where with no file the same
        // key read 0.
        QCOMPARE(m_api->getUserSystemConf(QStringLiteral("alice"), QStringLiteral("autoLogin")), QString());
        // Saving does not check the text; a file that is not JSON then reads every key as empty,
        // not as its default.
        QVERIFY(m_api->saveSystemConf(QStringLiteral("not json")));
        QCOMPARE(m_api->getSystemConf(QStringLiteral("closeSound")), QString());
    }

    void translationSecretIsProtectedOnDiskAndReadPlain()
    {
        m_api->setUsername(QStringLiteral("alice"));
        // The system configuration file is named after the username, here
        // Data/Conf/alice_SystemConf.data.
        const QString file = dataRoot() + QStringLiteral("/Conf/alice_SystemConf.data");
        const QString secret = QStringLiteral("k\"ey\\密钥");
        QVERIFY(m_api->saveSystemConf(QStringLiteral("{\"baiduFanyiAppId\":\"2018\",\"baiduFanyiAppSecret\":\"%1\"}")
                                          .arg(QStringLiteral("k\\\"ey\\\\密钥"))));
        const QString onDisk = QString::fromUtf8(fileBytes(file));
        // Neither the plain secret nor its escaped form may appear in the file, while the app id
        // stays readable.
        QVERIFY2(!onDisk.contains(QStringLiteral("密钥")) && !onDisk.contains(QStringLiteral("k\\\"ey")),
                 qPrintable(onDisk));
        QVERIFY(onDisk.contains(QStringLiteral("\"baiduFanyiAppId\":\"2018\"")));
        QCOMPARE(m_api->getSystemConf(QStringLiteral("baiduFanyiAppSecret")), secret);
        QCOMPARE(m_api->getUserSystemConf(QStringLiteral("alice"), QStringLiteral("baiduFanyiAppSecret")), secret);
        // readSystemConf hands back the secret unprotected, which the re-save below relies on.
        QVERIFY(m_api->readSystemConf().contains(QStringLiteral("密钥")));

        // Saving what was read back protects it again, without protecting the protected form.
        QVERIFY(m_api->saveSystemConf(m_api->readSystemConf()));
        QCOMPARE(m_api->getSystemConf(QStringLiteral("baiduFanyiAppSecret")), secret);

        // A file of an older version holds the secret in clear: it is read as it stands.
        QVERIFY(writeFileBytes(file, QStringLiteral("{\"baiduFanyiAppSecret\":\"plainKey01\"}").toUtf8()));
        QCOMPARE(m_api->getSystemConf(QStringLiteral("baiduFanyiAppSecret")), QStringLiteral("plainKey01"));
        QVERIFY(m_api->saveSystemConf(m_api->readSystemConf()));
        // The re-save protects the older clear value, which still reads back unchanged.
        QVERIFY(!QString::fromUtf8(fileBytes(file)).contains(QStringLiteral("plainKey01")));
        QCOMPARE(m_api->getSystemConf(QStringLiteral("baiduFanyiAppSecret")), QStringLiteral("plainKey01"));
    }

    void agentsNeverShareFiles()
    {
        // Each save sets both name and uid, because the system configuration follows the username
        // and the font configuration follows the uid.
        const auto saveAs = [this](const QString &name, const QString &uid, const QString &closeSet) {
            m_api->setUsername(name);
            m_api->setUid(uid);
            QVERIFY(m_api->saveSystemConf(QStringLiteral("{\"closeSet\":\"%1\"}").arg(closeSet)));
            QVERIFY(m_api->saveFontConf(QStringLiteral("宋体"), closeSet + QStringLiteral("px")));
        };
        saveAs(QStringLiteral("A"), QStringLiteral("U"), QStringLiteral("1"));
        saveAs(QStringLiteral("B"), QStringLiteral("V"), QStringLiteral("3"));
        // Names that look like paths must stay inside the configuration folder.
        saveAs(QStringLiteral("../A"), QStringLiteral("../../U"), QStringLiteral("4"));

        m_api->setUsername(QStringLiteral("A"));
        m_api->setUid(QStringLiteral("U"));
        QCOMPARE(m_api->getSystemConf(QStringLiteral("closeSet")), QStringLiteral("1"));
        // The font configuration is stored as a JSON object of name and size.
        QCOMPARE(m_api->readFontConf(), QStringLiteral("{\"name\":\"宋体\",\"size\":\"1px\"}"));
        QVERIFY(QFile::exists(dataRoot() + QStringLiteral("/Conf/A_SystemConf.data")));
        QVERIFY(QFile::exists(dataRoot() + QStringLiteral("/Conf/U_FontCFG.data")));

        // Nothing may be written in the temporary root or directly in Data, which is where names
        // such as ../A or ../../U would climb to.
        const QStringList everything = QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
        QVERIFY2(everything.isEmpty(), qPrintable(everything.join(u',')));
        QCOMPARE(QDir(dataRoot()).entryList(QDir::Files | QDir::Hidden).size(), 0);
        // Three agents with two files each give six, so the path-like names were also written
        // inside Conf.
        QCOMPARE(QDir(dataRoot() + QStringLiteral("/Conf")).entryList(QDir::Files | QDir::Hidden).size(), 6);
    }

    void toolsSize_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        // A fractional width is truncated: 1280.9 gives 1280.
        QTest::newRow("fraction truncated") << QStringLiteral("{\"width\":1280.9,\"height\":720}") << 1280 << 720;
        QTest::newRow("empty file") << QString() << 0 << 0;
        QTest::newRow("not an object") << QStringLiteral("[1280,720]") << 0 << 0;
        // Each member is read on its own: a text width gives 0 while the height is still read.
        QTest::newRow("text member") << QStringLiteral("{\"width\":\"1280\",\"height\":720}") << 0 << 720;
        QTest::newRow("member missing") << QStringLiteral("{\"height\":700}") << 0 << 700;
        // A negative width and a height beyond the int range both give 0.
        QTest::newRow("nonsense sizes") << QStringLiteral("{\"width\":-3,\"height\":1e300}") << 0 << 0;
    }

    void toolsSize()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(int, height);
        // The window size file has one name for every agent; no username is set here.
        QVERIFY(QApi::writeTextFile(dataRoot() + QStringLiteral("/Conf/ToolsSize.data"), text));
        QCOMPARE(m_api->getToolsWidth(), width);
        QCOMPARE(m_api->getToolsHeight(), height);
    }

    void toolsSizeIsWrittenAsOneLine()
    {
        QVERIFY(m_api->saveToolsSize(1366, 768));
        // Written compactly, width before height.
        QCOMPARE(m_api->readToolsSize(), QStringLiteral("{\"width\":1366,\"height\":768}"));
    }

    void rememberedPasswordIsProtectedAndReadBack()
    {
        const QString password = QStringLiteral("pa\"ss\\wörd");
        QVERIFY(m_api->saveRememberedAccount(QStringLiteral("li\"u"), password));

        const QByteArray stored = fileBytes(dataRoot() + QStringLiteral("/Conf/Account.data"));
        // The account file is one JSON object with its members in a fixed order, the username
        // escaped and the password following this prefix.
        QVERIFY2(stored.startsWith("{\"rember\":\"1\",\"autoLogin\":\"0\",\"username\":\"li\\\"u\",\"password\":\""),
                 stored.constData());
        // The escaped clear password must not appear.
        QVERIFY(!stored.contains("ss\\\\w"));
        QVERIFY(!stored.contains('\n'));
        struct stat keyStat {};
        QCOMPARE(::stat(QFile::encodeName(keyFile()).constData(), &keyStat), 0);
        // The key file is created readable and writable by its owner only.
        QCOMPARE(keyStat.st_mode & 0777, mode_t(0600));

        const std::optional<tarvo::api::RememberedAccount> account = m_api->readRememberedAccount();
        QVERIFY(account);
        QCOMPARE(account->rember, QStringLiteral("1"));
        QCOMPARE(account->autoLogin, QStringLiteral("0"));
        QCOMPARE(account->username, QStringLiteral("li\"u"));
        QCOMPARE(account->password, password);

        // Another user's key cannot open it; the stored text is then all there is.
        QApi stranger(tarvo::api::DeploymentSettings(), tarvo::api::DataFolder(dataRoot()),
                      m_dir->filePath(QStringLiteral("other/password.key")));
        QTest::ignoreMessage(QtWarningMsg, kUnprotectedPassword);
        // With a key file of its own, the second QApi cannot unprotect the password; it warns and
        // returns the stored text, which differs from the real one.
        QVERIFY(stranger.readRememberedAccount()->password != password);
    }

    void plainTextPasswordFromAnOlderFileIsAccepted_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("ordinary") << QStringLiteral("hunter2");
        QTest::newRow("looks like Base64")
            << QStringLiteral("QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVphYmNkZWZnaGlqa2xtbm9w");
        QTest::newRow("chinese") << QStringLiteral("密码");
    }

    void plainTextPasswordFromAnOlderFileIsAccepted()
    {
        QFETCH(QString, password);
        // Saving once creates the key, so the read below does try to unprotect the hand-written
        // password before falling back.
        QVERIFY(m_api->saveRememberedAccount(QStringLiteral("x"), QStringLiteral("y"))); // the key exists
        QVERIFY(QApi::writeTextFile(
            dataRoot() + QStringLiteral("/Conf/Account.data"),
            QStringLiteral("{\"rember\":\"1\",\"autoLogin\":\"0\",\"username\":\"bob\",\"password\":\"%1\"}")
                .arg(password)));
        QTest::ignoreMessage(QtWarningMsg, kUnprotectedPassword);
        // The clear password comes back unchanged, with the warning, whatever its shape.
        QCOMPARE(m_api->readRememberedAccount()->password, password);
    }

    void accountFileMissingAMemberIsIgnored()
    {
        QVERIFY(QApi::writeTextFile(dataRoot() + QStringLiteral("/Conf/Account.data"),
                                    QStringLiteral("{\"rember\":\"1\",\"username\":\"bob\",\"password\":\"x\"}")));
        // Without autoLogin the file yields no account at all.
        QVERIFY(!m_api->readRememberedAccount());
    }

    void failedWriteKeepsThePreviousFile()
    {
        m_api->setUsername(QStringLiteral("alice"));
        QVERIFY(m_api->saveSystemConf(QStringLiteral("{\"closeSet\":\"1\"}")));
        bool written = true;
        {
            // The save below runs inside this block, while the limit is active.
            FileSizeLimit limit(4);
            QVERIFY(limit.isActive());
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression("^saving the system configuration failed - cannot write "));
            written = m_api->saveSystemConf(QStringLiteral("{\"closeSet\":\"3\",\"closeSound\":\"0\"}"));
        }

        QVERIFY(!written);
        QCOMPARE(m_api->getSystemConf(QStringLiteral("closeSet")), QStringLiteral("1"));
        // Conf still holds just the one earlier file, so the failed save left no partial or extra
        // file behind.
        QCOMPARE(QDir(dataRoot() + QStringLiteral("/Conf")).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    void writeWhereTheFolderCannotBeMadeFailsQuietly()
    {
        // A file at the Data path stops the Conf folder from being made.
        QVERIFY(QApi::writeTextFile(dataRoot(), QStringLiteral("a file where the folder belongs")));
        m_api->setUsername(QStringLiteral("alice"));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("^saving the system configuration failed - cannot create the folder "));
        QVERIFY(!m_api->saveSystemConf(QStringLiteral("{}")));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("^saving the window size failed - cannot create the folder "));
        QVERIFY(!m_api->saveToolsSize(1, 1));
        // Reads then fall back to the built-in default.
        QCOMPARE(m_api->getSystemConf(QStringLiteral("closeSound")), QStringLiteral("1"));
    }

    void fontListsAreFilledOnce()
    {
        // A second call must still give eight names, so the lists are not filled twice.
        m_api->getFontNames();
        const QStringList names = m_api->getFontNames();
        QCOMPARE(names.size(), 8);
        QCOMPARE(names.first(), QStringLiteral("微软雅黑"));
        QCOMPARE(m_api->getFontSizes().size(), 8);
        QCOMPARE(m_api->getFontSizes().at(2), QStringLiteral("14px"));
    }

    void userFileNames()
    {
        // userFilesDir names today's folder as yyyyMMdd and creates it.
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
        const QString dir = m_api->userFilesDir();
        QCOMPARE(dir, dataRoot() + QStringLiteral("/UserFiles/") + today + QLatin1Char('/'));
        QVERIFY(QFileInfo(dir).isDir());
        // A name is the date followed by a number of at most eight digits with no leading zero,
        // e.g. the date, then 1234, then .jpg.
        const QRegularExpression shape(QStringLiteral("^%1(0|[1-9][0-9]{0,7})\\.jpg$").arg(today));
        for (int i = 0; i < 20; ++i) {
            const QString name = QApi::newImageFileName();
            QVERIFY2(shape.match(name).hasMatch(), qPrintable(name));
        }
    }

    void deploymentSettingsFromTheNamedFile()
    {
        const QString ini = m_dir->filePath(QStringLiteral("site.ini"));
        QVERIFY(QApi::writeTextFile(
            ini,
            QStringLiteral(
                "[service]\nbaseUrl=http://127.0.0.1:8080/svc\nportalUrl=http://127.0.0.1:8080/portal/\n"
                "socketUrl=http://127.0.0.1\nsocketPort=3000\n; the key holds characters an INI reader likes to eat\n"
                "signKey=ab;c,1\\2\"3\n"
                "[translate]\nappId=app\nsecret=s3\nurl=http://127.0.0.1:9/t\n"
                "[update]\nsignerPublicKey=PUB\nbaseUrl=https://patches.test/"
                "tarvo\nmaxPatchBytes=5000\n[publisher]\nname=\"Tarvo "
                "云客服\"\ncopyright=© 2026 Tarvo; "
                "版权所有\n")));
        // load reads the file named by TARVODESK_SETTINGS.
        qputenv("TARVODESK_SETTINGS", ini.toLocal8Bit());
        // The guard unsets the variable when the test leaves, also when a check fails early.
        const auto unset = qScopeGuard([] { qunsetenv("TARVODESK_SETTINGS"); });
        const tarvo::api::DeploymentSettings settings = tarvo::api::DeploymentSettings::load();
        QVERIFY(settings.isUsable());
        // A trailing slash is added to baseUrl, so .../svc becomes .../svc/.
        QCOMPARE(settings.serviceBaseUrl, QStringLiteral("http://127.0.0.1:8080/svc/"));
        QCOMPARE(settings.portalBaseUrl, QStringLiteral("http://127.0.0.1:8080/portal/"));
        QCOMPARE(settings.socketPort, QStringLiteral("3000"));
        // The sign key comes back whole, with its semicolon, comma, backslash and quote.
        QCOMPARE(settings.signKey, QStringLiteral("ab;c,1\\2\"3"));
        QCOMPARE(settings.translateSecret, QStringLiteral("s3"));
        QCOMPARE(settings.updateSignerPublicKey, QStringLiteral("PUB"));
        QCOMPARE(settings.updateBaseUrl, QStringLiteral("https://patches.test/tarvo/"));
        QCOMPARE(settings.updateMaxPatchBytes, 5000);
        // The quotes around the publisher name are dropped.
        QCOMPARE(settings.publisherName, QStringLiteral("Tarvo 云客服"));
        QCOMPARE(settings.publisherCopyright, QStringLiteral("© 2026 Tarvo; 版权所有"));

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^no deployment settings read from .*none\\.ini"));
        const tarvo::api::DeploymentSettings missing =
            tarvo::api::DeploymentSettings::loadFile(m_dir->filePath("none.ini"));
        QVERIFY(!missing.isUsable());
        QVERIFY(missing.signKey.isEmpty());
        // A missing file leaves the patch limit at its default of 1 << 30, that is 1073741824.
        QCOMPARE(missing.updateMaxPatchBytes, qint64(1) << 30);

        // A limit that is no positive number keeps the default, with a warning.
        const QString unusable = m_dir->filePath(QStringLiteral("unusable.ini"));
        QVERIFY(QApi::writeTextFile(unusable, QStringLiteral("[update]\nmaxPatchBytes=-3\n")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("maxPatchBytes is not a positive number"));
        // A limit of -3 is replaced by that same default.
        QCOMPARE(tarvo::api::DeploymentSettings::loadFile(unusable).updateMaxPatchBytes, qint64(1) << 30);
    }

    // TARVODESK_SETTINGS first, then the administrator's file when there is one, then the file
    // beside the program; never the current directory's.
    void deploymentSettingsFileIsChosenInOrder()
    {
        using tarvo::api::DeploymentSettings;
        const QString system = m_dir->filePath(QStringLiteral("etc/TarvoDesk.ini"));
        const QString program = m_dir->filePath(QStringLiteral("program"));
        const QString named = m_dir->filePath(QStringLiteral("named.ini"));
        // With no named file and no system file, the path beside the program is chosen even though
        // nothing exists there.
        QCOMPARE(DeploymentSettings::filePathFrom(QString(), system, program), program + "/TarvoDesk.ini");
        QVERIFY(QDir().mkpath(QFileInfo(system).path()));
        QVERIFY(QApi::writeTextFile(system, QStringLiteral("[service]\n")));
        // Once the system file exists, it wins over the program's file.
        QCOMPARE(DeploymentSettings::filePathFrom(QString(), system, program), system);
        // A named file wins over both, whether or not it exists.
        QCOMPARE(DeploymentSettings::filePathFrom(named, system, program), named);
        // A folder of that name is no settings file.
        QVERIFY(QFile::remove(system));
        QVERIFY(QDir().mkpath(system));
        // A folder at the system path is skipped, falling back to the program's file.
        QCOMPARE(DeploymentSettings::filePathFrom(QString(), system, program), program + "/TarvoDesk.ini");
    }

    // The installation's build-number file: a line of digits counts, anything else is no number.
    void buildNumberFileIsReadStrictly()
    {
        const QString file = m_dir->filePath(QStringLiteral("build-number"));
        QCOMPARE(tarvo::api::readBuildNumber(file), std::nullopt); // no file: quietly none
        QVERIFY(QApi::writeTextFile(file, QStringLiteral("128\n")));
        QCOMPARE(tarvo::api::readBuildNumber(file), std::optional<int>(128));
        // Empty text, a non-digit, a negative number and zero are all refused with a warning, so
        // only positive numbers count.
        for (const QString &content : {QString(), QStringLiteral("12a"), QStringLiteral("-3"), QStringLiteral("0")}) {
            QVERIFY(QApi::writeTextFile(file, content));
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("names no build number"));
            QCOMPARE(tarvo::api::readBuildNumber(file), std::nullopt);
        }
    }

    void deliveryOfNewBuildsIsASetting_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("bySystemPackage");
        QTest::addColumn<bool>("warns");
        // Only delivery=package selects the system package; a missing line and updater do not, and
        // an unknown value also warns.
        QTest::newRow("not set") << "" << false << false;
        QTest::newRow("package") << "delivery=package" << true << false;
        QTest::newRow("updater") << "delivery=updater" << false << false;
        QTest::newRow("unknown") << "delivery=apt" << false << true;
    }

    void deliveryOfNewBuildsIsASetting()
    {
        QFETCH(QString, line);
        QFETCH(bool, bySystemPackage);
        QFETCH(bool, warns);
        const QString ini = m_dir->filePath(QStringLiteral("delivery.ini"));
        QVERIFY(QApi::writeTextFile(ini, QStringLiteral("[update]\n") + line + QStringLiteral("\n")));
        // The warning is expected only for the unknown value.
        if (warns)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("update/delivery is neither"));
        QCOMPARE(tarvo::api::DeploymentSettings::loadFile(ini).updatesBySystemPackage, bySystemPackage);
    }
};

// Runs the tests without creating a GUI application.
QTEST_GUILESS_MAIN(ApiConfigTest)
#include "tst_api_config.moc"
