#include "WebTest.h"

#include "support/TestFiles.h"

#include <QEventLoop>
#include <QTimer>
#include <QWebEnginePage>

#include <memory>

QVariant evaluate(QWebEnginePage *page, const QString &script, int timeoutMs)
{
    auto result = std::make_shared<QVariant>();
    QEventLoop loop;
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    QPointer<QEventLoop> guard(&loop);
    page->runJavaScript(script, [result, guard](const QVariant &value) {
        *result = value;
        if (guard)
            guard->quit();
    });
    loop.exec();
    return *result;
}

QUrl fixturePage(const QString &name)
{
    return QUrl(QStringLiteral("qrc:/TestPages/") + name);
}

QString fixtureFile(const QString &name)
{
    return sourcePath(QStringLiteral("tests/integration/fixtures/") + name);
}
