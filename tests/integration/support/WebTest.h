#pragma once

#include "web/WebEngineSetup.h"

#include <QApplication>
#include <QString>
#include <QVariant>
#include <QtTest>

using namespace tarvo::web;

class QWebEnginePage;

// How long, on a busy machine, a page may take to load and connect its channel, a request to be
// answered, and a script to run.
constexpr int kPageLoadMs = 15000;
constexpr int kAnswerMs = 15000;
constexpr int kScriptMs = 5000;

// Runs script in the page and waits for its result (an invalid QVariant after timeoutMs).
QVariant evaluate(QWebEnginePage *page, const QString &script, int timeoutMs = kScriptMs);

// A fixture page compiled into the test (prefix /TestPages), e.g. "qrc:/TestPages/echo.html".
QUrl fixturePage(const QString &name);
// The same fixture as a file of the source tree, for the loopback server to serve.
QString fixtureFile(const QString &name);

// QTEST_MAIN for tests with web pages: the engine must be prepared before QApplication exists.
#define TARVO_WEB_TEST_MAIN(TestClass)                                                                                 \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        prepareWebEngine();                                                                                            \
        QApplication app(argc, argv);                                                                                  \
        TestClass test;                                                                                                \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
