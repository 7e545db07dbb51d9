#pragma once

#include "PageErrors.h"
#include "web/WebEngineSetup.h"

#include <QApplication>
#include <QString>
#include <QVariant>
#include <QtTest>

using namespace tarvo::web;

class QWebEnginePage;
namespace tarvo::web {
class PageHost;
}

// How long, on a busy machine, a page may take to load and connect its channel, a request to be
// answered, and a script to run.
constexpr int kPageLoadMs = 15000;
constexpr int kAnswerMs = 15000;
constexpr int kScriptMs = 5000;

// Runs script in the page and waits for its result (an invalid QVariant after timeoutMs).
QVariant evaluate(QWebEnginePage *page, const QString &script, int timeoutMs = kScriptMs);

// Waits until the host's page is ready (loaded and connected); false after timeoutMs.
bool waitPageReady(tarvo::web::PageHost *host, int timeoutMs = 2 * kPageLoadMs);
// A real click of the mouse on the centre of the page element that selector names, once the page
// has drawn it there; false when the page has no such element or something else stays on top of it.
bool clickInPage(tarvo::web::PageHost *host, const QString &selector);
// The text of a script's result in the host's page.
QString pageText(tarvo::web::PageHost *host, const QString &script);

// A fixture page compiled into the test (prefix /TestPages), e.g. "qrc:/TestPages/echo.html".
QUrl fixturePage(const QString &name);
// The same fixture as a file of the source tree, for the loopback server to serve.
QString fixtureFile(const QString &name);

// QTEST_MAIN for tests with web pages: the engine must be prepared before QApplication exists, and
// an uncaught script error of any page fails the test (PageErrors.h).
#define TARVO_WEB_TEST_MAIN(TestClass)                                                                                 \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        prepareWebEngine();                                                                                            \
        QApplication app(argc, argv);                                                                                  \
        TestClass test;                                                                                                \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        watchUncaughtPageErrors();                                                                                     \
        const int failed = QTest::qExec(&test, argc, argv);                                                            \
        return failed ? failed : (uncaughtPageErrorsOutsideTests() ? 1 : 0);                                           \
    }
