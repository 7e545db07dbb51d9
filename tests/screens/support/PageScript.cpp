#include "support/PageScript.h"

#include "web/PageHost.h"
#include "web/base/PageCall.h"

#include <QEventLoop>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>

#include <memory>

namespace tarvo::screens {

bool waitReady(web::PageHost *host, int timeoutMs)
{
    QSignalSpy ready(host, &web::PageHost::ready);
    return host->isReady() || ready.wait(timeoutMs);
}

QString run(web::PageHost *host, const QString &script)
{
    // The answer may come after the time-out, when this frame is gone: it is kept by the callback.
    auto result = std::make_shared<QString>();
    QEventLoop loop;
    QPointer<QEventLoop> waiting(&loop);
    QTimer::singleShot(kAnswerMs, &loop, &QEventLoop::quit);
    host->page()->runJavaScript(script, [result, waiting](const QVariant &value) {
        *result = value.toString();
        if (waiting)
            waiting->quit();
    });
    loop.exec();
    return *result;
}

bool waitFor(web::PageHost *host, const QString &script, int timeoutMs)
{
    // A page still loading has neither its scripts nor its elements: asking it would only fail.
    return waitReady(host, timeoutMs) &&
           QTest::qWaitFor([&] { return run(host, script) == QLatin1String("true"); }, timeoutMs);
}

QString shownScript(const QString &id)
{
    return QStringLiteral("(function () { var e = document.getElementById('%1'); return Boolean(e && !e.hidden); })()")
        .arg(id);
}

void base64Call(web::PageHost *host, const QString &name, const QStringList &args)
{
    web::PageCall call(name);
    for (const QString &arg : args)
        call.base64(arg);
    host->call(call);
}

void literalCall(web::PageHost *host, const QString &name, const QStringList &args)
{
    web::PageCall call(name);
    for (const QString &arg : args)
        call.literal(arg);
    host->call(call);
}

} // namespace tarvo::screens
