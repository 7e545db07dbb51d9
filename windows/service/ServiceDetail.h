#pragma once

#include "ui/TarvoDesk_baseUi.h"
#include "ui/WindowChrome.h"

#include <QObject>
#include <QPointer>

namespace tarvo::web {
class PageHost;
class PageHttp;
} // namespace tarvo::web

namespace tarvo::windows {

class ServiceDetailBridge;

// A colleague's profile and status log ("serviceDetail.html"), fetched by the page from the
// back end. Built once; open() reloads the page for each colleague shown.
class ServiceDetail : public ui::TarvoDesk_baseUi {
    Q_OBJECT
public:
    static constexpr int kWidth = 426;
    static constexpr int kHeight = 588;

    explicit ServiceDetail(QWidget *parent = nullptr);

    web::PageHost *pageHost() const { return m_host; }
    ServiceDetailBridge *bridge() const { return m_bridge; }
    // Where the page's request goes.
    void setPageHttp(web::PageHttp *http);

    // Shows serviceUid's profile, looked up as the agent agentUid (with agentToken).
    void open(const QString &agentUid, const QString &agentToken, const QString &serviceUid);
    const QString &serviceUid() const { return m_serviceUid; }

public slots:
    void webViewLoadEnd(bool ok);
    void closeSelf();

protected:
    void reject() override;

private:
    QString m_agentUid;
    QString m_agentToken;
    QString m_serviceUid;
    ui::WindowChrome m_chrome;
    web::PageHost *m_host;
    ServiceDetailBridge *m_bridge;
};

// Published to the detail page as "mainWindowObject".
class ServiceDetailBridge : public QObject {
    Q_OBJECT
public:
    explicit ServiceDetailBridge(ServiceDetail *window);

public slots:
    void webViewLoadEnd(bool ok);
    void closeSelf();

private:
    QPointer<ServiceDetail> m_window;
};

} // namespace tarvo::windows
