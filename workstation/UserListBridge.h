#pragma once

#include <QObject>
#include <QString>

namespace tarvo::workstation {

class PresenceController;
class SessionsController;
class TeamController;
class PageRequests;

// "mainWindowObject" of the session list (userList.html): exactly the slots its scripts call, spelled
// as they spell them, each handing over to the controller that serves it or, for
// what only the window side does, to the page requests. A slot another page needs belongs on
// that page's bridge, never here: whatever runs in this page can call every slot of it
// (tests/support/pageBridges.json lists them; tst_page_bridges holds them to the scripts).
class UserListBridge : public QObject {
    Q_OBJECT
public:
    UserListBridge(SessionsController &sessions, TeamController &team, PresenceController &presence,
                   PageRequests &requests, QObject *parent);

public slots:
    void changePlayerNote(const QString &text);
    void checkRemovePlayer(const QString &uid);
    void getPlayer(const QString &playerUid);
    void imNeedCreateService(const QString &uid, const QString &colleague);
    void localGetPlayer(const QString &playerUid);
    void openPlayerDetail(const QString &text);
    void returnNowPlayer(const QString &count);
    void selectPlayer(const QString &uid);
    void tagPlayer(const QString &uid, const QString &status);

private:
    SessionsController &m_sessions;
    TeamController &m_team;
    PresenceController &m_presence;
    PageRequests &m_requests;
};

} // namespace tarvo::workstation
