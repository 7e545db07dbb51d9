#pragma once

#include <QString>

#include <functional>

namespace tarvo::web {

class PageCall;

// Where controllers send their page calls. Keeps controllers free of the web engine, so a
// unit test can record the exact calls instead of running a page.
class PageSink {
public:
    virtual ~PageSink() = default;
    virtual void callPage(const PageCall &call) = 0;
    // The same, reading the function's result as text; onResult runs once, with an empty text
    // when the page gave no answer. A sink that cannot read results makes the call and answers
    // empty, which every asking controller must take as "nothing".
    virtual void askPage(const PageCall &call, std::function<void(const QString &)> onResult)
    {
        callPage(call);
        onResult(QString());
    }
};

} // namespace tarvo::web
