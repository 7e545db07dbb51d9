#pragma once

#include "web/PageWindow.h"

namespace tarvo::web {
class PageHttp;
}

namespace tarvo::windows {

// A colleague's profile and status log ("serviceDetail.html"), fetched by the page from the
// back end. Built once; open() reloads the page for each colleague shown.
class ServiceDetail : public web::PageWindow {
    Q_OBJECT
public:
    static constexpr int kWidth = 426;
    static constexpr int kHeight = 588;

    explicit ServiceDetail(QWidget *parent = nullptr);

    // Where the page's request goes.
    void setPageHttp(web::PageHttp *http);

    // Shows serviceUid's profile, looked up as the agent agentUid (with agentToken).
    void open(const QString &agentUid, const QString &agentToken, const QString &serviceUid);
    const QString &serviceUid() const { return m_serviceUid; }

    void closeSelf() { closeWindow(); }

protected:
    void pageReady() override;

private:
    QString m_agentUid;
    QString m_agentToken;
    QString m_serviceUid;
};

// Published to the detail page as "mainWindowObject".
class ServiceDetailBridge : public QObject, web::BridgeTo<ServiceDetail> {
    Q_OBJECT
public:
    explicit ServiceDetailBridge(ServiceDetail *window)
        : QObject(window)
        , BridgeTo(window)
    {}

public slots:
    void webViewLoadEnd(bool) { forward(&ServiceDetail::pageLoadEnd); }
    void closeSelf() { forward(&ServiceDetail::closeWindow); }
};

} // namespace tarvo::windows
