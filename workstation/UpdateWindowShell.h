#pragma once

#include "update/core/UpdatePrompt.h"
#include "update/core/VersionCheck.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace tarvo::update {
class ForcedShade;
class UpdateTips;
} // namespace tarvo::update

namespace tarvo::workstation {

struct WorkstationState;

// The main window's side of the version check: it turns the check's decisions into the message
// box, the shade over the main window and the one update prompt of the run.
class UpdateWindowShell : public QObject, private update::UpdateShell {
    Q_OBJECT
public:
    UpdateWindowShell(QWidget *window, update::UpdaterLaunch launch, std::function<QString()> updateSetting,
                      update::ArchiveSource archives, QObject *parent = nullptr);
    ~UpdateWindowShell() override;

    // The updater the prompt clears out and starts (the main window names the installation
    // folder's); used when the prompt is built.
    void setLaunch(const update::UpdaterLaunch &launch) { m_launch = launch; }

    // The action centre page's answer to "checkVersion".
    void answerArrived(const QString &answer, WorkstationState &state);

    // Null until first needed.
    update::UpdateTips *prompt() const;
    update::ForcedShade *shade() const;

signals:
    // The agent started an update: the main window prompts no more in this run.
    void noUpdateTips();

private:
    // update::UpdateShell
    void showTimedMessage(const QString &text, int intervalMs) override;
    void showForcedShade() override;
    void ensureUpdatePrompt() override;
    void showUpdatePrompt(const QString &answer) override;

    QWidget *m_window;
    update::UpdaterLaunch m_launch;
    update::VersionCheck m_check;
    QPointer<update::ForcedShade> m_shade;
    QPointer<update::UpdateTips> m_prompt;
};

} // namespace tarvo::workstation
