#pragma once

#include <QString>

namespace tarvo::workstation {

// The main window's side of the translation mode: the switch, the translation box beside the chat
// input, the busy indicator, the language button and window.
class TranslationShell {
public:
    virtual ~TranslationShell() = default;

    // The check state of the mode switch ("启用翻译模式").
    virtual bool modeChecked() const = 0;
    // On: the switch checked, the translation box beside the chat input (left part) with the focus,
    // the translate and language buttons shown. Off: the switch unchecked, all of that hidden and
    // the chat input at its full width.
    virtual void showTranslationLayout(bool on) = 0;
    // The translation box's plain text.
    virtual QString translationText() const = 0;
    // Busy: the indicator runs and the translate button reads "正在翻译"; else "立即翻译".
    virtual void setTranslating(bool busy) = 0;
    virtual void setTargetText(const QString &code) = 0;
    virtual void showLanguageWindow() = 0;
    // The chat input gets the focus and this text alone, as plain text.
    virtual void replaceChatInput(const QString &plainText) = 0;
};

} // namespace tarvo::workstation
