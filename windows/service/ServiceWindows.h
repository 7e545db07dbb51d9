#pragma once

#include "api/AgentRecord.h"

#include <QObject>
#include <QPointer>

namespace tarvo::web {
class PageHttp;
}

namespace tarvo::windows {

class ServiceBroadcast;
class ServiceDetail;
class ServiceManage;

// The supervisor's windows as the main window opens them: the session overview, a colleague's
// profile and the online broadcast. Each is built on first use and then only hidden and shown;
// every opening hands over the agent as it is now, so after a change of account the windows act
// for the agent who is signed in. The windows have no parent (top-level); this object deletes
// them. The main window connects to the signals here once.
class ServiceWindows : public QObject {
    Q_OBJECT
public:
    // pageHttp carries the detail page's request to the back end.
    explicit ServiceWindows(web::PageHttp *pageHttp, QObject *parent = nullptr);
    ~ServiceWindows() override;

    // Shows the overview for agent (its record decides whether the assignment menu is enabled)
    // with productListText (Base64 JSON array of {productCode, productName, icon, grayIcon}).
    // The rights gate is the caller's; afterwards the caller asks the protocol page for a full
    // overview ("getServiceManageInfo()").
    void openOverview(const api::AgentRecord &agent, const QString &productListText);
    // Whether the overview is built and shown (the 65 s refresh runs only then).
    bool overviewVisible() const;

    // The overview events, each Base64 of the event's JSON text, handed on unchanged; dropped
    // while the overview was never opened.
    void setManageInfo(const QString &text);
    void serviceUserOnWait(const QString &text);
    void updateServiceGetUser(const QString &text);
    void updateWaitUserNum(const QString &text);

    // A colleague's profile and status log, fetched by the page with the agent's uid and token.
    void openDetail(const QString &agentUid, const QString &agentToken, const QString &serviceUid);
    // The broadcast window with the company's products (Base64 JSON array of {id, productName}).
    void openBroadcast(const QString &agentUid, const QString &agentToken, const QString &productListText);

    // Going back to the login window: all three disappear.
    void hideAll();

    // The windows made so far (null before their first use).
    ServiceManage *overview() const { return m_overview; }
    ServiceDetail *detail() const { return m_detail; }
    ServiceBroadcast *broadcast() const { return m_broadcast; }

signals:
    // The overview's assignment request: JSON text {playerUid, playerNickName, serviceUid}.
    void assignServiceGetPlayer(const QString &request);
    // A player clicked in the overview: open its message history.
    void needCreateMessage(const QString &uid, const QString &nickName, const QString &avatarUrl);
    // An agent's name clicked in the overview: the main window opens the detail (openDetail).
    void openServiceDetail(const QString &serviceUid);
    // The broadcast to send: JSON text {productList, content, uid, token}.
    void sendServiceSignals(const QString &broadcastJson);

private:
    QPointer<web::PageHttp> m_pageHttp;
    ServiceManage *m_overview = nullptr;
    ServiceDetail *m_detail = nullptr;
    ServiceBroadcast *m_broadcast = nullptr;
};

} // namespace tarvo::windows
