/*
 * Unit tests for the translation path of the workstation: the request signing and form fields of
 * the web translation service, the split of input widths, and the TranslationController as it
 * stores the mode switch, pushes credentials and settings to the chat page, asks that page to
 * translate and routes the result back. A Fixture wires the controller to a
 * RecordedTranslationShell, a recorded chat page and lambdas over its own fields. Each test drives
 * the controller, then inspects the shell's done log, the page calls and scripts, the saved
 * configuration texts and the pending input per session.
 */
#include "common/Json.h"
#include "support/workstation/WorkstationFakes.h"
#include "web/base/TranslationService.h"
#include "workstation/core/InputSplit.h"
#include "workstation/core/TranslationController.h"
#include "workstation/core/TranslationShell.h"

#include <QMap>
#include <QTest>

using namespace tarvo;
using namespace tarvo::workstation;

namespace {

// Shell double: it answers with the checked state and box text the test sets, and records each UI
// instruction as a word in done, in call order, so tests can compare whole sequences.
struct RecordedTranslationShell : TranslationShell {
    bool checked = false;
    QString boxText;
    QStringList done;
    bool modeChecked() const override { return checked; }
    void showTranslationLayout(bool on) override
    {
        done << (on ? QStringLiteral("layout on") : QStringLiteral("layout off"));
    }
    QString translationText() const override { return boxText; }
    void setTranslating(bool busy) override { done << (busy ? QStringLiteral("busy") : QStringLiteral("idle")); }
    void setTargetText(const QString &code) override { done << QStringLiteral("target ") + code; }
    void showLanguageWindow() override { done << QStringLiteral("languages"); }
    void replaceChatInput(const QString &plainText) override { done << QStringLiteral("input ") + plainText; }
};

// A controller with a configuration of its own, the chat page and the sessions it knows.
struct Fixture {
    RecordedTranslationShell shell;
    fakes::RecordedPage chat;
    QMap<QString, QString> conf;
    // Configuration text with a key that must survive a mode save: after saving, closeSet is still
    // expected to read "1".
    QString confText = QStringLiteral("{\"closeSet\":\"1\"}");
    // Every text handed to saveSystemConf, in order; its size counts how many saves happened.
    QStringList saved;
    QStringList credentials;
    QString currentUid = QStringLiteral("p1");
    // Sessions a result may be delivered to: hasSession looks keys up here and setPendingInput
    // overwrites the value, starting from empty inputs for p1 and p2.
    QMap<QString, QString> pending{{QStringLiteral("p1"), QString()}, {QStringLiteral("p2"), QString()}};
    std::unique_ptr<TranslationController> controller;

    Fixture()
    {
        TranslationController::Environment environment;
        environment.systemConf = [this](const QString &key) { return conf.value(key); };
        environment.systemConfText = [this] { return confText; };
        environment.saveSystemConf = [this](const QString &text) {
            saved << text;
            // Saving always reports success here, so a missing save can only come from the
            // controller's own checks.
            return true;
        };
        // Fallback credentials: the settings rows expect them wherever the configuration leaves
        // the id or the secret empty.
        environment.defaultAppId = QStringLiteral("35523172061068381");
        environment.defaultSecret = QStringLiteral("deploymentSecret20ch");
        environment.useCredentials = [this](const QString &appId, const QString &secret) {
            // Records each pair as "id/secret", so a row compares id and secret in one string and
            // can split them again at the slash.
            credentials << appId + QLatin1Char('/') + secret;
        };
        environment.currentUid = [this] { return currentUid; };
        environment.hasSession = [this](const QString &uid) { return pending.contains(uid); };
        environment.setPendingInput = [this](const QString &uid, const QString &html) { pending[uid] = html; };
        // Only the chat page slot is filled; the other three pages are null.
        controller = std::make_unique<TranslationController>(WorkstationPages{nullptr, nullptr, &chat, nullptr}, shell,
                                                             environment);
    }
};

} // namespace

class TestWorkstationTranslation : public QObject {
    Q_OBJECT

private slots:
    void signatureIsTheMd5OfTheJoinedFields_data()
    {
        QTest::addColumn<QString>("appId");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("salt");
        QTest::addColumn<QString>("secret");
        QTest::addColumn<QString>("md5");
        // Digests computed apart, over the UTF-8 bytes of the four joined.
        QTest::newRow("plain") << "A"
                               << "abc"
                               << "S"
                               << "K"
                               << "e6b45f0643bad76c8c8fa8f1bf714f9f";
        // Non-ASCII text checks that the digest runs over UTF-8 bytes, not over the UTF-16 units
        // QString holds.
        QTest::newRow("chinese") << "2015063000000001"
                                 << "苹果"
                                 << "1435660288"
                                 << "12345678"
                                 << "558fdd96815e4215375bda5c14085cb4";
        // The emoji lies outside the Basic Multilingual Plane: it is a surrogate pair in QString
        // and must become one four-byte UTF-8 sequence before hashing.
        QTest::newRow("emoji") << "app"
                               << "ok 👍"
                               << "123456"
                               << "sec"
                               << "55079c39bde59f08690560e4d791b9c2";
    }
    void signatureIsTheMd5OfTheJoinedFields()
    {
        QFETCH(QString, appId);
        QFETCH(QString, text);
        QFETCH(QString, salt);
        QFETCH(QString, secret);
        QFETCH(QString, md5);
        QCOMPARE(web::TranslationService::signature(appId, text, salt, secret), md5);
    }

    void requestCarriesTheFieldsAndAFreshSalt()
    {
        // Same app id, text, salt and secret as the "plain" row, so the sign field must equal that
        // row's digest; no source language is passed, and "auto" is expected in from.
        const web::FormFields fields = web::TranslationService::requestFields(
            QStringLiteral("abc"), QStringLiteral("zh"), QStringLiteral("A"), QStringLiteral("S"), QStringLiteral("K"));
        QStringList names;
        for (const auto &field : fields)
            names << field.first;
        QCOMPARE(names, (QStringList{"q", "from", "to", "appid", "salt", "sign"}));
        QCOMPARE(fields.at(1).second, QStringLiteral("auto"));
        QCOMPARE(fields.at(5).second, QStringLiteral("e6b45f0643bad76c8c8fa8f1bf714f9f"));
        for (const auto &field : fields)
            QVERIFY(field.second != QLatin1String("K")); // the secret itself never travels
        // Twenty salts, each six characters with no leading zero; at least two must differ, so a
        // constant salt fails.
        QSet<QString> salts;
        for (int i = 0; i < 20; ++i) {
            const QString salt = web::TranslationService::freshSalt();
            QCOMPARE(salt.size(), 6);
            QVERIFY(salt.front() != QLatin1Char('0'));
            salts << salt;
        }
        QVERIFY(salts.size() > 1);
    }

    void settingsGoToTheSignerAndNoSecretToThePage_data()
    {
        QTest::addColumn<QString>("ownId");
        QTest::addColumn<QString>("ownSecret");
        QTest::addColumn<QString>("credentials");
        // Empty own id and secret: both come from the deployment defaults.
        QTest::newRow("deployment's") << ""
                                      << ""
                                      << "35523172061068381/deploymentSecret20ch";
        QTest::newRow("own") << "111"
                             << "ownSecret"
                             << "111/ownSecret";
        // Only the id is overridden and the secret falls back, so id and secret are chosen
        // separately.
        QTest::newRow("own id only") << "111"
                                     << ""
                                     << "111/deploymentSecret20ch";
    }
    void settingsGoToTheSignerAndNoSecretToThePage()
    {
        QFETCH(QString, ownId);
        QFETCH(QString, ownSecret);
        QFETCH(QString, credentials);
        Fixture f;
        // autoChangeLang is expected back as the third argument of the page call.
        f.conf = {{"baiduFanyiAppId", ownId}, {"baiduFanyiAppSecret", ownSecret}, {"autoChangeLang", "1"}};
        f.controller->pushTranslationSettings();
        QCOMPARE(f.credentials, QStringList{credentials});
        QCOMPARE(f.chat.calls.size(), 1);
        QCOMPARE(f.chat.calls.at(0).functionName(), QStringLiteral("setFanyiData"));
        // The page gets the app id, an empty second argument and the autoChangeLang value; the
        // secret half of the credential string must appear in no script sent to the page.
        QCOMPARE(f.chat.calls.at(0).arguments(),
                 (QStringList{credentials.section(QLatin1Char('/'), 0, 0), QString(), QStringLiteral("1")}));
        QVERIFY(!f.chat.scripts.join(QString()).contains(credentials.section(QLatin1Char('/'), 1)));
    }

    void inputSplitGivesTheLeftTheLargerHalf()
    {
        // Odd widths give the extra pixel to the left: 601 splits into 301 and 300, and a width of
        // 1 leaves the right at 0.
        QCOMPARE(InputSplit::splitWidths(600), std::make_pair(300, 300));
        QCOMPARE(InputSplit::splitWidths(601), std::make_pair(301, 300));
        QCOMPARE(InputSplit::splitWidths(1), std::make_pair(1, 0));
    }

    void theSwitchIsStoredUnlessTheConfigurationIsUnreadable()
    {
        Fixture f;
        f.shell.checked = true;
        f.controller->setFanyiMode();
        f.shell.checked = false;
        f.controller->setFanyiMode();
        // The entry before the two layout words is not compared; the two calls must then add
        // layout on and layout off in that order.
        QCOMPARE(f.shell.done.mid(1), (QStringList{"layout on", "layout off"}));
        QCOMPARE(f.saved.size(), 2);
        // Parses one saved text and reads a key, or yields "unreadable" when parsing fails, so a
        // broken save shows up in the comparison.
        const auto stored = [&](int at, const char *key) {
            Json::Object config;
            return config.parse(Json::utf8(f.saved.at(at))) ? Json::text(config, key) : QStringLiteral("unreadable");
        };
        QCOMPARE(stored(0, "openFanyiMode"), QStringLiteral("1"));
        QCOMPARE(stored(0, "closeSet"), QStringLiteral("1")); // the rest stays
        QCOMPARE(stored(1, "openFanyiMode"), QStringLiteral("0"));

        // With unparsable configuration text the controller must warn with "does not parse", still
        // switch the layout, and save nothing, so saved stays at 2.
        f.confText = QStringLiteral("not json");
        f.shell.checked = true;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("does not parse")));
        f.controller->setFanyiMode();
        QCOMPARE(f.shell.done.last(), QStringLiteral("layout on")); // the layout still follows
        QCOMPARE(f.saved.size(), 2);
    }

    void translatingAsksThePageWithTheTargetLanguage()
    {
        Fixture f;
        f.controller->beginFanyi(); // an empty box: nothing at all
        QVERIFY(!f.controller->busy());
        QVERIFY(f.chat.calls.isEmpty());

        // The selected target reaches the shell before it turns busy, and fanyiWord gets the
        // current uid p1, the target and the box text.
        f.controller->selectDefaultLang(QStringLiteral("jp"));
        f.shell.boxText = QStringLiteral("你好");
        f.controller->beginFanyi();
        QVERIFY(f.controller->busy());
        QCOMPARE(f.shell.done.mid(1), (QStringList{"target jp", "busy"}));
        QCOMPARE(f.chat.calls.at(0).functionName(), QStringLiteral("fanyiWord"));
        QCOMPARE(f.chat.calls.at(0).arguments(), (QStringList{"p1", "jp", "你好"}));
    }

    void theResultLandsWhereTheAgentIs()
    {
        Fixture f;
        f.shell.boxText = QStringLiteral("你好");
        f.controller->beginFanyi();
        // Current session: the input box, as text.
        f.controller->returnFanyiData(QStringLiteral("p1"), QStringLiteral("<img src=x>Hello"));
        QCOMPARE(f.shell.done.last(), QStringLiteral("input <img src=x>Hello"));
        QVERIFY(!f.controller->busy());
        // The agent moved on: the other session's input, escaped.
        f.currentUid = QStringLiteral("p1");
        f.controller->returnFanyiData(QStringLiteral("p2"), QStringLiteral("<img src=x>Hi"));
        QCOMPARE(f.pending.value(QStringLiteral("p2")).contains(QStringLiteral("&lt;img src=x&gt;Hi")), true);
        QVERIFY(!f.pending.value(QStringLiteral("p2")).contains(QStringLiteral("<img")));
        // A session that is gone: dropped, the indicator still goes off.
        const int shellSteps = f.shell.done.size();
        f.controller->returnFanyiData(QStringLiteral("gone"), QStringLiteral("x"));
        // An unknown session gets only "idle" recorded, and no pending entry is created for it.
        QCOMPARE(f.shell.done.mid(shellSteps), QStringList{"idle"});
        QVERIFY(!f.pending.contains(QStringLiteral("gone")));
    }
};

// Runs the slots without a GUI application; the moc include supplies the Q_OBJECT code for the
// class declared in this source file.
QTEST_GUILESS_MAIN(TestWorkstationTranslation)
#include "tst_workstation_translation.moc"
