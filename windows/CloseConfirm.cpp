/*
 * A single close-confirmation dialog, made on the first instance call and deleted by a post
 * routine when the application's core object is destroyed. setNeedSign picks which of the two
 * prompts shows. Clicking either option answers at once: answer hides the dialog, unchecks both
 * options, records m_lastAnswer and emits okButtonClick with the MessageCallbackType value. The
 * close button and Escape only hide it and emit nothing.
 */
#include "windows/CloseConfirm.h"

#include "ui/Palette.h"
#include "windows/MessageCallbackType.h"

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
    // Each arg call fills the lowest markers left, so the calls must follow the marker numbers:
    // the first pair fills %1 and %2, then %3, %4, %5 and %6 in turn.
    return QStringLiteral(R"(
QLabel#tipsLabel, QLabel#signTipsLabel { color: %1; font-family: "%2"; font-size: %3px; }
QRadioButton { color: %1; font-family: "%2"; font-size: %5px; spacing: 8px; padding: 4px 0; }
QRadioButton:hover { color: %6; }
QRadioButton::indicator { width: 14px; height: 14px; border-radius: 8px; border: 1px solid %4; background: #ffffff; }
QRadioButton::indicator:hover { border-color: %6; }
QRadioButton::indicator:checked { border: 5px solid %6; width: 6px; height: 6px; }
)")
        .arg(QLatin1String(kText), QString::fromUtf8(kFontFamily))
        .arg(kFontText)
        .arg(QLatin1String(kTextHint))
        .arg(kFontList)
        .arg(QLatin1String(kBrand));
}

} // namespace

CloseConfirm *CloseConfirm::instance()
{
    if (!s_dialog) {
        s_dialog = new CloseConfirm;
        // Registered once, by the call that creates the dialog, so the widget is deleted while the
        // application still exists.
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
    // Hidden until setNeedSign asks for the reminder, so the plain prompt shows by default.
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
    layout->addStretch(1);

    connect(m_chrome.closeButton, &QPushButton::clicked, this, &CloseConfirm::closeClick);
    // clicked, not toggled: only a user's click answers, and the unchecking in answer cannot set
    // off another answer.
    connect(m_small, &QRadioButton::clicked, this, &CloseConfirm::smallClick);
    connect(m_quit, &QRadioButton::clicked, this, &CloseConfirm::quitClick);

    setWindowFlags(ui::kSecondaryWindowFlags);
}

void CloseConfirm::setNeedSign(const QString &needSign)
{
    // Only the exact text "1" shows the reminder; any other text, empty included, shows the plain
    // prompt.
    const bool remind = needSign == QLatin1String("1");
    m_prompt->setVisible(!remind);
    m_signLine->setVisible(remind);
}

void CloseConfirm::closeClick()
{
    hide();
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
    // The next showing starts without a choice: a click always acts, a checked option would
    // only suggest an answer that was not given this time.
    for (QRadioButton *option : {m_quit, m_small}) {
        // A checked auto-exclusive button cannot be unchecked by setChecked(false), so exclusivity
        // is lifted around it.
        option->setAutoExclusive(false);
        option->setChecked(false);
        option->setAutoExclusive(true);
    }
    m_lastAnswer = callbackType;
    emit okButtonClick(callbackType);
}

void CloseConfirm::reject()
{
    // Escape goes through closeClick, so it hides without an answer.
    closeClick();
}

} // namespace tarvo::windows
