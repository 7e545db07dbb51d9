#include "workstation/TeamWindowHost.h"

#include "windows/ChangeService.h"
#include "windows/TvMessageBox.h"
#include "workstation/Logging.h"

#include <QWidget>

namespace tarvo::workstation {

TeamWindowHost::TeamWindowHost(QWidget &window)
    : m_window(window)
    , m_request(new windows::ChangeService(QLatin1String(windows::ChangeService::kRequestMode), &window))
    , m_confirm(new windows::ChangeService(QLatin1String(windows::ChangeService::kConfirmMode), &window))
{}

void TeamWindowHost::hideAll()
{
    for (windows::ChangeService *w : {m_request.data(), m_confirm.data()})
        if (w)
            w->hide();
}

void TeamWindowHost::showNotice(const QString &text)
{
    windows::TvMessageBox::instance()->showMessage(text);
}

void TeamWindowHost::showTimedNotice(const QString &text, int shownMs)
{
    windows::TvMessageBox::instance()->showTimedMessage(text, shownMs);
}

void TeamWindowHost::askQuestion(const QString &text, int callbackCode)
{
    windows::TvMessageBox::instance()->showCallbackMessage(text, callbackCode);
}

bool TeamWindowHost::setTransferPlayer(const QString &playerUid)
{
    return m_request && m_request->setPlayer(playerUid);
}

void TeamWindowHost::showTransferRequest(const QString &selfUid, const QString &colleaguesBase64)
{
    if (!m_request)
        return;
    m_request->setSelfUid(selfUid);
    m_request->setServerList(colleaguesBase64);
    m_request->showFadeIn();
}

bool TeamWindowHost::transferRequestShown() const
{
    return m_request && m_request->isVisible();
}

void TeamWindowHost::hideTransferRequest()
{
    if (m_request)
        m_request->hide();
}

void TeamWindowHost::showTransferConfirm(const QString &requestJson)
{
    if (!m_confirm)
        return;
    m_confirm->setChangeConfirm(requestJson);
    m_confirm->showFadeIn();
}

void TeamWindowHost::hideTransferConfirm()
{
    if (m_confirm)
        m_confirm->hide();
}

// The overview windows come with their own library; until they are part of this build their steps
// say so in the log.
bool TeamWindowHost::overviewExists() const
{
    return false;
}

void TeamWindowHost::openOverview(const api::AgentRecord &, const QString &)
{
    qCDebug(lcWorkstation) << "the service overview window is not part of this build";
}

void TeamWindowHost::overviewSetManageInfo(const QString &) {}

void TeamWindowHost::overviewServiceUserOnWait(const QString &) {}

void TeamWindowHost::overviewUpdateServiceGetUser(const QString &) {}

void TeamWindowHost::openServiceDetail(const api::AgentRecord &, const QString &serviceUid)
{
    qCDebug(lcWorkstation) << "the colleague detail window is not part of this build; asked for" << serviceUid;
}

void TeamWindowHost::openBroadcast(const api::AgentRecord &, const QString &)
{
    qCDebug(lcWorkstation) << "the broadcast window is not part of this build";
}

} // namespace tarvo::workstation
