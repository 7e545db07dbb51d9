#pragma once

#include "update/core/ArchiveSource.h"

#include <QString>

#include <functional>

namespace tarvo::update {

// What the agent is told when the check he asked for finds nothing newer, and for how long.
inline const QString kLatestVersionText = QStringLiteral("当前版本已是最新!");
constexpr int kLatestVersionShownMs = 2000;

// What the version check asks of the main window around it. The main window implements it with
// the message box, the shade widget and the prompt window; unit tests record the requests.
class UpdateShell {
public:
    virtual ~UpdateShell() = default;

    virtual void showTimedMessage(const QString &text, int intervalMs) = 0;
    // Dims the main window under the forced update's shade, built the first time.
    virtual void showForcedShade() = 0;
    // Builds the prompt window the first time an update is to be shown (it clears out old
    // updaters then); afterwards does nothing.
    virtual void ensureUpdatePrompt() = 0;
    // Hands the built prompt the answer text and fades it in.
    virtual void showUpdatePrompt(const QString &answer) = 0;
};

// The main window's handling of a version check answer: whether the agent hears that nothing is
// newer, whether the window is dimmed, and whether the prompt appears. The two flags belong to the
// main window's state; they are handed in with each answer.
class VersionCheck {
public:
    // updateSetting reads the agent's "updateSet" ("1": download and prompt automatically);
    // it is read afresh for each optional update, since the configuration may have changed. An
    // answer whose archive address the source does not allow counts as "nothing newer".
    VersionCheck(UpdateShell &shell, std::function<QString()> updateSetting, ArchiveSource archives);

    // manualVersionCheck is cleared once a check the agent asked for has been answered with
    // "nothing newer"; updateTipsAllowed is cleared by the main window once an update started.
    void answerArrived(const QString &answer, bool &manualVersionCheck, bool updateTipsAllowed);

private:
    UpdateShell &m_shell;
    std::function<QString()> m_updateSetting;
    ArchiveSource m_archives;
};

} // namespace tarvo::update
