#include "windows/small/CenterTips.h"

#include "ui/ShownMovie.h"

#include "web/PageHost.h"
#include "web/base/PageCall.h"

#include <QLabel>
#include <QWebEngineView>

namespace tarvo::windows {

namespace {

const char *const kPage = "qrc:/Scripts/Resources/scripts/centerTips.html";
const char *const kLoadingPicture = ":/Icon/Resources/icon/loading.gif";

} // namespace

CenterTips::CenterTips(const QString &text, web::PageHttp *http, QWidget *parent)
    : web::PageWindow(ui::ChromeOptions(QStringLiteral("公告通知"), QStringLiteral("关闭")), parent)
    , m_text(text)
{
    setObjectName(QStringLiteral("CenterTips"));
    setWindowTitle(QStringLiteral("公告通知"));
    setFixedSize(kWidth, kHeight);

    pageHost()->setRemoteAccess(true);
    pageHost()->setPageHttp(http);
    publish(new CenterTipsBridge(this));

    // Over the page, not in the layout: it covers the page's centre while the notice is fetched.
    m_loading = new QLabel(chrome().body);
    m_loading->setObjectName(QStringLiteral("loadingFrame"));
    m_loading->setFixedSize(kLoadingWidth, kLoadingHeight);
    m_loading->setAlignment(Qt::AlignCenter);
    m_loading->setStyleSheet(QStringLiteral("QLabel#loadingFrame { background: transparent; }"));
    m_loading->hide();
    // The spinner plays only while the frame is on screen, also when the window closes mid-load.
    ui::showMovieWhileShown(m_loading, QLatin1String(kLoadingPicture));

    // The notice window keeps the base flags: it has a task-bar entry of its own.
    loadPage(QLatin1String(kPage));
}

void CenterTips::setAgentRecord(const api::AgentRecord &agent)
{
    m_agent = agent;
}

void CenterTips::reloadPage()
{
    m_text.clear();
    loadPage(QLatin1String(kPage));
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
        refreshPage();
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

void CenterTips::pageReady()
{
    pageHost()->call(web::PageCall(QStringLiteral("setUser")).literal(m_agent.uid).literal(m_agent.token));
    pageHost()->call(web::PageCall(QStringLiteral("setContent")).base64(m_text));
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
    web::PageWindow::resizeEvent(event);
    placeLoadingFrame();
}

void CenterTips::placeLoadingFrame()
{
    const QRect page = pageHost()->view()->geometry();
    m_loading->move(page.center() - QPoint(kLoadingWidth / 2, kLoadingHeight / 2));
}

} // namespace tarvo::windows
