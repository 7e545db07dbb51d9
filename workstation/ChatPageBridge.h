#pragma once

#include <QObject>
#include <QString>

namespace tarvo::workstation {

class ChatController;
class PictureActions;
class SessionsController;
class TeamController;
class TranslationController;
class PageRequests;

// "mainWindowObject" of the chat page (sayBox.html): exactly the slots its scripts call, spelled
// as they spell them, each handing over to the controller that serves it or, for
// what only the window side does, to the page requests. A slot another page needs belongs on
// that page's bridge, never here: whatever runs in this page can call every slot of it
// (tests/support/pageBridges.json lists them; tst_page_bridges holds them to the scripts).
class ChatPageBridge : public QObject {
    Q_OBJECT
public:
    ChatPageBridge(SessionsController &sessions, ChatController &chat, TeamController &team,
                   TranslationController &translation, PictureActions &pictures, PageRequests &requests,
                   QObject *parent);

public slots:
    void callBackMessage(const QString &messageKey);
    void copy(const QString &text);
    void createPlayerConfim(const QString &uid); // the fixed spelling
    void getPlayer(const QString &playerUid);
    void getUserImage(const QString &base64);
    void joinConcatToOrder(const QString &uid, const QString &info);
    void loadGroupHistoryMessage(const QString &page);
    void openImage(const QString &image, const QString &imageList);
    void openMessageManageUi();
    void openPlayerDetail(const QString &text);
    void openServiceDetail(const QString &serviceUid);
    void playOffline(const QString &uid);
    void playOnline(const QString &uid);
    void reminderOrder(const QString &uid, const QString &ggid);
    void returnFanyiData(const QString &uid, const QString &text);
    void rightClickImage(const QString &address, const QString &type);
    void searchProblem(const QString &text);
    void showTipTag(const QString &type, const QString &value);

private:
    SessionsController &m_sessions;
    ChatController &m_chat;
    TeamController &m_team;
    TranslationController &m_translation;
    PictureActions &m_pictures;
    PageRequests &m_requests;
};

} // namespace tarvo::workstation
