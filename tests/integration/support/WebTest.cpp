#include "WebTest.h"

#include "support/TestFiles.h"
#include "web/PageHost.h"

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
    const QVariantList centre =
        evaluate(host->page(),
                 QStringLiteral("(function () { var e = document.querySelector('%1'); if (!e) return null;"
                                // An inline element that wraps has one box per line: its first line is clicked.
                                " var r = e.getClientRects()[0] || e.getBoundingClientRect();"
                                " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
                     .arg(selector))
            .toList();
    if (centre.size() != 2)
        return false;
    QWebEngineView *view = host->view();
    QWidget *target = view->focusProxy() ? view->focusProxy() : view;
    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(qRound(centre[0].toDouble()), qRound(centre[1].toDouble())));
    return true;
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
