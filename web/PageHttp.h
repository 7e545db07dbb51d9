#pragma once

#include "web/FormBody.h"
#include "web/ServiceAddress.h"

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
    // ok is false on refusal, time-out or network failure; text then says why. Otherwise text is
    // the answer body read as UTF-8.
    using Done = std::function<void(bool ok, const QString &text)>;

    explicit PageHttp(const ServiceAddress &address, QObject *parent = nullptr);

    void setAddress(const ServiceAddress &address) { m_address = address; }
    const ServiceAddress &address() const { return m_address; }

    // timeoutMs <= 0: no time-out of our own. done runs later, once, on this thread; when a
    // context is given and is gone by then, done does not run (the request is abandoned).
    void post(const QString &path, const FormFields &fields, int timeoutMs, const QString &userAgent, QObject *context,
              Done done);

private:
    ServiceAddress m_address;
    QNetworkAccessManager *m_network;
};

} // namespace tarvo::web
