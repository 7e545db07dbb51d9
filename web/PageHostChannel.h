#pragma once

#include <QObject>
#include <QString>

namespace tarvo::web {

// The host's own object on a page's web channel, beside the window's bridge. The shared page
// script reports through it that the page is connected, and sends service.post and
// service.translate requests.
// It is published under "tarvoPageHost"; its slots are all a page can reach of the host.
// A page reports ready with a token of its own document, so the host can tell later whether the
// document it made ready is still the one shown.
class PageHostChannel : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

public slots:
    void ready(const QString &documentToken);
    void post(int requestId, const QString &path, const QString &fieldsJson, int timeoutMs);
    // A text translation (service.translate); the answer comes as postFinished.
    void translate(int requestId, const QString &text, const QString &to, int timeoutMs);

signals:
    void pageReady(const QString &documentToken);
    void postRequested(int requestId, const QString &path, const QString &fieldsJson, int timeoutMs);
    void translateRequested(int requestId, const QString &text, const QString &to, int timeoutMs);
    void postFinished(int requestId, bool ok, const QString &text);
};

} // namespace tarvo::web
