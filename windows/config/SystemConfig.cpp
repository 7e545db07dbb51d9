/*
 * Wires the settings window: systemConfigEnvironment gives the controller the api's file access
 * and the logon entry, and SystemConfig hosts the page, publishes its bridge and passes the
 * controller's signals on. The page gets its content when pageReady sends showConfig. Closing asks
 * the page for its settings, which come back through the bridge to saveConfigJson.
 */
#include "windows/config/SystemConfig.h"

#include "api/ConfigTexts.h"
#include "api/QApi.h"
#include "platform/StartAtLogon.h"
#include "web/PageHost.h"
#include "web/base/PageCall.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace tarvo::windows {

namespace {

const char *const kPage = "qrc:/Scripts/Resources/scripts/systemConfig.html";

} // namespace

SystemConfigController::Environment systemConfigEnvironment(const api::QApi &api)
{
    SystemConfigController::Environment environment;
    const api::QApi *source = &api;
    // The lambdas keep a pointer to api, not a copy, so api must outlive the controller holding
    // them.
    environment.readConf = [source](const QString &username) { return source->readUserSystemConf(username); };
    environment.saveConf = [source](const QString &username, const QString &text) {
        return source->saveUserSystemConf(username, text);
    };
    environment.startAtLogon = [](bool on) {
        const QString program = QCoreApplication::applicationFilePath();
        platform::StartAtLogonEntry entry;
        entry.name = QStringLiteral("Tarvo云客服");
        entry.program = program;
        // The data folder lives in the folder the workstation is started from.
        entry.workingFolder = QDir::currentPath();
        return platform::setStartAtLogon(QFileInfo(program).fileName(), on, entry);
    };
    environment.defaultConf = api::defaultSystemConfText();
    return environment;
}

SystemConfig::SystemConfig(const api::AgentRecord &agent, SystemConfigController::Environment environment,
                           web::PageHttp *http, QWidget *parent)
    : web::PageWindow(ui::ChromeOptions(QStringLiteral("系统设置"), QStringLiteral("关闭并保存配置")), parent)
{
    setObjectName(QStringLiteral("SystemConfig"));
    setWindowTitle(QStringLiteral("SystemConfig"));
    setFixedSize(kWidth, kHeight);

    m_controller = new SystemConfigController(agent, std::move(environment), this);
    connect(m_controller, &SystemConfigController::reLoadSystemConfig, this, &SystemConfig::reLoadSystemConfig);
    connect(m_controller, &SystemConfigController::playerNeedCheckVersion, this, &SystemConfig::playerNeedCheckVersion);
    connect(m_controller, &SystemConfigController::sendChangeNickName, this, &SystemConfig::sendChangeNickName);
    connect(m_controller, &SystemConfigController::accountValuesSaved, this, &SystemConfig::accountValuesSaved);
    connect(m_controller, &SystemConfigController::accountValuesRefused, this, &SystemConfig::accountValuesRefused);

    pageHost()->setRemoteAccess(true);
    if (http)
        pageHost()->setPageHttp(http);
    // The page reaches this window and its controller only through this bridge.
    publish(new SystemConfigBridge(this));

    setWindowFlags(ui::kSecondaryWindowFlags);
    loadPage(QLatin1String(kPage));
}

void SystemConfig::open(const api::AgentRecord &agent)
{
    // Matching both uid and username keeps the page, with its unsaved edits, for the same agent.
    if (agent.uid != m_controller->agent().uid || agent.username != m_controller->agent().username) {
        // The page still shows the previous agent's settings; saving them now would write them
        // into this agent's file.
        m_controller->setAgent(agent);
        loadPage(QLatin1String(kPage));
    }
    showFadeIn();
}

void SystemConfig::saveAndHide()
{
    // A hidden window was closed either by closeWindow, which already saved, or by Escape, whose
    // edits are not saved.
    if (isVisible())
        saveConfig();
    hide();
}

void SystemConfig::pageReady()
{
    pageHost()->call(m_controller->showConfigCall());
}

void SystemConfig::closeWindow()
{
    // Saving is requested before hiding; the page's answer arrives later.
    saveConfig();
    hide();
}

void SystemConfig::saveConfig()
{
    // Nothing is written here; the file changes only when the page answers through the bridge's
    // saveConfigJson.
    pageHost()->call(web::PageCall(QStringLiteral("saveConfig")));
}

} // namespace tarvo::windows
