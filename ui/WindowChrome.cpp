/*
 * Builds the frame shared by the windows: a frame widget holding a white card, which holds the
 * title bar and the body, all styled by object name from one style sheet set on the frame.
 * WindowEdge chooses between the shadowed border image and a plain one-pixel border, and that
 * choice sets both the style and how far in the card starts. build returns the created widgets in
 * a WindowChrome, so the window can connect the buttons and fill the body through setBodyWidget.
 * ChromeFrame places the card itself on each resize, because the border width and the card's inset
 * differ.
 */
#include "ui/WindowChrome.h"

#include "platform/Compositing.h"
#include "ui/Palette.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace tarvo::ui {

namespace {

const char *const kBackground = ":/Background/Resources/background/background.png";
const char *const kCloseIcon = ":/Icon/Resources/icon/close-1.png";
const char *const kMinimiseIcon = ":/Icon/Resources/icon/small-1.png";
constexpr int kIconSize = 16;
// Left and right margins of the title bar's row, and the gaps between icon, label and buttons.
constexpr int kTitleLeft = 12;
constexpr int kTitleRight = 4;
constexpr int kTitleSpacing = 8;
constexpr int kButtonSpacing = 2;

// The border image needs its full 16 px slices as border width, while the white card begins
// 8 px in; so the frame places its one child itself instead of through a layout.
class ChromeFrame : public QFrame {
public:
    // inset comes from WindowEdge::cardInset: 8 with the shadow, 1 without.
    ChromeFrame(QWidget *parent, int inset)
        : QFrame(parent)
        , m_inset(inset)
    {}

    void setCard(QWidget *card)
    {
        m_card = card;
        placeCard();
    }

    // The card's hint plus the inset on both sides: a 400 x 300 card with inset 8 gives 416 x 316.
    // With no card, the invalid size is raised to 0 x 0 first, giving 16 x 16.
    QSize sizeHint() const override { return withMargin(m_card ? m_card->sizeHint() : QSize()); }
    QSize minimumSizeHint() const override { return withMargin(m_card ? m_card->minimumSizeHint() : QSize()); }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        // Runs on every resize, so the card always follows the frame's new size.
        QFrame::resizeEvent(event);
        placeCard();
    }

private:
    QSize withMargin(QSize size) const
    {
        const int margin = 2 * m_inset;
        return size.expandedTo(QSize(0, 0)) + QSize(margin, margin);
    }

    void placeCard()
    {
        // A 500 x 400 frame with inset 8 puts the card at (8, 8), 484 x 384.
        if (m_card)
            m_card->setGeometry(rect().adjusted(m_inset, m_inset, -m_inset, -m_inset));
    }

    int m_inset;
    QWidget *m_card = nullptr;
};

QString frameStyle(WindowEdge edge)
{
    using namespace palette;
    if (edge.shadow)
        return QStringLiteral("QFrame#frame { border-image: url(%1) %2 %2 %2 %2 stretch stretch; border-width: %2px; }")
            .arg(QLatin1String(kBackground))
            .arg(WindowChrome::kImageSlice);
    // Without the shadow the frame is plain white with a one-pixel line, which matches the card's
    // inset of 1.
    return QStringLiteral("QFrame#frame { background: %1; border: 1px solid %2; }")
        .arg(QLatin1String(kContent), QLatin1String(kLine));
}

QString chromeStyleSheet(WindowEdge edge)
{
    using namespace palette;
    // Without the shadow the card's rounded corners would only show the frame's square ones.
    const int radius = edge.shadow ? kRadiusCard : 0;
    // The frame's part is joined before the arg calls, so it must hold no %n markers. Each arg
    // fills the lowest marker left, in order %3 to %8. Only the title's top corners are rounded,
    // so its square bottom meets the body.
    return frameStyle(edge) + QStringLiteral(R"(
QFrame#content { background: %3; border: none; border-radius: %4px; }
QFrame#title { background: %5; border: none; border-top-left-radius: %4px; border-top-right-radius: %4px; }
QLabel#titleLabel { color: #ffffff; background: transparent; }
QLabel#titleIcon { background: transparent; }
QWidget#body { background: transparent; }
QPushButton#closeButton, QPushButton#smallButton { background: transparent; border: none; border-radius: %6px; }
QPushButton#closeButton:hover, QPushButton#smallButton:hover { background: %7; }
QPushButton#closeButton:pressed, QPushButton#smallButton:pressed { background: %8; }
)")
                                  .arg(QLatin1String(kContent))
                                  .arg(radius)
                                  .arg(QLatin1String(kBrand))
                                  .arg(kRadius)
                                  .arg(QLatin1String(kTitleButtonHover), QLatin1String(kTitleButtonPressed));
}

QPushButton *titleButton(QWidget *parent, const char *name, const char *icon, const QString &toolTip)
{
    // Title buttons take no focus and are never default buttons, so Enter pressed in a dialog does
    // not trigger close or minimise.
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(QIcon(QLatin1String(icon)));
    button->setIconSize(QSize(kIconSize, kIconSize));
    button->setFixedSize(WindowChrome::kTitleButtonSize, WindowChrome::kTitleButtonSize);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(toolTip);
    return button;
}

} // namespace

WindowEdge WindowEdge::forDesktop()
{
    return forCompositing(platform::compositingActive());
}

int WindowEdge::cardInset() const
{
    return shadow ? WindowChrome::kShadowMargin : 1;
}

WindowChrome WindowChrome::build(QWidget *window, const ChromeOptions &options)
{
    return build(window, options, WindowEdge::forDesktop());
}

WindowChrome WindowChrome::build(QWidget *window, const ChromeOptions &options, WindowEdge edge)
{
    WindowChrome chrome;
    chrome.edge = edge;

    // Zero margins let the frame fill the whole window; any shadow margin lies inside the frame.
    auto *windowLayout = new QVBoxLayout(window);
    windowLayout->setContentsMargins(0, 0, 0, 0);
    windowLayout->setSpacing(0);

    auto *frame = new ChromeFrame(window, edge.cardInset());
    frame->setObjectName(QStringLiteral("frame"));
    frame->setStyleSheet(chromeStyleSheet(edge));
    windowLayout->addWidget(frame);
    chrome.frame = frame;

    chrome.content = new QFrame(frame);
    chrome.content->setObjectName(QStringLiteral("content"));
    // The card is placed by the frame, not by a layout, so it must not be added to one.
    frame->setCard(chrome.content);
    auto *contentLayout = new QVBoxLayout(chrome.content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);

    chrome.title = new QFrame(chrome.content);
    chrome.title->setObjectName(QStringLiteral("title"));
    chrome.title->setFixedHeight(kTitleHeight);
    contentLayout->addWidget(chrome.title);
    auto *titleLayout = new QHBoxLayout(chrome.title);
    titleLayout->setContentsMargins(kTitleLeft, 0, kTitleRight, 0);
    titleLayout->setSpacing(kTitleSpacing);

    chrome.icon = new QLabel(chrome.title);
    chrome.icon->setObjectName(QStringLiteral("titleIcon"));
    chrome.icon->setFixedSize(kIconSize, kIconSize);
    if (!options.icon.isEmpty()) {
        const QPixmap picture(options.icon);
        // The target is 16 x 16 times the picture's own device pixel ratio, e.g. 32 x 32 for ratio
        // 2. KeepAspectRatio leaves a non-square picture smaller on one side.
        chrome.icon->setPixmap(picture.scaled(QSize(kIconSize, kIconSize) * picture.devicePixelRatio(),
                                              Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    // A hidden label takes no room in the layout, so without an icon the title text starts at the
    // left margin.
    chrome.icon->setVisible(!options.icon.isEmpty());
    titleLayout->addWidget(chrome.icon);

    chrome.titleLabel = new QLabel(options.title, chrome.title);
    chrome.titleLabel->setObjectName(QStringLiteral("titleLabel"));
    QFont titleFont;
    titleFont.setFamilies({QString::fromUtf8(palette::kTitleFontFamily), QString::fromUtf8(palette::kFontFamily),
                           QString::fromUtf8(palette::kFallbackFontFamily)});
    titleFont.setPixelSize(palette::kFontTitle);
    chrome.titleLabel->setFont(titleFont);
    // Plain text, so a title holding tags is shown as it is and never drawn as markup.
    chrome.titleLabel->setTextFormat(Qt::PlainText);
    // Stretch 1 gives the label all the free width and pushes the buttons to the right end.
    titleLayout->addWidget(chrome.titleLabel, 1);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(kButtonSpacing);
    // Minimise is added before close, so close always stays rightmost.
    if (options.minimise) {
        chrome.minimiseButton = titleButton(chrome.title, "smallButton", kMinimiseIcon, options.minimiseToolTip);
        buttons->addWidget(chrome.minimiseButton);
    }
    chrome.closeButton = titleButton(chrome.title, "closeButton", kCloseIcon, options.closeToolTip);
    buttons->addWidget(chrome.closeButton);
    titleLayout->addLayout(buttons);

    chrome.body = new QWidget(chrome.content);
    chrome.body->setObjectName(QStringLiteral("body"));
    // Stretch 1 gives the body all the height below the fixed title bar.
    contentLayout->addWidget(chrome.body, 1);
    chrome.bodyLayout = new QVBoxLayout(chrome.body);
    chrome.bodyLayout->setContentsMargins(0, 0, 0, 0);
    chrome.bodyLayout->setSpacing(0);

    return chrome;
}

void WindowChrome::setBodyWidget(QWidget *widget) const
{
    widget->setParent(body);
    // The bottom margin equals the card's corner radius, 6 px, and is set again by every call.
    bodyLayout->setContentsMargins(0, 0, 0, palette::kRadiusCard);
    bodyLayout->addWidget(widget, 1);
}

} // namespace tarvo::ui
