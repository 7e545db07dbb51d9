/*
 * Turns uncaught page errors (category "js", text with "Uncaught") into test failures through a
 * message handler that first passes every message to the one it replaced. Errors matching a queued
 * expected fragment are absorbed instead; with no test function running, errors are counted and
 * printed. The three globals hold the handler chain, the expected fragments and that count.
 */
#include "PageErrors.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTimer>
#include <QtTest>

#include <cstdio>

namespace {

QtMessageHandler previousHandler = nullptr;
QStringList expectedFragments;
int outsideTests = 0;

bool isUncaughtPageError(const QMessageLogContext &context, const QString &message)
{
    return context.category && qstrcmp(context.category, "js") == 0 && message.contains(QLatin1String("Uncaught"));
}

void handleMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (previousHandler)
        previousHandler(type, context, message);
    if (!isUncaughtPageError(context, message))
        return;
    // Each fragment absorbs one error only, the first that matches in order of expectation.
    for (qsizetype i = 0; i < expectedFragments.size(); ++i) {
        if (message.contains(expectedFragments.at(i))) {
            expectedFragments.removeAt(i);
            return;
        }
    }
    const QString failure = QStringLiteral("uncaught page error: %1 (%2:%3)")
                                .arg(message, QString::fromUtf8(context.file ? context.file : ""))
                                .arg(context.line);
    // With no test function there is nothing to fail, so the error is counted for the harness to
    // check afterwards.
    if (QTest::currentTestFunction()) {
        QTest::qFail(qPrintable(failure), __FILE__, __LINE__);
        return;
    }
    ++outsideTests;
    std::fprintf(stderr, "%s\n", qPrintable(failure));
}

} // namespace

void watchUncaughtPageErrors()
{
    QTimer::singleShot(0, qApp, [] { previousHandler = qInstallMessageHandler(handleMessage); });
}

void expectUncaughtPageError(const QString &fragment)
{
    expectedFragments.append(fragment);
}

int expectedUncaughtPageErrorsPending()
{
    return int(expectedFragments.size());
}

int uncaughtPageErrorsOutsideTests()
{
    return outsideTests;
}
