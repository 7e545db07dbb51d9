#include "windows/small/SelectForm.h"

#include "ui/WindowChrome.h"
#include "web/PageHost.h"
#include "web/base/PageCall.h"
#include "windows/widgets/BorderedFrame.h"

#include <QFrame>
#include <QLayout>
#include <QWebEngineView>

namespace tarvo::windows {

namespace {

const char *const kPage = "qrc:/Scripts/Resources/scripts/selectForm.html";

} // namespace

SelectForm::SelectForm(const api::AgentRecord &agent, web::PageHttp *http, QWidget *parent)
    : ui::TarvoDesk_baseUi(parent)
    , m_agent(agent)
{
    setObjectName(QStringLiteral("SelectForm"));
    setWindowTitle(QStringLiteral("SelectForm"));
    setFixedSize(kWidth, kHeight);

    QFrame *frame = buildBorderedFrame(this);
    m_host = new web::PageHost(frame);
    m_host->setRemoteAccess(true);
    m_host->setPageHttp(http);
    frame->layout()->addWidget(m_host->view());
    m_bridge = new SelectFormBridge(this);
    m_host->publish(m_bridge);
    connect(m_host, &web::PageHost::ready, this, [this] { loadEnd(true); });

    setWindowFlags(ui::kSecondaryWindowFlags);
    m_host->load(QUrl(QLatin1String(kPage)));
}

void SelectForm::setAgentRecord(const api::AgentRecord &agent)
{
    const bool otherAgent = agent.uid != m_agent.uid || agent.token != m_agent.token;
    m_agent = agent;
    // The list shown belongs to the last agent's company.
    if (otherAgent && m_host->isReady())
        loadEnd(true);
}

void SelectForm::toggleAt(const api::AgentRecord &agent, int x, int y)
{
    if (isVisible()) {
        hide();
        return;
    }
    setAgentRecord(agent);
    moveAndFadeIn(x, y);
}

void SelectForm::loadEnd(bool)
{
    m_host->call(web::PageCall(QStringLiteral("loadFormList")).literal(m_agent.uid).literal(m_agent.token));
}

void SelectForm::sendPlayerForm(const QString &formId, const QString &formName)
{
    emit requestSendForm(formId, formName);
    hide();
}

SelectFormBridge::SelectFormBridge(SelectForm *window)
    : QObject(window)
    , m_window(window)
{}

void SelectFormBridge::loadEnd(bool ok)
{
    if (m_window)
        m_window->loadEnd(ok);
}

void SelectFormBridge::sendPlayerForm(const QString &formId, const QString &formName)
{
    if (m_window)
        m_window->sendPlayerForm(formId, formName);
}

} // namespace tarvo::windows
