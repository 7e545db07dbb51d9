#include "update/UpdateTips.h"

#include "platform/Processes.h"
#include "update/core/Logging.h"
#include "web/PageHost.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QUrl>
#include <QWebEngineView>

namespace tarvo::update {

namespace {

const char *const kPage = "qrc:/Scripts/Resources/scripts/updateTips.html";

} // namespace

UpdateTips::UpdateTips(const UpdaterLaunch &launch, QWidget *parent)
    : ui::TarvoDesk_baseUi(parent)
{
    setObjectName(QStringLiteral("UpdateTips"));
    setWindowTitle(QStringLiteral("UpdateTips"));
    setFixedSize(kWidth, kHeight);

    m_chrome = ui::WindowChrome::build(this, ui::ChromeOptions(QStringLiteral("系统更新"), QStringLiteral("关闭")));
    connect(m_chrome.closeButton, &QPushButton::clicked, this, &UpdateTips::closeClick);

    m_host = new web::PageHost(m_chrome.body);
    m_chrome.setBodyWidget(m_host->view());
    m_bridge = new UpdateTipsBridge(this);
    m_host->publish(m_bridge);
    m_prompt = new UpdatePrompt(*m_host, *this, launch, this);
    connect(m_prompt, &UpdatePrompt::noUpdateTips, this, &UpdateTips::noUpdateTips);
    connect(m_host, &web::PageHost::ready, this, [this] { loadEnd(true); });

    setWindowFlags(ui::kSecondaryWindowFlags);
    m_host->load(QUrl(QLatin1String(kPage)));

    // An updater of this installation still running from an earlier attempt would download and
    // install over the one the agent may start now; another installation's updater is left alone.
    // (No updater runs where the system's package manager brings new builds.)
    const int ended = launch.bySystemPackage ? 0 : platform::endProcessesRunning(launch.program());
    if (ended > 0)
        qCInfo(lcUpdate) << "ended" << ended << "updaters left from an earlier attempt";
}

void UpdateTips::setUpdateData(const QString &answer)
{
    m_prompt->setUpdateData(answer);
}

void UpdateTips::loadEnd(bool)
{
    // The window is published to the page at construction; the page is ready here.
    m_prompt->loadEnd();
}

void UpdateTips::beginDown(const QString &)
{
    m_prompt->beginDown();
}

void UpdateTips::reboot(const QString &url)
{
    m_prompt->reboot(url);
}

void UpdateTips::closeClick()
{
    m_prompt->closeClick();
}

void UpdateTips::reject()
{
    // Escape is the close button.
    closeClick();
}

void UpdateTips::hidePrompt()
{
    hide();
}

void UpdateTips::endWorkstation()
{
    QCoreApplication::exit(0);
}

bool UpdateTips::startUpdater(const QString &program, const QStringList &arguments, const QString &folder)
{
    return platform::startDetached(program, arguments, folder);
}

UpdateTipsBridge::UpdateTipsBridge(UpdateTips *window)
    : QObject(window)
    , m_window(window)
{}

void UpdateTipsBridge::closeClick()
{
    if (m_window)
        m_window->closeClick();
}

void UpdateTipsBridge::beginDown(const QString &str)
{
    if (m_window)
        m_window->beginDown(str);
}

} // namespace tarvo::update
