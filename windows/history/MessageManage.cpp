/*
 * Builds the start of the message-history page and hands it over once the page has loaded. The
 * setters only fill m_start, so they must run before reloadPage. pageReady then adds the recent
 * players for the agent and sends the start calls. messageManageStartCalls turns the stored entry
 * back into JSON by splitting it at the separator.
 */
#include "windows/history/MessageManage.h"

#include "common/Json.h"
#include "web/PageHost.h"

namespace tarvo::windows {

namespace {

const char *const kPage = "qrc:/Scripts/Resources/scripts/messageManage.html";
// setEntry joins the name and the picture with this separator, and the start calls split them
// apart again. For example, "Ann|@|a.png" gives the two parts "Ann" and "a.png". A name that
// itself contains the separator gives three parts, and that entry is dropped.
const QString kEntrySeparator = QStringLiteral("|@|");

} // namespace

QList<web::PageCall> messageManageStartCalls(const MessageManageStart &start)
{
    // This builds a JSON array of objects with the fields uid, nickName and avatarUrl, one object
    // per valid entry.
    Json::Array entries;
    for (auto it = start.entries.cbegin(); it != start.entries.cend(); ++it) {
        const QStringList parts = it.value().split(kEntrySeparator);
        // An entry that does not hold exactly a name and a picture is not listed.
        if (parts.size() != 2)
            continue;
        Json::Object entry;
        entry.set("uid", it.key());
        entry.set("nickName", parts.at(0));
        entry.set("avatarUrl", parts.at(1));
        entries.push_back(std::move(entry));
    }
    // There are two calls, in order. loadUserList gets the entry array as JSON text, then the
    // agent uid, the token, the first uid, the recent-players JSON and the first name.
    // setProductList gets the product list text.
    return {web::PageCall(QStringLiteral("loadUserList"))
                .jsonText(entries.write())
                .literal(start.agentUid)
                .literal(start.agentToken)
                .literal(start.firstUid)
                .literal(start.recentPlayersJson)
                .literal(start.firstName),
            web::PageCall(QStringLiteral("setProductList")).literal(start.productListText)};
}

MessageManage::MessageManage(const api::RecentPlayerStore &store, QWidget *parent)
    : web::PageWindow(ui::ChromeOptions(QStringLiteral("消息盒子"), QStringLiteral("关闭")), parent)
    , m_store(store)
{
    setObjectName(QStringLiteral("MessageManage"));
    setWindowTitle(QStringLiteral("MessageManage"));
    resize(kWidth, kHeight);

    pageHost()->setRemoteAccess(true);
    // The bridge's parent is this window, so the bridge lives and dies with it.
    publish(new MessageManageBridge(this));

    setWindowFlags(ui::kSecondaryWindowFlags);
}

void MessageManage::setPageHttp(web::PageHttp *http)
{
    pageHost()->setPageHttp(http);
}

void MessageManage::setEntry(const QString &uid, const QString &nickName, const QString &avatarUrl)
{
    // Clearing first keeps at most one entry in the map.
    m_start.entries.clear();
    m_start.entries.insert(uid, nickName + kEntrySeparator + avatarUrl);
}

void MessageManage::setAgent(const QString &uid, const QString &token)
{
    m_start.agentUid = uid;
    m_start.agentToken = token;
}

void MessageManage::setFirstConversation(const QString &uid, const QString &name)
{
    m_start.firstUid = uid;
    m_start.firstName = name;
}

void MessageManage::setProductListText(const QString &text)
{
    m_start.productListText = text;
}

void MessageManage::reloadPage()
{
    loadPage(QLatin1String(kPage));
}

void MessageManage::pageReady()
{
    // The recent contacts are read at every load, so each opening lists the contacts served since.
    m_start.recentPlayersJson = m_store.recentPlayersJson(m_start.agentUid);
    // The calls go out in list order, so loadUserList reaches the page before setProductList.
    for (const web::PageCall &call : messageManageStartCalls(m_start))
        pageHost()->call(call);
}

} // namespace tarvo::windows
