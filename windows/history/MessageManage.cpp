#include "windows/history/MessageManage.h"

#include "common/Json.h"
#include "web/PageHost.h"

#include <QPushButton>
#include <QUrl>
#include <QWebEngineView>

namespace tarvo::windows {

namespace {

const char *const kPage = "qrc:/Scripts/Resources/scripts/messageManage.html";
const QString kEntrySeparator = QStringLiteral("|@|");

} // namespace

QList<web::PageCall> messageManageStartCalls(const MessageManageStart &start)
{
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
    : ui::TarvoDesk_baseUi(parent)
    , m_store(store)
{
    setObjectName(QStringLiteral("MessageManage"));
    setWindowTitle(QStringLiteral("MessageManage"));
    resize(kWidth, kHeight);

    m_chrome = ui::WindowChrome::build(this, ui::ChromeOptions(QStringLiteral("消息盒子"), QStringLiteral("关闭")));
    connect(m_chrome.closeButton, &QPushButton::clicked, this, &MessageManage::closeClick);

    m_host = new web::PageHost(m_chrome.body);
    m_host->setRemoteAccess(true);
    m_chrome.setBodyWidget(m_host->view());

    m_bridge = new MessageManageBridge(this);
    m_host->publish(m_bridge);
    connect(m_host, &web::PageHost::ready, this, [this] { webViewLoadEnd(true); });

    setWindowFlags(ui::kSecondaryWindowFlags);
}

void MessageManage::setPageHttp(web::PageHttp *http)
{
    m_host->setPageHttp(http);
}

void MessageManage::setEntry(const QString &uid, const QString &nickName, const QString &avatarUrl)
{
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
    m_host->load(QUrl(QLatin1String(kPage)));
}

void MessageManage::closeClick()
{
    hide();
}

void MessageManage::reject()
{
    closeClick();
}

void MessageManage::webViewLoadEnd(bool)
{
    if (!m_host->isReady())
        return;
    // The recent contacts are read at every load, so each opening lists the contacts served since.
    m_start.recentPlayersJson = m_store.recentPlayersJson(m_start.agentUid);
    for (const web::PageCall &call : messageManageStartCalls(m_start))
        m_host->call(call);
}

void MessageManage::reStartPlayer(const QString &s)
{
    emit reStartPlayerMessageForLog(s);
}

void MessageManage::openImage(const QString &src)
{
    emit openMessageManageImage(src);
}

MessageManageBridge::MessageManageBridge(MessageManage *window)
    : QObject(window)
    , m_window(window)
{}

void MessageManageBridge::closeClick()
{
    if (m_window)
        m_window->closeClick();
}

void MessageManageBridge::webViewLoadEnd(bool ok)
{
    if (m_window)
        m_window->webViewLoadEnd(ok);
}

void MessageManageBridge::reStartPlayer(const QString &s)
{
    if (m_window)
        m_window->reStartPlayer(s);
}

void MessageManageBridge::openImage(const QString &src)
{
    if (m_window)
        m_window->openImage(src);
}

} // namespace tarvo::windows
