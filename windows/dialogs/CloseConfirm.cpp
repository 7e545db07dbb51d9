/*
 * A single close-confirmation dialog, made on the first instance call and deleted by a post
 * routine at application end. Picking an option only selects it and enables the OK button; okClick
 * then answers through answer, which hides the dialog, clears the choice, records m_lastAnswer and
 * emits okButtonClick. The close button and Escape hide and clear without emitting. setNeedSign
 * and setPlayersInSession pick which lines show.
 */
#include "windows/dialogs/CloseConfirm.h"

#include "ui/Palette.h"
#include "windows/dialogs/MessageCallbackType.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tarvo::windows {

namespace {

// Owns the dialog, which has no parent to delete it.
CloseConfirm *s_dialog = nullptr;

const char *const kWarningIcon = ":/Icon/Resources/icon/warning.png";
constexpr int kWarningSize = 16;

void deleteDialog()
{
    delete s_dialog;
    s_dialog = nullptr;
}

QString bodyStyleSheet()
{
    using namespace ui::palette;
    // Each arg call fills the lowest markers left, in this order: %1 and %2, then %3, %4 and %5,
    // then %6 and %7, then %8, then %9 and %10. The calls must keep this order.
    return QStringLiteral(R"(
QLabel#tipsLabel, QLabel#signTipsLabel { color: %1; font-family: "%2"; font-size: %3px; }
QRadioButton { color: %1; font-family: "%2"; font-size: %5px; spacing: 8px; padding: 4px 0; }
QRadioButton:hover { color: %6; }
QRadioButton::indicator { width: 14px; height: 14px; border-radius: 8px; border: 1px solid %4; background: #ffffff; }
QRadioButton::indicator:hover { border-color: %6; }
QRadioButton::indicator:checked { border: 5px solid %6; width: 6px; height: 6px; }
QLabel#sessionsLabel { color: %7; font-family: "%2"; font-size: %5px; }
QPushButton#okButton { color: #ffffff; background: %6; border: 1px solid %6; border-radius: %8px;
                       font-family: "%2"; font-size: %5px; min-width: 88px; min-height: 30px; }
QPushButton#okButton:hover { background: %9; border-color: %9; }
QPushButton#okButton:disabled { background: %10; border-color: %10; }
)")
        .arg(QLatin1String(kText), QString::fromUtf8(kFontFamily))
        .arg(kFontText)
        .arg(QLatin1String(kTextHint))
        .arg(kFontList)
        .arg(QLatin1String(kBrand), QLatin1String(kError))
        .arg(kRadius)
        .arg(QLatin1String(kBrandHover), QLatin1String(kBrandDisabled));
}

} // namespace

CloseConfirm *CloseConfirm::instance()
{
    if (!s_dialog) {
        s_dialog = new CloseConfirm;
        // Registered only by the creating call, so the widget is deleted while the application
        // still exists.
        qAddPostRoutine(deleteDialog);
    }
    return s_dialog;
}

CloseConfirm::CloseConfirm(QWidget *parent)
    : ui::TarvoDesk_baseUi(parent)
{
    setObjectName(QStringLiteral("CloseConfirm"));
    setWindowTitle(QStringLiteral("CloseConfirm"));
    setFixedSize(kWidth, kHeight);

    m_chrome = ui::WindowChrome::build(this, ui::ChromeOptions(QStringLiteral("关闭确认"), QStringLiteral("关闭")));
    QWidget *body = m_chrome.body;
    body->setStyleSheet(bodyStyleSheet());
    QVBoxLayout *layout = m_chrome.bodyLayout;
    layout->setContentsMargins(24, 20, 24, 16);

    // Both prompts stand in the same place; exactly one is shown.
    m_prompt = new QLabel(QStringLiteral("您点击了关闭按钮，您是想："), body);
    m_prompt->setObjectName(QStringLiteral("tipsLabel"));
    m_signLine = new QWidget(body);
    auto *signLayout = new QHBoxLayout(m_signLine);
    signLayout->setContentsMargins(0, 0, 0, 0);
    signLayout->setSpacing(6);
    auto *warning = new QLabel(m_signLine);
    warning->setObjectName(QStringLiteral("signWarningIcon"));
    warning->setFixedSize(kWarningSize, kWarningSize);
    warning->setScaledContents(true);
    warning->setPixmap(QPixmap(QLatin1String(kWarningIcon)));
    signLayout->addWidget(warning);
    m_signPrompt = new QLabel(QStringLiteral("请确定是否已完成签出，继续："), m_signLine);
    m_signPrompt->setObjectName(QStringLiteral("signTipsLabel"));
    signLayout->addWidget(m_signPrompt, 1);
    // Hidden until setNeedSign asks for the reminder.
    m_signLine->hide();
    layout->addWidget(m_prompt);
    layout->addWidget(m_signLine);
    layout->addSpacing(12);

    m_quit = new QRadioButton(QStringLiteral("关闭Tarvo云客服"), body);
    m_quit->setObjectName(QStringLiteral("quitRadio"));
    m_small = new QRadioButton(QStringLiteral("最小化到托盘，不关闭程序"), body);
    m_small->setObjectName(QStringLiteral("smallRadio"));
    for (QRadioButton *option : {m_quit, m_small}) {
        option->setCursor(Qt::PointingHandCursor);
        option->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(option);
    }
    m_sessionsLine = new QLabel(body);
    m_sessionsLine->setObjectName(QStringLiteral("sessionsLabel"));
    m_sessionsLine->setWordWrap(true);
    // Shown only when setPlayersInSession reports at least one player.
    m_sessionsLine->hide();
    layout->addWidget(m_sessionsLine);
    layout->addStretch(1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_okButton = new QPushButton(QStringLiteral("确定"), body);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_okButton->setCursor(Qt::PointingHandCursor);
    // Disabled until an option is chosen, so OK cannot answer with nothing.
    m_okButton->setEnabled(false);
    buttons->addWidget(m_okButton);
    layout->addLayout(buttons);

    connect(m_chrome.closeButton, &QPushButton::clicked, this, &CloseConfirm::closeClick);
    for (QRadioButton *option : {m_quit, m_small})
        connect(option, &QRadioButton::toggled, m_okButton,
                [this] { m_okButton->setEnabled(m_quit->isChecked() || m_small->isChecked()); });
    connect(m_okButton, &QPushButton::clicked, this, &CloseConfirm::okClick);

    setWindowFlags(ui::kSecondaryWindowFlags);
}

void CloseConfirm::setNeedSign(const QString &needSign)
{
    // Only the exact text "1" shows the reminder; any other text shows the plain prompt.
    const bool remind = needSign == QLatin1String("1");
    m_prompt->setVisible(!remind);
    m_signLine->setVisible(remind);
}

void CloseConfirm::setPlayersInSession(int count)
{
    m_sessionsLine->setText(QStringLiteral("当前还有%1位玩家正在会话中").arg(count));
    // A count of zero or less hides the line; a count of 3 shows it with 3 in the text.
    m_sessionsLine->setVisible(count > 0);
}

void CloseConfirm::okClick()
{
    // Auto-exclusivity leaves at most one option checked; with neither checked nothing is
    // answered.
    if (m_quit->isChecked())
        quitClick();
    else if (m_small->isChecked())
        smallClick();
}

void CloseConfirm::closeClick()
{
    hide();
    // A dismissed dialog opens next time with no choice and OK disabled.
    clearChoice();
}

void CloseConfirm::smallClick()
{
    answer(MessageCallbackType::MinimizeToTray);
}

void CloseConfirm::quitClick()
{
    answer(MessageCallbackType::QuitApplication);
}

void CloseConfirm::answer(int callbackType)
{
    hide();
    clearChoice();
    // Clearing before emitting means a slot that shows the dialog again finds no choice.
    m_lastAnswer = callbackType;
    emit okButtonClick(callbackType);
}

// The next showing starts without a choice: a checked option would only suggest an answer that
// was not given this time.
void CloseConfirm::clearChoice()
{
    for (QRadioButton *option : {m_quit, m_small}) {
        // A checked auto-exclusive button cannot be unchecked by setChecked(false), so exclusivity
        // is lifted around it.
        option->setAutoExclusive(false);
        option->setChecked(false);
        option->setAutoExclusive(true);
    }
}

void CloseConfirm::reject()
{
    // Escape takes the close button's path: the dialog is hidden, the choice is cleared and no
    // answer is given.
    closeClick();
}

} // namespace tarvo::windows
