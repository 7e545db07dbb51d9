#pragma once

#include <QString>

namespace tarvo::updater {

// What the update controller asks of the panel and the tray; the window implements it, unit
// tests record it.
class UpdaterView {
public:
    virtual ~UpdaterView() = default;

    // ready: the success line with "重启工具更新"; otherwise the failure line with "重新尝试更新".
    virtual void showOutcome(bool ready) = 0;
    // Sizes the panel to 280 × 130 and slides it in at the bottom right of the screen.
    virtual void slideIn() = 0;
    virtual void showWhereItStands() = 0;
    virtual void hidePanel() = 0;
    virtual void showBalloon(const QString &text) = 0;
    virtual void setTrayToolTip(const QString &text) = 0;
};

// The processes the updater ends and starts; the platform layer in the program, fakes in tests.
class ProcessControl {
public:
    virtual ~ProcessControl() = default;
    // Ends the processes running exactly this program file (the same name in another folder runs on).
    virtual void endProgram(const QString &executablePath) = 0;
    virtual bool startDetached(const QString &program, const QString &workingFolder) = 0;
};

} // namespace tarvo::updater
