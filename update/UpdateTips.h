#pragma once

#include "ui/TarvoDesk_baseUi.h"
#include "ui/WindowChrome.h"
#include "update/core/UpdatePrompt.h"

#include <QObject>
#include <QPointer>

namespace tarvo::web {
class PageHost;
}

namespace tarvo::update {

class UpdateTipsBridge;

// The update prompt: "updateTips.html" in a small window above the others, telling the agent about
// a newer build and offering "立即更新" and "以后再说". Built the first time an update is to be
// shown and then kept; building it ends updaters left running by an earlier attempt. What the
// buttons do lives in UpdatePrompt.
class UpdateTips : public ui::TarvoDesk_baseUi, private UpdatePromptActions {
    Q_OBJECT
public:
    static constexpr int kWidth = 406;
    static constexpr int kHeight = 426;

    explicit UpdateTips(const UpdaterLaunch &launch, QWidget *parent = nullptr);

    web::PageHost *pageHost() const { return m_host; }
    UpdatePrompt &prompt() const { return *m_prompt; }

    void setUpdateData(const QString &answer);

public slots:
    void loadEnd(bool ok);
    void beginDown(const QString &ignored);
    void reboot(const QString &url);
    void closeClick();

signals:
    void noUpdateTips();

protected:
    void reject() override;

private:
    // UpdatePromptActions
    void hidePrompt() override;
    void endWorkstation() override;
    bool startUpdater(const QString &program, const QStringList &arguments, const QString &folder) override;

    ui::WindowChrome m_chrome;
    web::PageHost *m_host;
    UpdateTipsBridge *m_bridge;
    UpdatePrompt *m_prompt;
};

// Published to "updateTips.html" as "mainWindowObject": exactly what the page calls.
class UpdateTipsBridge : public QObject {
    Q_OBJECT
public:
    explicit UpdateTipsBridge(UpdateTips *window);

public slots:
    void closeClick();
    void beginDown(const QString &str);

private:
    QPointer<UpdateTips> m_window;
};

} // namespace tarvo::update
