#include "windows/config/SystemConfig.h"

#include "api/ConfigTexts.h"
#include "api/QApi.h"
#include "platform/StartAtLogon.h"
#include "web/PageHost.h"
#include "web/base/PageCall.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QUrl>
#include <QWebEngineView>

namespace tarvo::windows {

namespace {

const char *const kPage = "qrc:/Scripts/Resources/scripts/systemConfig.html";

} // namespace

SystemConfigController::Environment systemConfigEnvironment(const api::QApi &api)
{
    SystemConfigController::Environment environment;
    const api::QApi *source = &api;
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
    : ui::TarvoDesk_baseUi(parent)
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

    m_chrome =
        ui::WindowChrome::build(this, ui::ChromeOptions(QStringLiteral("系统设置"), QStringLiteral("关闭并保存配置")));
    connect(m_chrome.closeButton, &QPushButton::clicked, this, &SystemConfig::closeClick);

    m_host = new web::PageHost(m_chrome.body);
    m_host->setRemoteAccess(true);
    if (http)
        m_host->setPageHttp(http);
    m_chrome.setBodyWidget(m_host->view());
    m_bridge = new SystemConfigBridge(this);
    m_host->publish(m_bridge);
    connect(m_host, &web::PageHost::ready, this, [this] { sysConfUi(true); });

    setWindowFlags(ui::kSecondaryWindowFlags);
    loadPage();
}

void SystemConfig::loadPage()
{
    m_host->load(QUrl(QLatin1String(kPage)));
}

void SystemConfig::open(const api::AgentRecord &agent)
{
    if (agent.uid != m_controller->agent().uid || agent.username != m_controller->agent().username) {
        // The page still shows the previous agent's settings; saving them now would write them
        // into this agent's file.
        m_controller->setAgent(agent);
        loadPage();
    }
    showFadeIn();
}

void SystemConfig::saveAndHide()
{
    if (isVisible())
        saveConfig();
    hide();
}

void SystemConfig::sysConfUi(bool)
{
    m_host->call(m_controller->showConfigCall());
}

void SystemConfig::closeClick()
{
    saveConfig();
    hide();
}

void SystemConfig::saveConfig()
{
    m_host->call(web::PageCall(QStringLiteral("saveConfig")));
}

SystemConfigBridge::SystemConfigBridge(SystemConfig *window)
    : QObject(window)
    , m_window(window)
{}

void SystemConfigBridge::sysConfUi(bool ok)
{
    if (m_window)
        m_window->sysConfUi(ok);
}

void SystemConfigBridge::closeClick()
{
    if (m_window)
        m_window->closeClick();
}

void SystemConfigBridge::saveConfig()
{
    if (m_window)
        m_window->saveConfig();
}

void SystemConfigBridge::saveConfigJson(const QString &str)
{
    if (m_window)
        m_window->controller()->saveConfigJson(str);
}

void SystemConfigBridge::registerAutoLauther(const QString &s)
{
    if (m_window)
        m_window->controller()->registerAutoLauther(s);
}

void SystemConfigBridge::changeNickName(const QString &s)
{
    if (m_window)
        m_window->controller()->changeNickName(s);
}

void SystemConfigBridge::checkVersionClick(const QString &)
{
    if (m_window)
        m_window->controller()->checkVersionClick();
}

void SystemConfigBridge::changeCanSave(const QString &)
{
    // The page reports every click; saving happens on closing only.
}

void SystemConfigBridge::changeUserDataEnd(const QString &answer)
{
    if (m_window)
        m_window->controller()->changeUserDataEnd(answer);
}

} // namespace tarvo::windows
