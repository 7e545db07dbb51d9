#pragma once

namespace tarvo::web {

class PageCall;

// Where controllers send their page calls. Keeps controllers free of the web engine, so a
// unit test can record the exact calls instead of running a page.
class PageSink {
public:
    virtual ~PageSink() = default;
    virtual void callPage(const PageCall &call) = 0;
};

} // namespace tarvo::web
