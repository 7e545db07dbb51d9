#include "update/UpdateTips.h"

#include "platform/Processes.h"
#include "update/core/Logging.h"
#include "web/PageHost.h"

#include <QCoreApplication>

namespace tarvo::update {

UpdateTips::UpdateTips(const UpdaterLaunch &launch, QWidget *parent)
    : web::PageWindow(ui::ChromeOptions(QStringLiteral("系统更新"), QStringLiteral("关闭")), parent)
{
    setObjectName(QStringLiteral("UpdateTips"));
    setWindowTitle(QStringLiteral("UpdateTips"));
    setFixedSize(kWidth, kHeight);

    publish(new UpdateTipsBridge(this));
    m_prompt = new UpdatePrompt(*pageHost(), *this, launch, this);
    connect(m_prompt, &UpdatePrompt::noUpdateTips, this, &UpdateTips::noUpdateTips);

    setWindowFlags(ui::kSecondaryWindowFlags);
    loadPage(QStringLiteral("qrc:/Scripts/Resources/scripts/updateTips.html"));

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

void UpdateTips::pageReady()
{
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

void UpdateTips::closeWindow()
{
    m_prompt->closeClick();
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

} // namespace tarvo::update
