/*
 * Drives the main window's translation widgets for the controller. It reads the text to translate,
 * shows whether a translation is running and which language is the target, and writes the result
 * into the chat input box. The form and the small windows are held by reference, so both must
 * outlive this shell.
 */
#include "workstation/TranslationWindowShell.h"

#include "windows/small/SmallWindows.h"
#include "workstation/WorkstationForm.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

namespace tarvo::workstation {

TranslationWindowShell::TranslationWindowShell(const WorkstationForm &form, windows::SmallWindows &smallWindows)
    : m_form(form)
    , m_smallWindows(smallWindows)
{}

bool TranslationWindowShell::modeChecked() const
{
    return m_form.openFanyi->isChecked();
}

// setChecked keeps the switch in step when the layout is changed by code rather than by a click.
// Focus goes to the translation input when the mode is on and back to the chat box when it is off.
// Turning the mode off also hides the loading indicator, so it cannot stay on screen.
void TranslationWindowShell::showTranslationLayout(bool on)
{
    m_form.openFanyi->setChecked(on);
    m_form.fanyiChatInput->setVisible(on);
    m_form.fanyiButton->setVisible(on);
    m_form.setLangButton->setVisible(on);
    if (!on)
        m_form.fanyiLoading->hide();
    if (on)
        m_form.fanyiChatInput->setFocus(Qt::OtherFocusReason);
    else
        m_form.chatInputBox->setFocus(Qt::OtherFocusReason);
}

QString TranslationWindowShell::translationText() const
{
    return m_form.fanyiChatInput->toPlainText();
}

// The busy flag drives both the loading indicator and the button's label, so the two always change
// together.
void TranslationWindowShell::setTranslating(bool busy)
{
    m_form.fanyiLoading->setVisible(busy);
    m_form.fanyiButton->setText(busy ? QStringLiteral("正在翻译") : QStringLiteral("立即翻译"));
}

void TranslationWindowShell::setTargetText(const QString &code)
{
    m_form.setLangButton->setText(code);
}

void TranslationWindowShell::showLanguageWindow()
{
    m_smallWindows.showLanguagePicker();
}

// The chat box is cleared and refilled with plain text. The cursor is then moved to the end, so
// the agent's typing continues after the translated text.
void TranslationWindowShell::replaceChatInput(const QString &plainText)
{
    m_form.chatInputBox->setFocus(Qt::OtherFocusReason);
    m_form.chatInputBox->clear();
    // Outside text: never read as markup.
    m_form.chatInputBox->setPlainText(plainText);
    m_form.chatInputBox->moveCursor(QTextCursor::End);
}

} // namespace tarvo::workstation
