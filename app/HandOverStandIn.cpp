/*
 * A placeholder main window for the login hand-over. It owns a parentless QWidget holding an agent
 * label and two buttons, and it logs what setLoginData and setFeatureRights receive. Sizing,
 * moving and showing are forwarded to that widget. setLoginData queues hideLoginUi for the next
 * event-loop turn instead of emitting it at once. The change-account button hides the window and
 * emits showLoginUi.
 */
#include "HandOverStandIn.h"

#include "Logging.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

namespace tarvo::app {

HandOverStandIn::HandOverStandIn(QObject *parent)
    : login::MainWindowLink(parent)
    , m_window(new QWidget)
    , m_agent(new QLabel(m_window))
{
    m_window->setWindowTitle(QStringLiteral("TarvoDesk_Service"));
    m_window->resize(480, 300);
    auto *changeAccount = new QPushButton(QStringLiteral("切换帐号"), m_window);
    auto *quit = new QPushButton(QStringLiteral("立即退出"), m_window);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(changeAccount);
    buttons->addWidget(quit);
    auto *layout = new QVBoxLayout(m_window);
    layout->addWidget(m_agent, 1, Qt::AlignCenter);
    layout->addLayout(buttons);
    connect(changeAccount, &QPushButton::clicked, this, [this] {
        m_window->hide();
        emit showLoginUi();
    });
    // The lambda's context object is qApp, so the connection lasts as long as the application;
    // exit(0) ends its event loop with status 0.
    connect(quit, &QPushButton::clicked, qApp, [] { QCoreApplication::exit(0); });
}

HandOverStandIn::~HandOverStandIn()
{
    delete m_window;
}

void HandOverStandIn::setLoginData(const QString &socketHost, const QString &socketPort, const api::AgentRecord &agent)
{
    qCInfo(lcApp).noquote() << "hand-over: agent" << agent.username << "uid" << agent.uid << "company"
                            << agent.companyId << "rights" << agent.rightArray.size() << "real-time service"
                            << socketHost + ':' + socketPort;
    m_agent->setText(QStringLiteral("已登录：%1（%2）").arg(agent.nickName, agent.username));
    // A main window reports ready once its pages are loaded and the service accepted the agent;
    // there is nothing to wait for here. Later, so that the login has connected to this first.
    QTimer::singleShot(0, this, &HandOverStandIn::hideLoginUi);
}

void HandOverStandIn::setFeatureRights(const QMap<QString, QString> &featureRights)
{
    qCInfo(lcApp).noquote() << "hand-over: feature rights" << featureRights.keys().join(QLatin1Char(','));
}

void HandOverStandIn::setWindowSize(int widthDelta, int heightDelta)
{
    // The deltas are added to the current size, so setWindowSize(40, -20) on the initial 480×300
    // window gives 520×280.
    m_window->resize(m_window->width() + widthDelta, m_window->height() + heightDelta);
}

QSize HandOverStandIn::size() const
{
    return m_window->size();
}

void HandOverStandIn::move(int x, int y)
{
    m_window->move(x, y);
}

void HandOverStandIn::show()
{
    m_window->show();
    // raise brings the window above its siblings when it was already shown behind them.
    m_window->raise();
}

} // namespace tarvo::app
