#pragma once

#include "common/Result.h"
#include "web/base/FormBody.h"
#include "web/base/ServiceAddress.h"

#include <QObject>

#include <functional>

class QNetworkAccessManager;

namespace tarvo::web {

// Posts the requests pages make to the back end (service.post in the shared page script):
// a UTF-8 form body to the service address, with the page's user agent and the page's time-out.
// A request that would go anywhere else is refused without touching the network.
class PageHttp : public QObject {
    Q_OBJECT
public:
    // The answer body read as UTF-8, or why there is none: a refusal (the reason starts with
    // "refused"), a time-out or a network failure.
    using Done = std::function<void(const Result<QString> &answer)>;

    explicit PageHttp(const ServiceAddress &address, QObject *parent = nullptr);

    void setAddress(const ServiceAddress &address) { m_address = address; }
    const ServiceAddress &address() const { return m_address; }

    // timeoutMs <= 0: no time-out of our own. done runs later, once, on this thread; when a
    // context is given and is gone by then, done does not run (the request is abandoned and the
    // answer dropped with a warning).
    void post(const QString &path, const FormFields &fields, int timeoutMs, const QString &userAgent, QObject *context,
              Done done);

private:
    ServiceAddress m_address;
    QNetworkAccessManager *m_network;
};

} // namespace tarvo::web
