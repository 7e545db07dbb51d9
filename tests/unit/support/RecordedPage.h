#pragma once

// A recording stand-in for a page, for unit tests of the parts that send page calls.

#include "web/base/PageCall.h"
#include "web/base/PageSink.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

namespace tarvo::web::fakes {

// The calls of several pages and the steps of other fakes in one order, so a test sees the order
// across pages and windows. A page writes each call as "name line"; line is the call's script text
// unless lineOf says otherwise.
struct PageLog {
    QStringList lines;
    QList<QPair<QString, PageCall>> calls; // the page's name and the call
    std::function<QString(const PageCall &)> lineOf;

    void clear()
    {
        lines.clear();
        calls.clear();
    }
};

// One page: the script texts and the calls it was sent, in order, and (when given a log) the same
// calls in the shared log under the page's name. askPage records the call and answers `answer`.
struct RecordedPage : PageSink {
    QStringList scripts;
    QList<PageCall> calls;
    QString answer;
    PageLog *log = nullptr;
    QString name;

    RecordedPage() = default;
    RecordedPage(PageLog &sharedLog, const char *pageName);

    void callPage(const PageCall &call) override;
    void askPage(const PageCall &call, std::function<void(const QString &)> onResult) override;
};

} // namespace tarvo::web::fakes
