#include "update/core/UpdatePrompt.h"

#include "update/core/Logging.h"
#include "update/core/UpdateAnswer.h"
#include "web/base/PageCall.h"
#include "web/base/PageSink.h"

#include <QDir>

#include <optional>

namespace tarvo::update {

QString UpdaterLaunch::program() const
{
    return QDir(installFolder).filePath(updaterName);
}

UpdatePrompt::UpdatePrompt(web::PageSink &page, UpdatePromptActions &actions, UpdaterLaunch launch, QObject *parent)
    : QObject(parent)
    , m_page(page)
    , m_actions(actions)
    , m_launch(std::move(launch))
{}

void UpdatePrompt::setUpdateData(const QString &answer)
{
    m_updateData = answer;
    if (m_pageLoaded && !m_dataDelivered)
        deliver();
}

void UpdatePrompt::loadEnd()
{
    m_pageLoaded = true;
    // Nothing to show yet: the first answer is delivered when it comes.
    if (!m_dataDelivered && !m_updateData.isEmpty())
        deliver();
}

void UpdatePrompt::deliver()
{
    web::PageCall call(QStringLiteral("setUpdateData"));
    call.base64(m_updateData);
    if (m_launch.bySystemPackage)
        call.literal(QStringLiteral("package"));
    m_page.callPage(call);
    m_dataDelivered = true;
}

void UpdatePrompt::beginDown()
{
    if (m_launch.bySystemPackage) {
        // The page offers no such button then; a call all the same starts nothing.
        qCInfo(lcUpdate) << "no updater started: the system's package manager brings new builds";
        m_actions.hidePrompt();
        return;
    }
    const std::optional<UpdateAnswer> answer = UpdateAnswer::read(m_updateData);
    if (!answer || answer->updateUrl.isEmpty()) {
        qCWarning(lcUpdate) << "no update started: the version check answer names no patch archive";
        return;
    }
    reboot(answer->updateUrl);
    m_actions.hidePrompt();
    emit noUpdateTips();
}

void UpdatePrompt::reboot(const QString &url)
{
    // The workstation goes on running; the updater ends it once the patch is ready and the agent
    // agrees. A failure to start is logged by the platform layer; the agent is not told.
    if (m_launch.bySystemPackage)
        return;
    m_actions.startUpdater(m_launch.program(), {QString::number(m_launch.buildNumber), url},
                           m_launch.workingFolder.isEmpty() ? m_launch.installFolder : m_launch.workingFolder);
}

void UpdatePrompt::closeClick()
{
    const std::optional<UpdateAnswer> answer = UpdateAnswer::read(m_updateData);
    if (answer && answer->forced) {
        m_actions.endWorkstation();
        return;
    }
    m_actions.hidePrompt();
}

} // namespace tarvo::update
