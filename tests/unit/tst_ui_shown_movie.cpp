#include "ui/ShownMovie.h"

#include <QLabel>
#include <QMovie>
#include <QVBoxLayout>
#include <QtTest>

using namespace tarvo::ui;

// A spinner plays only while its label is on screen: hidden by itself or with its window, it
// stops, and it plays again when shown.
class ShownMovieTest : public QObject {
    Q_OBJECT

private slots:
    void playsOnlyWhileOnScreen()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *label = new QLabel(&window);
        layout->addWidget(label);
        QMovie *movie = showMovieWhileShown(label, QStringLiteral(":/Icon/Resources/icon/loading.gif"));
        QVERIFY(movie->isValid());
        QCOMPARE(label->movie(), movie);
        QCOMPARE(movie->state(), QMovie::NotRunning); // built behind a hidden window

        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(movie->state(), QMovie::Running);
        label->hide();
        QCOMPARE(movie->state(), QMovie::NotRunning);
        label->show();
        QCOMPARE(movie->state(), QMovie::Running);
        window.hide();
        QCOMPARE(movie->state(), QMovie::NotRunning);
        window.showMinimized();
        window.show();
        QCOMPARE(movie->state(), QMovie::Running);
    }
};

QTEST_MAIN(ShownMovieTest)
#include "tst_ui_shown_movie.moc"
