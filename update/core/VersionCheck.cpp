#include "update/core/VersionCheck.h"

#include "update/core/Logging.h"
#include "update/core/UpdateAnswer.h"

#include <optional>

namespace tarvo::update {

VersionCheck::VersionCheck(UpdateShell &shell, std::function<QString()> updateSetting, ArchiveSource archives)
    : m_shell(shell)
    , m_updateSetting(std::move(updateSetting))
    , m_archives(std::move(archives))
{}

void VersionCheck::answerArrived(const QString &answer, bool &manualVersionCheck, bool updateTipsAllowed)
{
    const std::optional<UpdateAnswer> read = UpdateAnswer::read(answer);
    if (!read) {
        qCWarning(lcUpdate) << "the version check answer is no JSON object (" << answer.size()
                            << "characters); ignored";
        return;
    }
    bool newer = read->newer;
    // "立即更新" starts the updater with this address, which downloads and installs from it. An
    // answer without one changes nothing there (the button does nothing), so it stays as it is.
    if (newer && !read->updateUrl.isEmpty() && !m_archives.allows(read->updateUrl)) {
        qCWarning(lcUpdate) << "the version check answer names a patch archive outside the service and update"
                               " addresses; no update is shown";
        newer = false;
    }
    if (!newer) {
        // Only the agent who asked hears about it; the check at start-up stays silent.
        if (manualVersionCheck) {
            m_shell.showTimedMessage(kLatestVersionText, kLatestVersionShownMs);
            manualVersionCheck = false;
        }
        return;
    }
    if (read->forced) {
        // Shown even after the agent started an update: the workstation stays dimmed until the
        // updater ends it.
        m_shell.showForcedShade();
    } else {
        const QString setting = m_updateSetting ? m_updateSetting() : QString();
        if (setting != QLatin1String("1"))
            return; // optional updates are offered only to agents who chose to be prompted
    }
    m_shell.ensureUpdatePrompt();
    if (updateTipsAllowed)
        m_shell.showUpdatePrompt(answer);
}

} // namespace tarvo::update
