#pragma once

#include "update/core/UpdatePrompt.h"
#include "web/PageWindow.h"

namespace tarvo::update {

// The update prompt: "updateTips.html" in a small window above the others, telling the agent about
// a newer build and offering "立即更新" and "以后再说". Built the first time an update is to be
// shown and then kept; building it ends updaters left running by an earlier attempt. What the
// buttons do lives in UpdatePrompt.
class UpdateTips : public web::PageWindow, private UpdatePromptActions {
    Q_OBJECT
public:
    static constexpr int kWidth = 406;
    static constexpr int kHeight = 426;

    explicit UpdateTips(const UpdaterLaunch &launch, QWidget *parent = nullptr);

    UpdatePrompt &prompt() const { return *m_prompt; }

    void setUpdateData(const QString &answer);
    // The close button, Escape and the page's "以后再说": the prompt decides what closing means.
    void closeWindow() override;

public slots:
    void beginDown(const QString &ignored);
    void reboot(const QString &url);

signals:
    void noUpdateTips();

protected:
    void pageReady() override;

private:
    // UpdatePromptActions
    void hidePrompt() override;
    void endWorkstation() override;
    bool startUpdater(const QString &program, const QStringList &arguments, const QString &folder) override;

    UpdatePrompt *m_prompt;
};

// Published to "updateTips.html" as "mainWindowObject": exactly what the page calls.
class UpdateTipsBridge : public QObject, web::BridgeTo<UpdateTips> {
    Q_OBJECT
public:
    explicit UpdateTipsBridge(UpdateTips *window)
        : QObject(window)
        , BridgeTo(window)
    {}

public slots:
    void closeClick() { forward(&UpdateTips::closeWindow); }
    void beginDown(const QString &str) { forward(&UpdateTips::beginDown, str); }
};

} // namespace tarvo::update
