/*
 * Records each call on the page itself and, when built with a shared log, also in that log as name
 * plus line; askPage records through callPage, then answers at once with answer.
 */
#include "support/RecordedPage.h"

namespace tarvo::web::fakes {

RecordedPage::RecordedPage(PageLog &sharedLog, const char *pageName)
    : log(&sharedLog)
    , name(QLatin1String(pageName))
{}

void RecordedPage::callPage(const PageCall &call)
{
    scripts << call.script();
    calls << call;
    if (!log)
        return;
    log->calls.append({name, call});
    log->lines << name + u' ' + (log->lineOf ? log->lineOf(call) : call.script());
}

void RecordedPage::askPage(const PageCall &call, std::function<void(const QString &)> onResult)
{
    callPage(call);
    onResult(answer);
}

} // namespace tarvo::web::fakes
