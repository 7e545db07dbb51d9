#pragma once

#include "api/AgentRecord.h"
#include "ui/TarvoDesk_baseUi.h"
#include "ui/WindowChrome.h"
#include "web/base/PageCall.h"
#include "windows/service/OverviewGeometry.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QPushButton;

namespace tarvo::web {
class PageCall;
class PageHost;
} // namespace tarvo::web

namespace tarvo::windows {

class ServiceManageBridge;

// The session overview ("serviceManage.html"): the waiting players on the left, the agents and
// the players they serve on the right. The main window hands it the events of the service; the
// page reports a supervisor's choices, which leave through the signals. An ordinary top-level
// window (task-bar entry, not on top) that the supervisor resizes with its two grips or
// maximises.
class ServiceManage : public ui::TarvoDesk_baseUi {
    Q_OBJECT
public:
    static constexpr int kGripSize = 16;

    explicit ServiceManage(QWidget *parent = nullptr);

    web::PageHost *pageHost() const { return m_host; }
    ServiceManageBridge *bridge() const { return m_bridge; }
    const OverviewGeometry &geometryRules() const { return m_geometry; }
    QPushButton *maxButton() const { return m_maxButton; }

    // Who is looking and what the company sells, handed over at every opening; the page gets the
    // products again when they changed.
    void setAgent(const api::AgentRecord &agent, const QString &productListText);
    const api::AgentRecord &agent() const { return m_agent; }
    const QString &productListText() const { return m_productListText; }

    // The service's events, Base64 of their JSON texts, passed to the page unchanged.
    void setManageInfo(const QString &text);
    void updateWaitUserNum(const QString &text);
    void serviceUserOnWait(const QString &text);
    void updateServiceGetUser(const QString &text);

public slots:
    void loadEnd(bool ok);
    void wantServiceGetPlayer(const QString &request);
    void openMessageManageForUid(const QString &uid, const QString &nickName, const QString &avatarUrl);
    void openServiceUi(const QString &uid);
    void closeClick();
    void smallSelf();
    void maxSlef();
    void changeWindowSize();
    void changeWindowSize2();

signals:
    void assignServiceGetPlayer(const QString &request);
    void needCreateMessage(const QString &uid, const QString &nickName, const QString &avatarUrl);
    void openServiceDetail(const QString &serviceUid);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void windowMoveStarting() override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void reject() override;

private:
    void sendProducts();
    void releaseGrip();
    void placeGrips();
    void announcePageSize();
    void call(const web::PageCall &call);

    api::AgentRecord m_agent;
    QString m_productListText;
    // What came while the page was loading: the last full overview and the events after it.
    QList<web::PageCall> m_waitingCalls;
    OverviewGeometry m_geometry;
    ui::WindowChrome m_chrome;
    QPushButton *m_maxButton;
    QPushButton *m_grip;
    QPushButton *m_grip2;
    web::PageHost *m_host;
    ServiceManageBridge *m_bridge;
};

// Published to the overview page as "mainWindowObject": exactly what the page may call.
class ServiceManageBridge : public QObject {
    Q_OBJECT
public:
    explicit ServiceManageBridge(ServiceManage *window);

public slots:
    void loadEnd(bool ok);
    void wantServiceGetPlayer(const QString &request);
    void openMessageManageForUid(const QString &uid, const QString &nickName, const QString &avatarUrl);
    void openServiceUi(const QString &uid);
    void closeClick();

private:
    QPointer<ServiceManage> m_window;
};

} // namespace tarvo::windows
