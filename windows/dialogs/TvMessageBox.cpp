/*
 * Provides the single message box for the whole program. instance() creates it on first use and
 * registers its deletion for application shutdown. Every show method goes through present(), which
 * changes the icon only when the look changes, replaces the text and fades in only when the box is
 * hidden. Each show method also sets the waiting code and the countdown. OK, the title-bar button,
 * a timeout and Escape all stop the timer, hide the box and report a non-zero code through the
 * matching signal. The code is not reset after it is reported; it stays until the next show
 * replaces it.
 */
#include "windows/dialogs/TvMessageBox.h"

#include "ui/Palette.h"
#include "windows/dialogs/MessageCallbackType.h"
#include "windows/widgets/ElidedLabel.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvo::windows {

namespace {

// Stays null until instance() first runs, and deleteBox sets it back to null.
TvMessageBox *s_box = nullptr;

// The box lives as long as the application; it goes before the application's own clean-up.
void deleteBox()
{
    // qAddPostRoutine runs this while the QCoreApplication is being destroyed.
    delete s_box;
    s_box = nullptr;
}

const char *const kWarningIcon = ":/Icon/Resources/icon/warning.png";
const char *const kSuccessIcon = ":/Icon/Resources/icon/success.png";
constexpr int kWarningSize = 24; // small enough that the longer questions fit on their one line

QString bodyStyleSheet()
{
    using namespace ui::palette;
    return QStringLiteral(R"(
QLabel#messageLabel { color: %1; font-family: "%2"; font-size: %3px; }
QPushButton#okButton { color: #ffffff; background: %4; border: 1px solid %4; border-radius: %5px;
                       font-family: "%2"; font-size: %6px; min-width: 88px; min-height: 30px; }
QPushButton#okButton:hover { background: %7; border-color: %7; }
QPushButton#okButton:pressed { background: %8; border-color: %8; }
)")
        .arg(QLatin1String(kText), QString::fromUtf8(kFontFamily))
        .arg(kFontText)
        .arg(QLatin1String(kBrand))
        .arg(kRadius)
        .arg(kFontList)
        .arg(QLatin1String(kBrandHover), QLatin1String(kBrandPressed));
}

} // namespace

TvMessageBox *TvMessageBox::instance()
{
    if (!s_box) {
        s_box = new TvMessageBox;
        // This is registered only on the call that creates the box, so deletion is scheduled once.
        qAddPostRoutine(deleteBox);
    }
    return s_box;
}

TvMessageBox::TvMessageBox(QWidget *parent)
    : ui::TarvoDesk_baseUi(parent)
    , m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("TvMessageBox"));
    setWindowTitle(QStringLiteral("MessageBox"));
    setFixedSize(kWidth, kHeight);

    m_chrome = ui::WindowChrome::build(this, ui::ChromeOptions(QStringLiteral("提示"), QStringLiteral("关闭")));
    QWidget *body = m_chrome.body;
    body->setStyleSheet(bodyStyleSheet());
    m_chrome.bodyLayout->setContentsMargins(16, 16, 16, 12);

    auto *line = new QHBoxLayout;
    line->setSpacing(8);
    m_lookIcon = new QLabel(body);
    m_lookIcon->setObjectName(QStringLiteral("warningIcon"));
    // A fixed 24×24 label with scaled contents makes any icon image fill the same square.
    m_lookIcon->setFixedSize(kWarningSize, kWarningSize);
    m_lookIcon->setPixmap(QPixmap(QLatin1String(kWarningIcon)));
    m_lookIcon->setScaledContents(true);
    line->addWidget(m_lookIcon);
    m_messageLabel = new ElidedLabel(body);
    m_messageLabel->setObjectName(QStringLiteral("messageLabel"));
    line->addWidget(m_messageLabel, 1);
    m_chrome.bodyLayout->addLayout(line);
    // The stretch pushes the button row to the bottom of the fixed-height body.
    m_chrome.bodyLayout->addStretch(1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_okButton = new QPushButton(QStringLiteral("确定"), body);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_okButton->setCursor(Qt::PointingHandCursor);
    // As the default button, OK is pressed by Enter.
    m_okButton->setDefault(true);
    buttons->addWidget(m_okButton);
    m_chrome.bodyLayout->addLayout(buttons);

    m_timer->setSingleShot(true);
    connect(m_okButton, &QPushButton::clicked, this, &TvMessageBox::okClick);
    connect(m_chrome.closeButton, &QPushButton::clicked, this, &TvMessageBox::closeClick);
    // A timeout closes the box the same way as the title-bar button. Timed notices set the code to
    // None, so nothing is reported.
    connect(m_timer, &QTimer::timeout, this, &TvMessageBox::closeClick);

    setWindowFlags(ui::kSecondaryWindowFlags);
}

QString TvMessageBox::message() const
{
    return m_messageLabel->fullText();
}

bool TvMessageBox::isCountingDown() const
{
    return m_timer->isActive();
}

void TvMessageBox::present(const QString &text, Look look)
{
    // Both looks share one label, so its pixmap is reloaded only when the look changes.
    if (look != m_look) {
        m_look = look;
        m_lookIcon->setPixmap(QPixmap(QLatin1String(look == Look::Success ? kSuccessIcon : kWarningIcon)));
    }
    m_messageLabel->setFullText(text);
    // If the box is already up, only the text changes, without a second fade-in.
    if (!isVisible())
        showFadeIn();
}

void TvMessageBox::showMessage(const QString &text)
{
    // Stopping the timer keeps an earlier timed notice from closing this one.
    m_timer->stop();
    m_callbackType = MessageCallbackType::None;
    present(text);
}

void TvMessageBox::showTimedMessage(const QString &text, int intervalMs, Look look)
{
    // No stop is needed here, because start() restarts an active timer.
    m_callbackType = MessageCallbackType::None;
    present(text, look);
    // A negative interval is clamped to 0; for example, -500 becomes 0, which fires on the next
    // pass of the event loop.
    m_timer->start(std::max(0, intervalMs));
}

void TvMessageBox::showCallbackMessage(const QString &text, int callbackType)
{
    m_timer->stop();
    m_callbackType = callbackType;
    present(text);
}

void TvMessageBox::okClick()
{
    m_timer->stop();
    hide();
    // The box hides before the signal is emitted, so a receiver that shows a new message finds the
    // box hidden and fades it in.
    if (m_callbackType != MessageCallbackType::None)
        emit okButtonClick(m_callbackType);
}

void TvMessageBox::closeClick()
{
    m_timer->stop();
    hide();
    // Every waiting code is reported; the receiver decides which codes act on a close (4 and 5).
    if (m_callbackType != MessageCallbackType::None)
        emit closeButtonClick(m_callbackType);
}

void TvMessageBox::reject()
{
    // Escape and a close request from the window system answer like the title-bar button, so a
    // code that acts on closing is never lost.
    closeClick();
}

} // namespace tarvo::windows
