#include "WebTest.h"

#include "support/TestFiles.h"
#include "web/PageHost.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <memory>

QVariant evaluate(QWebEnginePage *page, const QString &script, int timeoutMs)
{
    auto result = std::make_shared<QVariant>();
    QEventLoop loop;
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    QPointer<QEventLoop> guard(&loop);
    // A test's own question may throw while the page is still loading (its "$" not there yet):
    // that is no error of the page, so it must not reach the page-error watch. The script runs
    // in the page's global scope as before and throws nothing out; a throw gives no value, as it
    // always did.
    const QByteArray quoted = QJsonDocument(QJsonArray{script}).toJson(QJsonDocument::Compact);
    const QString guarded =
        QStringLiteral("(function () { try { return (0, eval)(%1); } catch (e) { return undefined; } })()")
            .arg(QString::fromUtf8(quoted.mid(1, quoted.size() - 2)));
    page->runJavaScript(guarded, [result, guard](const QVariant &value) {
        *result = value;
        if (guard)
            guard->quit();
    });
    loop.exec();
    return *result;
}

bool waitPageReady(tarvo::web::PageHost *host, int timeoutMs)
{
    QSignalSpy ready(host, &tarvo::web::PageHost::ready);
    return host->isReady() || ready.wait(timeoutMs);
}

bool clickInPage(tarvo::web::PageHost *host, const QString &selector)
{
    QWebEnginePage *page = host->page();
    QWebEngineView *view = host->view();
    QWidget *target = view->focusProxy() ? view->focusProxy() : view;
    QElapsedTimer waited;
    waited.start();
    do {
        // What the test just did to the page (new lines, scrolling to the end, pictures) settles over
        // the page's next frames; a click aimed before that lands where the element was, not where
        // it is. Two frames from now the layout the click aims at is the one on screen.
        evaluate(page, QStringLiteral("window.__framesToClick = document.visibilityState === 'hidden' ? 0 : 2;"
                                      " (function next() { if (window.__framesToClick > 0) requestAnimationFrame("
                                      "function () { window.__framesToClick--; next(); }); })();"));
        while (!evaluate(page, QStringLiteral("window.__framesToClick === 0")).toBool()) {
            if (waited.elapsed() > kAnswerMs) {
                qWarning("clickInPage: the page draws no frames");
                return false;
            }
            QTest::qWait(10);
        }
        const QVariantList aim =
            evaluate(page,
                     QStringLiteral("(function () { var e = document.querySelector('%1'); if (!e) return null;"
                                    // An inline element that wraps has one box per line: its first line is clicked.
                                    " var r = e.getClientRects()[0] || e.getBoundingClientRect();"
                                    " var x = r.left + r.width / 2, y = r.top + r.height / 2;"
                                    " return [x, y, e.contains(document.elementFromPoint(x, y))]; })()")
                         .arg(selector))
                .toList();
        if (aim.size() != 3)
            return false;
        if (aim[2].toBool()) {
            QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(qRound(aim[0].toDouble()), qRound(aim[1].toDouble())));
            return true;
        }
        QTest::qWait(20);
    } while (waited.elapsed() < kAnswerMs);
    qWarning("clickInPage: %s stays covered or out of view", qPrintable(selector));
    return false;
}

QString pageText(tarvo::web::PageHost *host, const QString &script)
{
    return evaluate(host->page(), script).toString();
}

QUrl fixturePage(const QString &name)
{
    return QUrl(QStringLiteral("qrc:/TestPages/") + name);
}

QString fixtureFile(const QString &name)
{
    return sourcePath(QStringLiteral("tests/integration/fixtures/") + name);
}
