/*
 * Puts one workstation together for tests. open() or startOn() creates the API. showLogin() builds
 * the login panel, whose main-window factory creates a WorkstationLink. signIn() fills in the
 * panel's fields, presses its button, then polls readyAndShown(). open() must come before
 * showLogin(), because the setup takes m_api's pointer.
 */
#include "SignedInDesk.h"

#include "api/QApi.h"
#include "login/LoginPanel.h"
#include "support/BackendProcess.h"
#include "web/PageHost.h"
#include "workstation/TarvoDesk_Service.h"
#include "workstation/WorkstationLink.h"
#include "workstation/core/WorkstationController.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace tarvo;

SignedInDesk::SignedInDesk() = default;

SignedInDesk::~SignedInDesk()
{
    close();
}

void SignedInDesk::open(const api::DeploymentSettings &settings, const QString &folder)
{
    const QDir dir(folder);
    m_api = std::make_unique<api::QApi>(settings, api::DataFolder(dir.filePath(QStringLiteral("Data"))),
                                        dir.filePath(QStringLiteral("password.key")));
}

Status SignedInDesk::startOn(BackendProcess &backend, const QString &folder)
{
    const Status started = backend.start();
    // open() runs only when the back end came up; otherwise m_api stays unset.
    if (started)
        open(backendSettings(backend), folder);
    return started;
}

bool SignedInDesk::writeSystemConf(const QString &username, const QString &text) const
{
    const QString file = m_api->dataFolder().systemConfFile(username);
    // The folder is made first, and false comes back when either step fails.
    return QDir().mkpath(QFileInfo(file).path()) && api::QApi::writeTextFile(file, text);
}

void SignedInDesk::showLogin()
{
    if (!m_panel) {
        login::LoginPanelSetup setup;
        setup.api = m_api.get();
        // Links the panel would open go nowhere in tests.
        setup.openUrl = [](const QUrl &) {};
        // Counts each main window the panel asks for, so a test can check that created() stays 1
        // across sign-ins.
        setup.createMainWindow = [this] {
            ++m_created;
            m_link = new workstation::WorkstationLink(*m_api);
            return m_link.data();
        };
        m_panel = std::make_unique<login::LoginPanel>(std::move(setup));
        // As the program does: the main window's pages load while the login runs.
        m_panel->controller()->prepareMainWindow();
    }
    m_panel->show();
}

void SignedInDesk::logIn(const QString &username, const QString &password)
{
    m_panel->findChild<QLineEdit *>(QStringLiteral("username"))->setText(username);
    m_panel->findChild<QLineEdit *>(QStringLiteral("password"))->setText(password);
    QTest::mouseClick(m_panel->findChild<QPushButton *>(QStringLiteral("loginWord")), Qt::LeftButton);
}

bool SignedInDesk::signIn(const QString &username, const QString &password)
{
    if (!m_panel)
        showLogin();
    logIn(username, password);
    // readyAndShown() is polled until it holds or kDeskReadyMs runs out.
    return QTest::qWaitFor([this] { return readyAndShown(); }, kDeskReadyMs);
}

bool SignedInDesk::readyAndShown() const
{
    workstation::TarvoDesk_Service *w = window();
    // A window not yet created, a login panel still visible, a page not ready or no service
    // acceptance yet keeps this false.
    return w && m_panel && w->isVisible() && !m_panel->isVisible() && w->userListPage()->isReady() &&
           w->chatPage()->isReady() && w->actionCenterPage()->isReady() && w->controller().state().serviceAccepted;
}

void SignedInDesk::close()
{
    // The panel goes first, then the link, in the order the program ends. m_link is a QPointer, so
    // a link already deleted elsewhere reads as null, and deleting null does nothing.
    m_panel.reset();
    delete m_link;
}

workstation::TarvoDesk_Service *SignedInDesk::window() const
{
    // Before the first login, or after the link is gone, this gives nullptr.
    return m_link ? m_link->window() : nullptr;
}
