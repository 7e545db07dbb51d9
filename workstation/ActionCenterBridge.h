#pragma once

#include <QObject>
#include <QString>

namespace tarvo::workstation {

class ChatController;
class SessionsController;
class TeamController;
class WorkViewsController;
class PageRequests;

// "mainWindowObject" of the action centre (actionCenter.html): exactly the slots its scripts call, spelled
// as they spell them, each handing over to the controller that serves it or, for
// what only the window side does, to the page requests. A slot another page needs belongs on
// that page's bridge, never here: whatever runs in this page can call every slot of it
// (tests/support/pageBridges.json lists them; tst_page_bridges holds them to the scripts).
class ActionCenterBridge : public QObject {
    Q_OBJECT
public:
    ActionCenterBridge(SessionsController &sessions, ChatController &chat, TeamController &team,
                       WorkViewsController &workViews, PageRequests &requests, QObject *parent);

public slots:
    void changePlayerNote(const QString &text);
    void checkVersionUpdateResult(const QString &answer);
    void imCreateService(const QString &colleague);
    void localGetPlayer(const QString &playerUid);
    void openConfigPanel();
    void openPlayerBoradcastUi(const QString &text); // the fixed spelling
    void openPlayerDetail(const QString &text);
    void openServiceDetail(const QString &serviceUid);
    void openServiceManage(const QString &text);
    void selectHs(const QString &html);
    void selectHs(const QString &html, const QString &replace);
    void showCenterTips(const QString &text);
    void showMessageSlots(const QString &text);
    void submitOrderSuccess(const QString &uid);
    void tagPlayer(const QString &uid, const QString &status);
    void updateProductList(const QString &products);
    void updateTagPlayerList(const QString &uids);

private:
    SessionsController &m_sessions;
    ChatController &m_chat;
    TeamController &m_team;
    WorkViewsController &m_workViews;
    PageRequests &m_requests;
};

} // namespace tarvo::workstation
