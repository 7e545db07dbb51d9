#pragma once

#include "api/RecentPlayerStore.h"
#include "web/PageWindow.h"
#include "web/base/PageCall.h"

#include <QList>
#include <QMap>
#include <QString>

namespace tarvo::web {
class PageHttp;
}

namespace tarvo::windows {

// What the history page starts from: the agent, the conversation to show first, the entry to
// list at the top and the lists the page draws from.
struct MessageManageStart {
    QString agentUid;
    QString agentToken;
    QString firstUid;
    QString firstName;
    // uid -> nickName "|@|" avatarUrl; at most one entry.
    QMap<QString, QString> entries;
    QString recentPlayersJson;
    QString productListText;
};

// The page calls that hand the page its start: "loadUserList" and "setProductList". Every
// argument is an escaped literal: the first uid and the names may come from a page or a player.
QList<web::PageCall> messageManageStartCalls(const MessageManageStart &start);

// The message box: the stored conversations of the contacts served before, searched and paged by
// the page "messageManage.html", which talks to the back end itself. The window hands the page
// its start and passes the page's two requests on (reopen a player, show a picture).
class MessageManage : public web::PageWindow {
    Q_OBJECT
public:
    static constexpr int kWidth = 862;
    static constexpr int kHeight = 569;

    explicit MessageManage(const api::RecentPlayerStore &store, QWidget *parent = nullptr);

    void setPageHttp(web::PageHttp *http);

    // Empties the entries and lists uid first, with its name and picture.
    void setEntry(const QString &uid, const QString &nickName, const QString &avatarUrl);
    void setAgent(const QString &uid, const QString &token);
    void setFirstConversation(const QString &uid, const QString &name);
    void setProductListText(const QString &text);
    // Loads the page again; its load handler hands over the start.
    void reloadPage();

    const QMap<QString, QString> &entries() const { return m_start.entries; }
    const MessageManageStart &start() const { return m_start; }

signals:
    void reStartPlayerMessageForLog(const QString &uid);
    void openMessageManageImage(const QString &src);

protected:
    void pageReady() override;

private:
    api::RecentPlayerStore m_store;
    MessageManageStart m_start;
};

// Published to "messageManage.html" as "mainWindowObject": exactly the slots the page may call.
class MessageManageBridge : public QObject, web::BridgeTo<MessageManage> {
    Q_OBJECT
public:
    explicit MessageManageBridge(MessageManage *window)
        : QObject(window)
        , BridgeTo(window)
    {}

public slots:
    void closeClick() { forward(&MessageManage::closeWindow); }
    void webViewLoadEnd(bool) { forward(&MessageManage::pageLoadEnd); }
    void reStartPlayer(const QString &uid) { forward(&MessageManage::reStartPlayerMessageForLog, uid); }
    void openImage(const QString &src) { forward(&MessageManage::openMessageManageImage, src); }
};

} // namespace tarvo::windows
