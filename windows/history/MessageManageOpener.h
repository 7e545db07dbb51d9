#pragma once

#include "api/AgentRecord.h"
#include "api/RecentPlayerStore.h"

#include <QObject>
#include <QPointer>

namespace tarvo::web {
class PageHttp;
}

namespace tarvo::windows {

class MessageManage;

// How the main window opens the message box. The window is made on first use and then only
// hidden and shown; both openings toggle: when the window is up, it is hidden and nothing else
// happens. Its requests come out of the two signals, which the main window connects once.
class MessageManageOpener : public QObject {
    Q_OBJECT
public:
    MessageManageOpener(const api::RecentPlayerStore &store, web::PageHttp *http, QObject *parent = nullptr);
    ~MessageManageOpener() override;

    // The buttons "打开消息盒子" and "聊天记录": the current session's conversation first; the
    // entry set by an earlier openMessageManageForUid stays.
    void openMessageManageUi(const api::AgentRecord &agent, const QString &currentUid, const QString &currentName,
                             const QString &productListText);
    // The service overview: uid first, listed at the top with its name and picture.
    void openMessageManageForUid(const api::AgentRecord &agent, const QString &uid, const QString &nickName,
                                 const QString &avatarUrl, const QString &productListText);
    // Going back to the login window.
    void hide();

    // Null before the first opening.
    MessageManage *window() const { return m_window; }

signals:
    // The page's "重新开打此用户": the main window asks the service for that player's session.
    void reStartPlayerMessageForLog(const QString &uid);
    // A double-clicked picture of the record: shown alone in the picture viewer.
    void openMessageManageImage(const QString &src);

private:
    // The window, made once; null when it was up and has now been hidden.
    MessageManage *toggle();
    void open(const api::AgentRecord &agent, const QString &firstUid, const QString &firstName,
              const QString &productListText);

    api::RecentPlayerStore m_store;
    QPointer<web::PageHttp> m_http;
    // No parent: the window is deleted here.
    QPointer<MessageManage> m_window;
};

} // namespace tarvo::windows
