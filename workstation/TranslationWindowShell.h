/*
 * Declares the translation shell over the main window's form widgets and the language picker. It
 * holds the form and the small windows by reference, so both must outlive it.
 */
#pragma once

#include "workstation/core/TranslationShell.h"

namespace tarvo::windows {
class SmallWindows;
}

namespace tarvo::workstation {

struct WorkstationForm;

// The translation mode's widgets of the main window, and the language window.
class TranslationWindowShell : public TranslationShell {
public:
    TranslationWindowShell(const WorkstationForm &form, windows::SmallWindows &smallWindows);

    bool modeChecked() const override;
    void showTranslationLayout(bool on) override;
    QString translationText() const override;
    void setTranslating(bool busy) override;
    void setTargetText(const QString &code) override;
    void showLanguageWindow() override;
    void replaceChatInput(const QString &plainText) override;

private:
    const WorkstationForm &m_form;
    windows::SmallWindows &m_smallWindows;
};

} // namespace tarvo::workstation
