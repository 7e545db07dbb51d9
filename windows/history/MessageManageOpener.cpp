/*
 * Creates the message-history window on first use and shows or hides it from the main window.
 * toggle() hides a visible window and returns null, which makes both openers stop there. Otherwise
 * it returns the window, creating it and connecting its two signals when it does not exist yet.
 * open() fills the window's start, reloads its page and fades it in, in that order.
 */
#include "windows/history/MessageManageOpener.h"

#include "web/base/PageHttp.h"
#include "windows/history/MessageManage.h"

namespace tarvo::windows {

MessageManageOpener::MessageManageOpener(const api::RecentPlayerStore &store, web::PageHttp *http, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_http(http)
{}

MessageManageOpener::~MessageManageOpener()
{
    // The window has no QObject parent, so it is deleted here. If it was already deleted, the
    // QPointer is null and deleting null does nothing.
    delete m_window.data();
}

MessageManage *MessageManageOpener::toggle()
{
    if (m_window && m_window->isVisible()) {
        m_window->hide();
        return nullptr;
    }
    if (!m_window) {
        // The window is created without a parent; the opener's parent, when it is a widget, is
        // only its placement owner.
        m_window = new MessageManage(m_store);
        m_window->setPlacementOwner(qobject_cast<QWidget *>(parent()));
        m_window->setPageHttp(m_http);
        // These connections are made only when the window is created, so each signal is forwarded
        // once.
        connect(m_window, &MessageManage::reStartPlayerMessageForLog, this,
                &MessageManageOpener::reStartPlayerMessageForLog);
        connect(m_window, &MessageManage::openMessageManageImage, this, &MessageManageOpener::openMessageManageImage);
    }
    return m_window;
}

void MessageManageOpener::open(const api::AgentRecord &agent, const QString &firstUid, const QString &firstName,
                               const QString &productListText)
{
    // All the setters run before reloadPage, because the page's load handler reads the start they
    // fill.
    m_window->setProductListText(productListText);
    m_window->setAgent(agent.uid, agent.token);
    m_window->setFirstConversation(firstUid, firstName);
    m_window->reloadPage();
    m_window->showFadeIn();
}

void MessageManageOpener::openMessageManageUi(const api::AgentRecord &agent, const QString &currentUid,
                                              const QString &currentName, const QString &productListText)
{
    if (!toggle())
        return;
    open(agent, currentUid, currentName, productListText);
}

void MessageManageOpener::openMessageManageForUid(const api::AgentRecord &agent, const QString &uid,
                                                  const QString &nickName, const QString &avatarUrl,
                                                  const QString &productListText)
{
    if (!toggle())
        return;
    // Only this path replaces the entry, so a later openMessageManageUi keeps it.
    m_window->setEntry(uid, nickName, avatarUrl);
    open(agent, uid, nickName, productListText);
}

void MessageManageOpener::hide()
{
    if (m_window)
        m_window->hide();
}

} // namespace tarvo::windows
