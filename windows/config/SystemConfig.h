#pragma once

#include "api/AgentRecord.h"
#include "ui/TarvoDesk_baseUi.h"
#include "ui/WindowChrome.h"
#include "windows/config/SystemConfigController.h"

#include <QObject>
#include <QPointer>

namespace tarvo::api {
class QApi;
}
namespace tarvo::web {
class PageHost;
class PageHttp;
} // namespace tarvo::web

namespace tarvo::windows {

class SystemConfigBridge;

// The running workstation's side of the window: the agents' files through api, and the entry that
// starts this executable at logon in the current folder (the installation).
SystemConfigController::Environment systemConfigEnvironment(const api::QApi &api);

// The agent's settings: presence automation, session habits, hot keys, updates, translation
// credentials and the close button, saved when the window is closed. The page keeps unsaved edits
// between openings; it is loaded again only for another agent.
class SystemConfig : public ui::TarvoDesk_baseUi {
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

    web::PageHost *pageHost() const { return m_host; }
    SystemConfigController *controller() const { return m_controller; }

    // What the page and the close button reach.
    void sysConfUi(bool ok);
    void closeClick();
    void saveConfig();

signals:
    void reLoadSystemConfig();
    void playerNeedCheckVersion();
    void sendChangeNickName(const QString &nickName);
    void accountValuesSaved(const QString &uid, const QMap<QString, QString> &values);
    void accountValuesRefused(const QString &notice);

private:
    void loadPage();

    ui::WindowChrome m_chrome;
    web::PageHost *m_host;
    SystemConfigController *m_controller;
    SystemConfigBridge *m_bridge;
};

// Published to "systemConfig.html" as "mainWindowObject".
class SystemConfigBridge : public QObject {
    Q_OBJECT
public:
    explicit SystemConfigBridge(SystemConfig *window);

public slots:
    void sysConfUi(bool ok);
    void closeClick();
    void saveConfig();
    void saveConfigJson(const QString &str);
    void registerAutoLauther(const QString &s);
    void changeNickName(const QString &s);
    void checkVersionClick(const QString &unused);
    void changeCanSave(const QString &unused);
    void changeUserDataEnd(const QString &answer);

private:
    QPointer<SystemConfig> m_window;
};

} // namespace tarvo::windows
