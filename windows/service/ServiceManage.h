#pragma once

#include "api/AgentRecord.h"
#include "ui/FramelessGeometry.h"
#include "web/PageWindow.h"
#include "web/base/PageCall.h"

#include <QList>

class QPushButton;

namespace tarvo::windows {

// The session overview ("serviceManage.html"): the waiting players on the left, the agents and
// the players they serve on the right. The main window hands it the events of the service; the
// page reports a supervisor's choices, which leave through the signals. An ordinary top-level
// window (task-bar entry, not on top) that the supervisor resizes with its two grips or
// maximises.
class ServiceManage : public web::PageWindow {
    Q_OBJECT
public:
    static constexpr int kGripSize = 16;

    explicit ServiceManage(QWidget *parent = nullptr);

    const ui::FramelessGeometry &geometryRules() const { return m_geometry; }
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

    // The page's assignment request: passed on only with the right to assign.
    void wantServiceGetPlayer(const QString &request);
    void closeClick() { closeWindow(); }

public slots:
    void smallSelf();
    void maxSlef();
    void changeWindowSize();
    void changeWindowSize2();

signals:
    void assignServiceGetPlayer(const QString &request);
    void needCreateMessage(const QString &uid, const QString &nickName, const QString &avatarUrl);
    void openServiceDetail(const QString &serviceUid);

protected:
    void pageReady() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void windowMoveStarting() override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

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
    ui::FramelessGeometry m_geometry{ui::FramelessGeometry::Rules::sessionOverview()};
    QPushButton *m_maxButton;
    QPushButton *m_grip;
    QPushButton *m_grip2;
};

// Published to the overview page as "mainWindowObject": exactly what the page may call.
class ServiceManageBridge : public QObject, web::BridgeTo<ServiceManage> {
    Q_OBJECT
public:
    explicit ServiceManageBridge(ServiceManage *window)
        : QObject(window)
        , BridgeTo(window)
    {}

public slots:
    void loadEnd(bool) { forward(&ServiceManage::pageLoadEnd); }
    void wantServiceGetPlayer(const QString &request) { forward(&ServiceManage::wantServiceGetPlayer, request); }
    void openMessageManageForUid(const QString &uid, const QString &nickName, const QString &avatarUrl)
    {
        forward(&ServiceManage::needCreateMessage, uid, nickName, avatarUrl);
    }
    void openServiceUi(const QString &uid) { forward(&ServiceManage::openServiceDetail, uid); }
    void closeClick() { forward(&ServiceManage::closeWindow); }
};

} // namespace tarvo::windows
