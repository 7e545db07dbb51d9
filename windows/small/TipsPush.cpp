/*
 * Shows a single toast window that slides in to a place computed from the available screen area.
 * It slides out after a timeout or on its close button. A click elsewhere on it emits the stored
 * uid, hides it at once and brings the main window back through the ReturningWindow adapter. One
 * property animation on pos drives both directions, and m_leaving tells its finished handler
 * whether to hide. The screen area and the main-window adapter are replaceable.
 */
#include "windows/small/TipsPush.h"

#include "ui/Palette.h"
#include "ui/PlainToolTip.h"
#include "ui/WindowChrome.h"
#include "windows/small/ReturningWindow.h"
#include "windows/small/ToastPlacement.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace tarvo::windows {

namespace {

// The instance behind instance(); deleteToast resets it to null after deleting it.
TipsPush *s_toast = nullptr;

void deleteToast()
{
    delete s_toast;
    s_toast = nullptr;
}

const char *const kBackground = ":/Icon/Resources/icon/box_bg.png";
const char *const kIcon = ":/Icon/Resources/icon/tipsIcon.png";
const char *const kClose = ":/Icon/Resources/icon/close_x.png";

constexpr int kIconSize = 40;
constexpr int kIconLeft = 16;
constexpr int kTextLeft = kIconLeft + kIconSize + 12;
constexpr int kCloseSize = 20;
constexpr int kCloseInset = 6;

QString toastStyleSheet()
{
    using namespace ui::palette;
    return QStringLiteral(R"(
QPushButton { border: none; background: transparent; padding: 0; }
QPushButton#frame { border-image: url(%1); }
QPushButton#showTips { color: #ffffff; text-align: left; font-family: "%2"; font-size: %3px; }
QPushButton#closeButton:hover { background: %4; border-radius: %5px; }
QPushButton#closeButton:pressed { background: %6; border-radius: %5px; }
)")
        .arg(QLatin1String(kBackground), QString::fromUtf8(kFontFamily))
        .arg(kFontText)
        .arg(QLatin1String(kTitleButtonHover))
        .arg(kRadius)
        .arg(QLatin1String(kTitleButtonPressed));
}

QPushButton *flatButton(const char *name, QWidget *parent, const QRect &geometry)
{
    auto *button = new QPushButton(parent);
    button->setFlat(true);
    button->setObjectName(QLatin1String(name));
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setGeometry(geometry);
    return button;
}

QRect primaryAvailableArea()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a primary screen the area is an empty rect, which is passed on to the toast path as
    // is.
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

TipsPush *TipsPush::instance()
{
    if (!s_toast) {
        s_toast = new TipsPush;
        // Registered only with the first instance, so the toast is deleted once while the
        // application object is torn down.
        qAddPostRoutine(deleteToast);
    }
    return s_toast;
}

TipsPush::TipsPush(QWidget *parent)
    : ui::TarvoDesk_baseUi(parent)
    , m_area(primaryAvailableArea)
    , m_timer(new QTimer(this))
    , m_slide(new QPropertyAnimation(this, "pos", this))
{
    setObjectName(QStringLiteral("TipsPush"));
    setWindowTitle(QStringLiteral("TipsPush"));
    setFixedSize(kWidth, kHeight);
    setStyleSheet(toastStyleSheet());

    m_frame = flatButton("frame", this, rect());
    m_icon = flatButton("avatrButton", this, QRect(kIconLeft, (kHeight - kIconSize) / 2, kIconSize, kIconSize));
    m_icon->setIcon(QIcon(QLatin1String(kIcon)));
    m_icon->setIconSize(QSize(kIconSize, kIconSize));
    m_tips =
        flatButton("showTips", this, QRect(kTextLeft, 0, kWidth - kTextLeft - kCloseSize - 2 * kCloseInset, kHeight));
    m_close =
        flatButton("closeButton", this, QRect(kWidth - kCloseSize - kCloseInset, kCloseInset, kCloseSize, kCloseSize));
    m_close->setIcon(QIcon(QLatin1String(kClose)));
    m_close->setIconSize(QSize(12, 12));
    m_close->setToolTip(QStringLiteral("关闭"));

    m_slide->setDuration(kSlideMs);
    // The same animation runs for entering and leaving; only a leaving slide hides the window when
    // it finishes.
    connect(m_slide, &QPropertyAnimation::finished, this, [this] {
        if (m_leaving)
            animationEnd();
    });
    // The timeout takes the close button's path: a slide out, not an instant hide.
    connect(m_timer, &QTimer::timeout, this, &TipsPush::closeButtonClick);
    connect(m_close, &QPushButton::clicked, this, &TipsPush::closeButtonClick);
    for (QPushButton *button : {m_frame, m_icon, m_tips})
        connect(button, &QPushButton::clicked, this, &TipsPush::clickFrame);

    m_tips->setText(QStringLiteral("已为您接入一位玩家"));
    // A toast must never take the keyboard from what the agent is typing elsewhere.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowFlags(ui::kSecondaryWindowFlags | Qt::WindowDoesNotAcceptFocus);
}

TipsPush::~TipsPush() = default;

void TipsPush::setMainWindow(ui::TarvoDesk_baseUi *window)
{
    m_mainWindow = std::make_unique<BaseWindowReturning>(window);
}

void TipsPush::setMainWindow(std::unique_ptr<ReturningWindow> window)
{
    m_mainWindow = std::move(window);
}

void TipsPush::setAvailableArea(std::function<QRect()> area)
{
    // An empty function falls back to the primary screen, so m_area is always callable.
    m_area = area ? std::move(area) : std::function<QRect()>(primaryAvailableArea);
}

QString TipsPush::tipText() const
{
    return m_text;
}

bool TipsPush::isCountingDown() const
{
    return m_timer->isActive();
}

QPushButton *TipsPush::button(const char *name) const
{
    return findChild<QPushButton *>(QLatin1String(name));
}

void TipsPush::slideIn(const QString &uid, const QString &text, int timeMs)
{
    m_uid = uid;
    m_text = text;
    const ToastPath path = ToastPath::slideIn(m_area(), size());
    move(path.from);
    show();
    // A button reads a single "&" as a shortcut mark and hides it; role names may hold one.
    QString shown = m_tips->fontMetrics().elidedText(text, Qt::ElideRight, m_tips->width());
    shown.replace(QLatin1Char('&'), QLatin1String("&&"));
    m_tips->setText(shown);
    m_tips->setToolTip(ui::plainToolTip(text));
    // Negative times are clamped to 0, and each slideIn restarts the countdown with the new
    // interval.
    m_timer->setInterval(std::max(0, timeMs));
    m_timer->start();
    slideTo(path.from, path.to, false);
}

void TipsPush::closeButtonClick()
{
    m_timer->stop();
    // The leave path starts from the current position, so a close during the slide-in leaves from
    // where the toast stands.
    const ToastPath path = ToastPath::leave(pos(), size());
    slideTo(path.from, path.to, true);
}

void TipsPush::animationEnd()
{
    m_leaving = false;
    hide();
}

void TipsPush::dismiss()
{
    m_timer->stop();
    m_slide->stop();
    m_leaving = false;
    hide();
}

void TipsPush::clickFrame()
{
    emit tipsSelectPlayer(m_uid);
    // The uid is emitted while the toast is still shown; the toast is then hidden before the main
    // window comes back.
    dismiss();
    if (!m_mainWindow)
        return;
    // A hidden main window fades in, and a shown but minimised one is restored. A shown, normal
    // one is left as it is.
    if (!m_mainWindow->isShown())
        m_mainWindow->showFadeIn();
    else if (m_mainWindow->isMinimised())
        m_mainWindow->restore();
}

void TipsPush::slideTo(const QPoint &from, const QPoint &to, bool leaving)
{
    // Stopping first lets a new slide interrupt one in progress. m_leaving is set before the
    // start, so this slide's finished handler sees its own direction.
    m_slide->stop();
    m_leaving = leaving;
    m_slide->setStartValue(from);
    m_slide->setEndValue(to);
    m_slide->start();
}

} // namespace tarvo::windows
