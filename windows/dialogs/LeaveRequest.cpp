/*
 * Shows the away window, where the agent writes a reason for going away. The body holds a text
 * editor and one submit button, styled through the object names "reasonEdit" and "submitButton".
 * Every edit calls inputEnd, which turns the button on whenever any text is present. Submitting
 * emits submit_toChangeAfk with the text and then hides the window. Closing with the title-bar
 * button or Escape hides the window and emits nothing. The editor is never cleared, so the next
 * opening shows the last text.
 */
#include "windows/dialogs/LeaveRequest.h"

#include "ui/Palette.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo::windows {

namespace {

// QString::arg fills the lowest unused %n each time, so the calls give kText→%1, kFontFamily→%2,
// kFontText→%3, kBrand→%4, kRadius→%5, kFontList→%6, kBrandHover→%7, kBrandPressed→%8,
// kContent→%9, kLine→%10 and kBrandDisabled→%11.
QString bodyStyleSheet()
{
    using namespace ui::palette;
    return QStringLiteral(R"(
QPlainTextEdit#reasonEdit { color: %1; background: %9; border: 1px solid %10; border-radius: %5px;
                            font-family: "%2"; font-size: %3px; padding: 4px; }
QPlainTextEdit#reasonEdit:focus { border-color: %4; }
QPushButton#submitButton { color: #ffffff; background: %4; border: 1px solid %4; border-radius: %5px;
                           font-family: "%2"; font-size: %6px; min-width: 88px; min-height: 30px; }
QPushButton#submitButton:hover { background: %7; border-color: %7; }
QPushButton#submitButton:pressed { background: %8; border-color: %8; }
QPushButton#submitButton:disabled { background: %11; border-color: %11; }
)")
        .arg(QLatin1String(kText), QString::fromUtf8(kFontFamily))
        .arg(kFontText)
        .arg(QLatin1String(kBrand))
        .arg(kRadius)
        .arg(kFontList)
        .arg(QLatin1String(kBrandHover), QLatin1String(kBrandPressed), QLatin1String(kContent), QLatin1String(kLine),
             QLatin1String(kBrandDisabled));
}

} // namespace

LeaveRequest::LeaveRequest(QWidget *parent)
    : ui::TarvoDesk_baseUi(parent)
{
    setObjectName(QStringLiteral("LeaveRequest"));
    setWindowTitle(QStringLiteral("LeaveRequest"));
    setFixedSize(kWidth, kHeight);

    // The chrome supplies the body widget, its layout and the title-bar close button that is
    // connected further down.
    m_chrome = ui::WindowChrome::build(this, ui::ChromeOptions(QStringLiteral("输入离席原因"), QStringLiteral("关闭")));
    QWidget *body = m_chrome.body;
    body->setStyleSheet(bodyStyleSheet());
    m_chrome.bodyLayout->setContentsMargins(16, 16, 16, 12);
    m_chrome.bodyLayout->setSpacing(12);

    // The stretch factor of 1 lets the editor take all the height the button row leaves free.
    m_editor = new QPlainTextEdit(body);
    m_editor->setObjectName(QStringLiteral("reasonEdit"));
    QFont font(QString::fromUtf8(ui::palette::kFontFamily));
    font.setPixelSize(ui::palette::kFontText);
    m_editor->setFont(font);
    // textChanged fires only on later edits, so the button stays off even though this text is
    // present. The first edit that leaves any text turns it on.
    m_editor->setPlainText(QStringLiteral("Leave.."));
    m_chrome.bodyLayout->addWidget(m_editor, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_submit = new QPushButton(QStringLiteral("确定离席"), body);
    m_submit->setObjectName(QStringLiteral("submitButton"));
    m_submit->setCursor(Qt::PointingHandCursor);
    // Until the agent has written their own reason.
    m_submit->setEnabled(false);
    buttons->addWidget(m_submit);
    m_chrome.bodyLayout->addLayout(buttons);

    connect(m_chrome.closeButton, &QPushButton::clicked, this, &LeaveRequest::closeClick);
    connect(m_editor, &QPlainTextEdit::textChanged, this, &LeaveRequest::inputEnd);
    connect(m_submit, &QPushButton::clicked, this, &LeaveRequest::submitClick);

    setWindowFlags(ui::kSecondaryWindowFlags);
}

void LeaveRequest::openModal()
{
    // Modality is set again on every opening, just before the fade-in.
    setModal(true);
    showFadeIn();
}

void LeaveRequest::closeClick()
{
    hide();
}

void LeaveRequest::inputEnd()
{
    // Any non-empty text counts, including spaces only. Deleting everything turns the button off
    // again.
    m_submit->setEnabled(!m_editor->toPlainText().isEmpty());
}

void LeaveRequest::submitClick()
{
    // The signal goes out before the window hides. The text stays in the editor for the next
    // opening.
    emit submit_toChangeAfk(m_editor->toPlainText());
    hide();
}

void LeaveRequest::reject()
{
    // Escape and a window-system close end here, so they hide the window the same way as the
    // title-bar button and emit nothing.
    closeClick();
}

} // namespace tarvo::windows
