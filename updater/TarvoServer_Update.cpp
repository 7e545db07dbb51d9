/*
 * Builds the updater's frameless, always-on-top panel and its tray icon, and implements
 * UpdaterView for the controller. The panel is created hidden at one pixel square. showOutcome
 * picks which line and button are visible, and slideIn sizes the panel and animates it in at the
 * lower right of the screen. The buttons and forwarding slots reach the controller only after
 * attach; before that they do nothing. Closing from the title bar or the tray menu emits
 * quitRequested(0) instead of closing the widget itself.
 */
#include "updater/TarvoServer_Update.h"

#include "platform/WindowMove.h"
#include "updater/UpdaterController.h"

#include <QAction>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QVBoxLayout>

namespace tarvo::updater {

namespace {

// The panel's colours and type, from the shared look (brand green title bar, white body).
const char kStyle[] = R"(
#TarvoServer_UpdateClass { background: #ffffff; border: 1px solid #e5e5e5; }
#titleBar { background: #27c799; }
#titleText { color: #ffffff; font-size: 16px; }
#closeButton { border: none; background: transparent; }
#closeButton:hover { background: #22b58a; }
QLabel#successLine, QLabel#failureLine { color: #333333; font-size: 13px; }
QLabel#failureLine { color: #e64340; }
QPushButton#restartButton, QPushButton#retryButton {
  color: #ffffff; background: #27c799; border: none; border-radius: 4px; font-size: 13px; padding: 0 16px;
}
QPushButton#restartButton:hover, QPushButton#retryButton:hover { background: #22b58a; }
QPushButton#restartButton:pressed, QPushButton#retryButton:pressed { background: #1e9f79; }
)";

// Height of the title bar, also used as the side of the square close button.
constexpr int kTitleHeight = 32;

} // namespace

TarvoServer_Update::TarvoServer_Update(QWidget *parent)
    : QWidget(parent)
{
    // Matches the #TarvoServer_UpdateClass selector in kStyle, which gives the panel its white
    // background and border.
    setObjectName(QStringLiteral("TarvoServer_UpdateClass"));
    setWindowTitle(QStringLiteral("TarvoServer_Update"));
    // Frameless, so the styled title bar stands in for the system one, and mousePressEvent
    // provides moving.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // Needed for a plain QWidget to paint the stylesheet background.
    setAttribute(Qt::WA_StyledBackground);
    buildForm();
    // With no primary screen an empty rectangle is used, placing the panel at 0,0.
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry() : QRect();
    setGeometry(screen.left(), screen.top(), 1, 1);
    hide();
    // Animates the widget's position and is owned by the panel; slideIn sets its end points each
    // time.
    m_slide = new QPropertyAnimation(this, "pos", this);
    // Set up after the form; it shows the tray icon and the running balloon at once.
    setUpTray();
}

TarvoServer_Update::~TarvoServer_Update()
{
    // Takes the icon out of the tray when the panel is destroyed.
    m_tray->hide();
}

void TarvoServer_Update::buildForm()
{
    setStyleSheet(QString::fromLatin1(kStyle));
    setFont(QFont(QStringLiteral("WenQuanYi Micro Hei")));

    auto *titleBar = new QWidget(this);
    titleBar->setObjectName(QStringLiteral("titleBar"));
    titleBar->setAttribute(Qt::WA_StyledBackground);
    titleBar->setFixedHeight(kTitleHeight);
    auto *icon = new QLabel(titleBar);
    icon->setPixmap(QIcon(QStringLiteral(":/Icon/Resources/icon/updateIcon.ico")).pixmap(16, 16));
    auto *title = new QLabel(QStringLiteral("更新完成"), titleBar);
    title->setObjectName(QStringLiteral("titleText"));
    m_closeButton = new QPushButton(titleBar);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_closeButton->setToolTip(QStringLiteral("关闭"));
    m_closeButton->setIcon(QIcon(QStringLiteral(":/Icon/Resources/icon/close-1.png")));
    m_closeButton->setFixedSize(kTitleHeight, kTitleHeight);
    m_closeButton->setCursor(Qt::PointingHandCursor);
    auto *titleLayout = new QHBoxLayout(titleBar);
    titleLayout->setContentsMargins(12, 0, 0, 0);
    titleLayout->setSpacing(8);
    titleLayout->addWidget(icon);
    titleLayout->addWidget(title);
    titleLayout->addStretch();
    titleLayout->addWidget(m_closeButton);

    // The success line asks whether to restart the tool to update; the failure line says the
    // download failed and asks to retry.
    m_successLine = new QLabel(QStringLiteral("所有资源准备完毕，是否重启工具更新？"), this);
    m_successLine->setObjectName(QStringLiteral("successLine"));
    m_failureLine = new QLabel(QStringLiteral("资源下载失败，请点击更新重新进行！"), this);
    m_failureLine->setObjectName(QStringLiteral("failureLine"));
    for (QLabel *line : {m_successLine, m_failureLine}) {
        line->setWordWrap(true);
        line->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    m_restartButton = new QPushButton(QStringLiteral("重启工具更新"), this);
    m_restartButton->setObjectName(QStringLiteral("restartButton"));
    m_retryButton = new QPushButton(QStringLiteral("重新尝试更新"), this);
    m_retryButton->setObjectName(QStringLiteral("retryButton"));
    for (QPushButton *button : {m_restartButton, m_retryButton}) {
        button->setFixedHeight(28);
        button->setCursor(Qt::PointingHandCursor);
    }

    auto *body = new QVBoxLayout;
    body->setContentsMargins(16, 12, 16, 12);
    body->setSpacing(8);
    // Both lines get stretch 1, but only one is ever visible, so the visible one takes the space.
    body->addWidget(m_successLine, 1);
    body->addWidget(m_failureLine, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_restartButton);
    buttons->addWidget(m_retryButton);
    body->addLayout(buttons);

    auto *layout = new QVBoxLayout(this);
    // The one-pixel margin keeps the stylesheet border visible around the title bar.
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(titleBar);
    layout->addLayout(body, 1);

    // Starts in the success state so the layout is settled before the controller decides.
    showOutcome(true);
    connect(m_closeButton, &QPushButton::clicked, this, &TarvoServer_Update::closeSelf);
    // The restart button installs through replaceFile, while the retry button downloads again
    // through restart; the slot names do not match the button names.
    connect(m_restartButton, &QPushButton::clicked, this, &TarvoServer_Update::replaceFile);
    connect(m_retryButton, &QPushButton::clicked, this, &TarvoServer_Update::restart);
}

void TarvoServer_Update::setUpTray()
{
    m_tray = new QSystemTrayIcon(QIcon(QStringLiteral(":/Icon/Resources/icon/updateIcon.ico")), this);
    m_tray->setToolTip(kToolTipChecking);
    m_trayMenu = new QMenu(this);
    m_trayMenu->setObjectName(QStringLiteral("notfiyMenu")); // fixed spelling
    QAction *quit = m_trayMenu->addAction(QStringLiteral("退出更新"));
    // The tray's quit entry ends the updater the same way the close button does.
    connect(quit, &QAction::triggered, this, &TarvoServer_Update::closeApplication);
    m_tray->setContextMenu(m_trayMenu);
    m_tray->setVisible(true);
    showBalloon(kBalloonRunning);
}

void TarvoServer_Update::attach(UpdaterController *controller)
{
    m_controller = controller;
}

void TarvoServer_Update::showOutcome(bool ready)
{
    // Exactly one of the two line-and-button pairs is visible at any time.
    m_successLine->setVisible(ready);
    m_restartButton->setVisible(ready);
    m_failureLine->setVisible(!ready);
    m_retryButton->setVisible(!ready);
}

void TarvoServer_Update::slideIn()
{
    // For a 1920×1080 screen with 1040 pixels available from the top, y = 1040 − 130 − 10 = 900.
    // The panel then slides from x = 1920 to 1920 − 280 − 10 = 1630.
    resize(kWidth, kHeight);
    QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect whole = screen->geometry();
    const QRect available = screen->availableGeometry();
    const int y = available.top() + available.height() - kHeight - 10;
    // Stopped first so a repeated call restarts from off-screen rather than from wherever the last
    // run stopped.
    m_slide->stop();
    m_slide->setDuration(kSlideMs);
    m_slide->setStartValue(QPoint(whole.left() + whole.width(), y));
    m_slide->setEndValue(QPoint(whole.left() + whole.width() - kWidth - 10, y));
    m_slide->start();
    show();
}

void TarvoServer_Update::showWhereItStands()
{
    show();
}

void TarvoServer_Update::hidePanel()
{
    hide();
}

void TarvoServer_Update::showBalloon(const QString &text)
{
    // The balloon stays for 3000 ms.
    m_tray->showMessage(kBalloonTitle, text, QSystemTrayIcon::Information, 3000);
}

void TarvoServer_Update::setTrayToolTip(const QString &text)
{
    m_tray->setToolTip(text);
}

void TarvoServer_Update::tryAgain() {}

void TarvoServer_Update::webViewLoadend(bool) {}

// Always reports true; the actual quitting is left to whoever handles quitRequested.
bool TarvoServer_Update::closeApplication(bool)
{
    emit quitRequested(0);
    return true;
}

// Forwarding slots like this one do nothing until attach has set a controller.
void TarvoServer_Update::downLoadEnd(QNetworkReply *reply)
{
    if (m_controller)
        m_controller->downLoadEnd(reply);
}

void TarvoServer_Update::downloadProgressSlot(qint64 received, qint64 total)
{
    if (m_controller)
        m_controller->downloadProgressSlot(received, total);
}

void TarvoServer_Update::closeSelf()
{
    emit quitRequested(0);
}

void TarvoServer_Update::replaceFile()
{
    if (m_controller)
        m_controller->replaceFile();
}

void TarvoServer_Update::restart()
{
    if (m_controller)
        m_controller->restart();
}

void TarvoServer_Update::animateTimeout()
{
    if (m_controller)
        m_controller->animateTimeout();
}

void TarvoServer_Update::mousePressEvent(QMouseEvent *event)
{
    // Any button moves the panel, as on every window of ours; presses on buttons never get here.
    if (platform::startWindowMove(this)) {
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

} // namespace tarvo::updater
