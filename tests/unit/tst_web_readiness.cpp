#include "web/base/PageReadiness.h"

#include <QtTest>

using namespace tarvo::web;

// The host's ready rules, driven by event sequences as the engine and the page deliver them.
//
// Events, separated by blanks:
//   start        a load began            finish      a load ended (the host then asks the page)
//   shown:T      the page's answer to the last question: it shows document T ("shown:" none of ours)
//   shown@N:T    the answer to the N-th question (1-based), arriving late
//   connect:T    document T opened the channel and reported
//   replace      the page was replaced
// After each event the state is one letter: "-" not ready, "r" ready, "R" ready and ready() is
// emitted by this very event.
class WebReadinessTest : public QObject {
    Q_OBJECT

    static QString run(PageReadiness &readiness, const QString &events)
    {
        QList<quint64> questions;
        QString states;
        for (const QString &event : events.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString name = event.section(QLatin1Char(':'), 0, 0);
            const QString token = event.section(QLatin1Char(':'), 1);
            PageReadiness::Outcome outcome = PageReadiness::Outcome::Unchanged;
            if (name == QLatin1String("start")) {
                readiness.loadStarted();
            } else if (name == QLatin1String("finish")) {
                questions << readiness.loadFinished();
            } else if (name == QLatin1String("shown")) {
                outcome = readiness.documentShown(questions.value(questions.size() - 1), token);
            } else if (name.startsWith(QLatin1String("shown@"))) {
                outcome = readiness.documentShown(questions.value(name.mid(6).toInt() - 1), token);
            } else if (name == QLatin1String("connect")) {
                outcome = readiness.channelConnected(token);
            } else if (name == QLatin1String("replace")) {
                readiness.pageReplaced();
            } else {
                return QStringLiteral("unknown event ") + event;
            }
            if (outcome == PageReadiness::Outcome::BecameReady)
                states += QLatin1Char(readiness.isReady() ? 'R' : '!'); // '!': ready() for a page that is not
            else
                states += QLatin1Char(readiness.isReady() ? 'r' : '-');
        }
        return states;
    }

private slots:
    void readiness_data()
    {
        QTest::addColumn<QString>("events");
        QTest::addColumn<QString>("states");

        QTest::newRow("report after the load ended") << "start finish shown:A connect:A"
                                                     << "---R";
        QTest::newRow("report before the load ended") << "start connect:A finish shown:A"
                                                      << "---R";
        QTest::newRow("report before the page's answer") << "start finish connect:A shown:A"
                                                         << "---R";
        QTest::newRow("no report: never ready") << "start finish shown:A"
                                                << "---";
        QTest::newRow("a page without our script shows no document") << "start finish shown: connect:"
                                                                     << "----";

        // The old document reports late, after the reload began; the new document shows.
        QTest::newRow("late report of the old document does not make the new one ready")
            << "start start connect:A finish shown:B connect:B"
            << "-----R";
        // The other way round: the new document's report while the old one still shows.
        QTest::newRow("new document's report does not make the old one ready")
            << "start finish shown:A connect:A start connect:B finish shown:A shown:B"
            << "---R----R";
        QTest::newRow("late report, and the old document stays after all") << "start start connect:A finish shown:A"
                                                                           << "----R";
        QTest::newRow("answer to an earlier question is ignored")
            << "start finish shown:A connect:A start finish shown@1:A shown:B connect:B"
            << "---R----R";
        QTest::newRow("late answer after a new load began") << "start connect:A finish start shown@1:A finish shown:A"
                                                            << "------R";

        // A navigation the lock refuses is reported as a load that started and failed.
        QTest::newRow("refused navigation: ready again, no second ready()")
            << "start finish shown:A connect:A start finish shown:A"
            << "---R--r";
        QTest::newRow("load end without a start stays ready while the page answers")
            << "start finish shown:A connect:A finish shown:A"
            << "---Rrr";
        QTest::newRow("failed load to an error page") << "start finish shown:A connect:A start finish shown:"
                                                      << "---R---";
        QTest::newRow("reload gives the new document its own ready()")
            << "start finish shown:A connect:A start connect:B finish shown:B"
            << "---R---R";

        QTest::newRow("replaced page: reports of the old one no longer count")
            << "start finish shown:A connect:A replace start finish shown:A"
            << "---R----";
        QTest::newRow("replaced page: the same document's ready() comes again")
            << "start finish shown:A connect:A replace start finish connect:A shown:A"
            << "---R----R";
    }

    void readiness()
    {
        QFETCH(QString, events);
        QFETCH(QString, states);
        PageReadiness readiness;
        QCOMPARE(run(readiness, events), states);
    }

    void answersBelongToTheDocumentThatReportedLast()
    {
        PageReadiness readiness;
        QCOMPARE(run(readiness, QStringLiteral("start finish shown:A connect:A")), QStringLiteral("---R"));
        QCOMPARE(readiness.connectedDocument(), QStringLiteral("A"));
        // A refused navigation keeps the document, so its requests are still answered.
        run(readiness, QStringLiteral("start finish shown:A"));
        QCOMPARE(readiness.connectedDocument(), QStringLiteral("A"));
        run(readiness, QStringLiteral("start connect:B"));
        QCOMPARE(readiness.connectedDocument(), QStringLiteral("B"));
        readiness.pageReplaced();
        QCOMPARE(readiness.connectedDocument(), QString());
    }
};

QTEST_APPLESS_MAIN(WebReadinessTest)
#include "tst_web_readiness.moc"
