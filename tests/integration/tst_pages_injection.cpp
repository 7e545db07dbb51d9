#include "support/TestFiles.h"
#include "support/WebTest.h"
#include "web/PageHost.h"
#include "web/QMyWebPage.h"

#include <QStringList>
#include <QWebEngineView>

// Outside HTML through every path of the pages that show it, in the web engine the product ships
// with: chat lines of every kind, the chat history, the group history, notices and forms, the
// message box's record, the update notes, the centre notice and the action centre's notice. The
// table of markup (tests/support/injection-vectors.json) is the one the Chromium page tests use;
// the two engines serialise markup differently, so it must hold in both.
using namespace tarvo;

namespace {

// Stands in for the pages' bridges: records what the pages ask of their window.
class RecordingBridge : public QObject {
    Q_OBJECT
public:
    QStringList calls;

public slots:
    void showTipTag(const QString &type, const QString &value)
    {
        calls << QStringLiteral("showTipTag %1 %2").arg(type, value);
    }
    void openImage(const QString &, const QString &) { calls << QStringLiteral("openImage"); }
    void getUserImage(const QString &) {}
    void createPlayerConfim(const QString &) {}
    void openPlayerDetail(const QString &) { calls << QStringLiteral("openPlayerDetail"); }
    void openServiceDetail(const QString &) { calls << QStringLiteral("openServiceDetail"); }
    void loadGroupHistoryMessage(const QString &) {}
    void closeClick() {}
    void beginDown(const QString &) {}
    void showLoad(const QString &) {}
};

// The table as a script expression (JSON is one).
QString vectorsExpression()
{
    const QByteArray json = fileBytes(sourcePath(QStringLiteral("tests/support/injection-vectors.json")));
    if (json.isEmpty())
        qFatal("cannot read the injection table");
    return QStringLiteral("(%1).vectors").arg(QString::fromUtf8(json));
}

// What would show that markup got in under the elements `selector` names: handler attributes,
// script addresses, and elements that run or load documents. Defined once per page.
const char *kScan = R"JS(
window.__badMarkup = function (selector) {
  var bad = [];
  document.querySelectorAll(selector).forEach(function (root) {
    root.querySelectorAll('*').forEach(function (el) {
      for (var i = 0; i < el.attributes.length; i++) {
        var a = el.attributes[i];
        if (/^on/i.test(a.name)) bad.push(el.tagName + '[' + a.name + ']');
        if (/href|src|action|data$|xlink/i.test(a.name) && /^\s*(javascript|vbscript|data:text)/i.test(a.value))
          bad.push(el.tagName + '[' + a.name + '=' + a.value + ']');
      }
      if (/^(script|iframe|frame|frameset|object|embed|base|meta|link|style|template|noscript)$/i.test(el.tagName))
        bad.push(el.tagName);
    });
    // A link of the message itself, clicked: a script address would run now.
    root.querySelectorAll('a').forEach(function (a) { a.click(); });
  });
  return bad;
};
true;
)JS";

// Every picture of the page has loaded or failed, so every error handler that could run has run.
const char *kPicturesSettled = "Array.prototype.every.call(document.images, function (i) { return i.complete; })";

// The chat page's own entry points, fed with every vector as each kind of line.
const char *kFeedChat = R"JS(
(function (vectors) {
  function b64(o) { return base64_encode(JSON.stringify(o)); }
  var now = 1765700000, history = [], group = [];
  var stored = 'stored___c___1', live = 'live___c___2', colleague = '9001';
  vectors.forEach(function (v, i) {
    history.push({ id: 100 + i * 4, showType: 1, sendUid: stored, message: v, time: now });
    history.push({ id: 101 + i * 4, showType: 1, sendUid: 'a1', message: v, time: now, messageKey: 'h' + i });
    history.push({ id: 102 + i * 4, showType: 2, message: v, time: now });
    history.push({ id: 103 + i * 4, showType: 4, message: v, time: now });
    group.push({ content: base64_encode(v), showType: i % 2 ? 1 : 2, sendUid: '9003', sendNickName: v,
                 avatarUrl: '', sendTime: now + i });
  });
  setUserData('a1', 't', '');
  createPlayer(b64({ uid: stored, messageList: b64(history) }));
  createPlayer(b64({ uid: live, messageList: b64([{ id: 1, showType: 2, message: 'start', time: now }]) }));
  vectors.forEach(function (v, i) {
    [1, 2, 4, 5].forEach(function (kind) {
      pushMessage(b64({ uid: live, showType: kind, message: v, sendTime: now, productCode: 'c', id: 5000 + i * 10 + kind }));
    });
    pushServiceMessage(b64({ sendUid: colleague, showType: 1, message: v, sendAvatarUrl: v, sendTime: now }));
    pushServiceMessage(b64({ sendUid: colleague, showType: 2, message: v, sendTime: now }));
    pushGroupMessage(b64({ uid: '9002', nickName: v, avatarUrl: v, showType: 1, message: v, sendTime: now }));
    pushGroupMessage(b64({ showType: 2, message: v }));
    sendMessage(b64({ type: '2', toUid: live, md5Key: 'own' + i, message: base64_encode(v), sendTime: now }));
    sendMessage(b64({ type: '1', toUid: colleague, md5Key: 'col' + i, message: base64_encode(v), sendTime: now }));
    appendMessage(live, v, now, 'app' + i);
    sendForm(live, v);
  });
  setGroupMessage(JSON.stringify({ page: 1, list: group }));
  return document.querySelectorAll('.say-line, .say-notice').length;
})(%1)
)JS";

} // namespace

class PagesInjectionTest : public QObject {
    Q_OBJECT

    RecordingBridge m_bridge;

    // A page of ours with the recording bridge, ready, with the scan defined.
    std::unique_ptr<web::PageHost> open(const QString &page, bool answersDialogs = false)
    {
        auto host = answersDialogs ? std::make_unique<web::PageHost>(nullptr, new web::QMyWebPage)
                                   : std::make_unique<web::PageHost>(nullptr);
        host->publish(&m_bridge);
        host->view()->resize(900, 700);
        host->view()->show();
        if (!host->load(QUrl(QStringLiteral("qrc:/Scripts/Resources/scripts/") + page)) || !waitPageReady(host.get()))
            return nullptr;
        if (!evaluate(host->page(), QLatin1String(kScan)).toBool())
            return nullptr;
        return host;
    }

    // Nothing ran, and nothing that could run is left under selector.
    static void expectInert(web::PageHost *host, const QString &selector)
    {
        const QStringList bad =
            evaluate(host->page(), QStringLiteral("window.__badMarkup('%1')").arg(selector)).toStringList();
        QVERIFY2(bad.isEmpty(), qPrintable(bad.join(QLatin1String(", "))));
        QTRY_VERIFY_WITH_TIMEOUT(evaluate(host->page(), QLatin1String(kPicturesSettled)).toBool(), kAnswerMs);
        // Handlers and navigations run from the page's event loop: wait for it to turn once more.
        evaluate(host->page(),
                 QStringLiteral("window.__turned = false; setTimeout(function () { window.__turned = true; });"));
        QTRY_VERIFY_WITH_TIMEOUT(evaluate(host->page(), QStringLiteral("window.__turned === true")).toBool(),
                                 kAnswerMs);
        QCOMPARE(evaluate(host->page(), QStringLiteral("String(window.__ran)")).toString(),
                 QStringLiteral("undefined"));
    }

private slots:
    void chatLinesOfEveryKindRunNothing()
    {
        auto host = open(QStringLiteral("sayBox.html"), true);
        QVERIFY(host);
        const int lines = evaluate(host->page(), QString::fromLatin1(kFeedChat).arg(vectorsExpression())).toInt();
        QVERIFY2(lines > 300, qPrintable(QString::number(lines)));
        expectInert(host.get(), QStringLiteral(".say-pane"));
        // Ids and names from outside never stand for the page's own.
        QCOMPARE(evaluate(host->page(), QStringLiteral("typeof window.mainWindowObject.showTipTag")).toString(),
                 QStringLiteral("function"));
        QCOMPARE(evaluate(host->page(),
                          QStringLiteral("document.querySelectorAll('.say-pane [id=mainWindowObject]').length"))
                     .toInt(),
                 0);
    }

    void theMessageBoxRecordRunsNothing()
    {
        auto host = open(QStringLiteral("messageManage.html"));
        QVERIFY(host);
        const QString feed = QStringLiteral(
            "(function (vectors) { var box = document.createElement('div'); box.id = 'injected';"
            "  document.body.appendChild(box);"
            "  vectors.forEach(function (v, i) {"
            "    box.appendChild(messageRecord.recordBlock({ id: i, sendUid: 'p', sendNickName: v, message: v,"
            "      time: v }, { uid: 'p', name: v }, { keyword: 's:1', keywordSent: true, rows: 5 })[0]); });"
            "  return box.children.length; })(%1)");
        QVERIFY(evaluate(host->page(), feed.arg(vectorsExpression())).toInt() > 30);
        expectInert(host.get(), QStringLiteral("#injected"));
    }

    // Pages that show one outside text at a time get each vector in turn; what each leaves behind
    // is scanned before the next replaces it.
    void noticesAndUpdateNotesRunNothing_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("show");
        QTest::addColumn<QString>("selector");
        QTest::newRow("update notes")
            << "updateTips.html"
            << "setUpdateData(base64_encode(JSON.stringify({ data: { isMust: '1', versionName: v,"
               " packSize: v, updateContent: base64_encode(v) } })))"
            << "#changes, #headline";
        QTest::newRow("centre notice") << "centerTips.html"
                                       << "setContent(base64_encode(v))"
                                       << "#notice";
        QTest::newRow("action centre notice") << "actionCenter.html"
                                              << "showNotice(v)"
                                              << "#notice";
    }

    void noticesAndUpdateNotesRunNothing()
    {
        QFETCH(QString, page);
        QFETCH(QString, show);
        QFETCH(QString, selector);
        auto host = open(page);
        QVERIFY(host);
        const QString feed = QStringLiteral("(function (vectors) { var bad = []; vectors.forEach(function (v) { %1;"
                                            "  bad = bad.concat(window.__badMarkup('%2')); }); return bad; })(%3)")
                                 .arg(show, selector, vectorsExpression());
        const QVariant bad = evaluate(host->page(), feed);
        QVERIFY(bad.isValid());
        QVERIFY2(bad.toStringList().isEmpty(), qPrintable(bad.toStringList().join(QLatin1String(", "))));
        expectInert(host.get(), selector);
    }

    void recognisedNumbersOpenTheirLookUp()
    {
        auto host = open(QStringLiteral("sayBox.html"), true);
        QVERIFY(host);
        // An order number that begins with 1 is an order number, not a phone number followed by digits.
        const QString feed = QStringLiteral(
            "(function () { function b64(o) { return base64_encode(JSON.stringify(o)); }"
            "  createPlayer(b64({ uid: 'p___c___1', messageList: b64([{ id: 1, showType: 2, message: 's', time: 1 }]) "
            "}));"
            "  selectPlayer('p___c___1', '0');"
            "  pushMessage(b64({ uid: 'p___c___1', showType: 1, sendTime: 1, productCode: 'c', id: 2,"
            "    message: 'call 13800138000 or order 13320145678901234567890120 or mail a.b@example.com' }));"
            "  return ['1', '2', '3'].map(function (t) {"
            "    return document.querySelectorAll('.say-link[data-type=\"' + t + '\"]').length; }).join(','); })()");
        QCOMPARE(evaluate(host->page(), feed).toString(), QStringLiteral("1,1,1"));
        m_bridge.calls.clear();
        for (const char *type : {"1", "2", "3"}) {
            const int before = int(m_bridge.calls.size());
            QVERIFY(clickInPage(host.get(), QStringLiteral(".say-link[data-type=\"%1\"]").arg(QLatin1String(type))));
            QTRY_COMPARE_WITH_TIMEOUT(int(m_bridge.calls.size()), before + 1, kAnswerMs);
        }
        QTRY_COMPARE_WITH_TIMEOUT(m_bridge.calls,
                                  (QStringList{QStringLiteral("showTipTag 1 13800138000"),
                                               QStringLiteral("showTipTag 2 13320145678901234567890120"),
                                               QStringLiteral("showTipTag 3 a.b@example.com")}),
                                  kAnswerMs);
    }
};

TARVO_WEB_TEST_MAIN(PagesInjectionTest)
#include "tst_pages_injection.moc"
