#pragma once

#include "api/AgentRecord.h"
#include "web/PageWindow.h"
#include "windows/config/SystemConfigController.h"

namespace tarvo::api {
class QApi;
}
namespace tarvo::web {
class PageHttp;
}

namespace tarvo::windows {

// The running workstation's side of the window: the agents' files through api, and the entry that
// starts this executable at logon in the current folder (the installation).
SystemConfigController::Environment systemConfigEnvironment(const api::QApi &api);

// The agent's settings: presence automation, session habits, hot keys, updates, translation
// credentials and the close button, saved when the window is closed. The page keeps unsaved edits
// between openings; it is loaded again only for another agent.
class SystemConfig : public web::PageWindow {
    Q_OBJECT
public:
    static constexpr int kWidth = 650;
    static constexpr int kHeight = 500;

    SystemConfig(const api::AgentRecord &agent, SystemConfigController::Environment environment,
                 web::PageHttp *http = nullptr, QWidget *parent = nullptr);

    // The main window's settings button: the window for this agent, faded in. Another agent than
    // the one it shows gets a fresh page.
    void open(const api::AgentRecord &agent);
    // Going back to the login window: what the agent left in the page is saved, then it hides.
    void saveAndHide();

    SystemConfigController *controller() const { return m_controller; }

    // The close button and the page's: what the agent left in the page is saved, then it hides.
    void closeWindow() override;
    // Asks the page for its settings; they come back through the controller.
    void saveConfig();

signals:
    void reLoadSystemConfig();
    void playerNeedCheckVersion();
    void sendChangeNickName(const QString &nickName);
    void accountValuesSaved(const QString &uid, const QMap<QString, QString> &values);
    void accountValuesRefused(const QString &notice);

protected:
    void pageReady() override;
    // Escape hides without saving.
    void reject() override { ui::TarvoDesk_baseUi::reject(); }

private:
    SystemConfigController *m_controller;
};

// Published to "systemConfig.html" as "mainWindowObject".
class SystemConfigBridge : public QObject, web::BridgeTo<SystemConfig> {
    Q_OBJECT
public:
    explicit SystemConfigBridge(SystemConfig *window)
        : QObject(window)
        , BridgeTo(window)
    {}

public slots:
    void sysConfUi(bool) { forward(&SystemConfig::pageLoadEnd); }
    void closeClick() { forward(&SystemConfig::closeWindow); }
    void saveConfig() { forward(&SystemConfig::saveConfig); }
    void saveConfigJson(const QString &str) { toController(&SystemConfigController::saveConfigJson, str); }
    void registerAutoLauther(const QString &s) { toController(&SystemConfigController::registerAutoLauther, s); }
    void changeNickName(const QString &s) { toController(&SystemConfigController::changeNickName, s); }
    void checkVersionClick(const QString &) { toController(&SystemConfigController::checkVersionClick); }
    // The page reports every click; saving happens on closing only.
    void changeCanSave(const QString &) {}
    void changeUserDataEnd(const QString &answer) { toController(&SystemConfigController::changeUserDataEnd, answer); }

private:
    template <class Method, class... Args>
    void toController(Method method, const Args &...args) const
    {
        if (SystemConfig *config = window())
            (config->controller()->*method)(args...);
    }
};

} // namespace tarvo::windows
