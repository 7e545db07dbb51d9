#include "windows/small/CenterTips.h"

#include "ui/ShownMovie.h"

#include "web/PageHost.h"
#include "web/base/PageCall.h"

#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QWebEngineView>

namespace tarvo::windows {

namespace {

const char *const kPage = "qrc:/Scripts/Resources/scripts/centerTips.html";
const char *const kLoadingPicture = ":/Icon/Resources/icon/loading.gif";

} // namespace

CenterTips::CenterTips(const QString &text, web::PageHttp *http, QWidget *parent)
    : ui::TarvoDesk_baseUi(parent)
    , m_text(text)
{
    setObjectName(QStringLiteral("CenterTips"));
    setWindowTitle(QStringLiteral("公告通知"));
    setFixedSize(kWidth, kHeight);

    m_chrome = ui::WindowChrome::build(this, ui::ChromeOptions(QStringLiteral("公告通知"), QStringLiteral("关闭")));
    connect(m_chrome.closeButton, &QPushButton::clicked, this, &CenterTips::closeClick);

    m_host = new web::PageHost(m_chrome.body);
    m_host->setRemoteAccess(true);
    m_host->setPageHttp(http);
    m_chrome.setBodyWidget(m_host->view());
    m_bridge = new CenterTipsBridge(this);
    m_host->publish(m_bridge);
    connect(m_host, &web::PageHost::ready, this, [this] { loadSuccess(true); });

    // Over the page, not in the layout: it covers the page's centre while the notice is fetched.
    m_loading = new QLabel(m_chrome.body);
    m_loading->setObjectName(QStringLiteral("loadingFrame"));
    m_loading->setFixedSize(kLoadingWidth, kLoadingHeight);
    m_loading->setAlignment(Qt::AlignCenter);
    m_loading->setStyleSheet(QStringLiteral("QLabel#loadingFrame { background: transparent; }"));
    m_loading->hide();
    // The spinner plays only while the frame is on screen, also when the window closes mid-load.
    ui::showMovieWhileShown(m_loading, QLatin1String(kLoadingPicture));

    // The notice window keeps the base flags: it has a task-bar entry of its own.
    m_host->load(QUrl(QLatin1String(kPage)));
}

void CenterTips::setAgentRecord(const api::AgentRecord &agent)
{
    m_agent = agent;
}

void CenterTips::reloadPage()
{
    m_text.clear();
    m_host->load(QUrl(QLatin1String(kPage)));
    m_loading->show();
    m_loading->raise();
    placeLoadingFrame();
}

void CenterTips::showCenterTips(const QString &text, const api::AgentRecord &agent, const QString &showNotice)
{
    const bool otherAgent = agent.uid != m_agent.uid || agent.token != m_agent.token;
    setAgentRecord(agent);
    // A new notice replaces the one shown; another agent must not see the last one's notice.
    if (text != m_text || otherAgent) {
        m_text = text;
        if (m_host->isReady())
            sendNotice();
    }
    if (showNotice == QLatin1String("1"))
        showFadeIn();
}

void CenterTips::openSystemNotice(const api::AgentRecord &agent)
{
    setAgentRecord(agent);
    reloadPage();
    showFadeIn();
}

bool CenterTips::isLoadingShown() const
{
    return m_loading->isVisible();
}

void CenterTips::closeClick()
{
    hide();
}

void CenterTips::loadSuccess(bool)
{
    sendNotice();
}

void CenterTips::sendNotice()
{
    m_host->call(web::PageCall(QStringLiteral("setUser")).literal(m_agent.uid).literal(m_agent.token));
    m_host->call(web::PageCall(QStringLiteral("setContent")).base64(m_text));
}

void CenterTips::showLoad(const QString &status)
{
    if (status == QLatin1String("1")) {
        m_loading->show();
        m_loading->raise();
        placeLoadingFrame();
    } else {
        m_loading->hide();
    }
}

void CenterTips::resizeEvent(QResizeEvent *event)
{
    ui::TarvoDesk_baseUi::resizeEvent(event);
    placeLoadingFrame();
}

void CenterTips::placeLoadingFrame()
{
    const QRect page = m_host->view()->geometry();
    m_loading->move(page.center() - QPoint(kLoadingWidth / 2, kLoadingHeight / 2));
}

CenterTipsBridge::CenterTipsBridge(CenterTips *window)
    : QObject(window)
    , m_window(window)
{}

void CenterTipsBridge::closeClick()
{
    if (m_window)
        m_window->closeClick();
}

void CenterTipsBridge::loadSuccess(bool ok)
{
    if (m_window)
        m_window->loadSuccess(ok);
}

void CenterTipsBridge::showLoad(const QString &status)
{
    if (m_window)
        m_window->showLoad(status);
}

} // namespace tarvo::windows
