/*
 * Form picker page window. Its page loads with remote access through the given PageHttp and, once
 * ready, is asked for the form list of the stored agent. A choice is re-emitted as requestSendForm
 * and the picker hides.
 */
#include "windows/small/SelectForm.h"

#include "web/PageHost.h"
#include "web/base/PageCall.h"
#include "windows/widgets/BorderedFrame.h"

#include <QFrame>

namespace tarvo::windows {

SelectForm::SelectForm(const api::AgentRecord &agent, web::PageHttp *http, QWidget *parent)
    : web::PageWindow(&buildBorderedFrame, parent)
    , m_agent(agent)
{
    setObjectName(QStringLiteral("SelectForm"));
    setWindowTitle(QStringLiteral("SelectForm"));
    setFixedSize(kWidth, kHeight);
    pageHost()->setRemoteAccess(true);
    pageHost()->setPageHttp(http);
    publish(new SelectFormBridge(this));
    setWindowFlags(ui::kSecondaryWindowFlags);
    loadPage(QStringLiteral("qrc:/Scripts/Resources/scripts/selectForm.html"));
}

void SelectForm::setAgentRecord(const api::AgentRecord &agent)
{
    // A change of either uid or token counts as another agent, so a new token for the same uid
    // also reloads the list.
    const bool otherAgent = agent.uid != m_agent.uid || agent.token != m_agent.token;
    m_agent = agent;
    // The list shown belongs to the last agent's company.
    if (otherAgent)
        refreshPage();
}

void SelectForm::toggleAt(const api::AgentRecord &agent, int x, int y)
{
    if (isVisible()) {
        hide();
        return;
    }
    // The agent is updated before showing, so a changed agent has its list reloaded as the picker
    // appears.
    setAgentRecord(agent);
    moveAndFadeIn(x, y);
}

void SelectForm::pageReady()
{
    // Called once the page is ready, so after refreshPage the request carries the agent just
    // stored.
    pageHost()->call(web::PageCall(QStringLiteral("loadFormList")).literal(m_agent.uid).literal(m_agent.token));
}

void SelectForm::sendPlayerForm(const QString &formId, const QString &formName)
{
    emit requestSendForm(formId, formName);
    hide();
}

} // namespace tarvo::windows
