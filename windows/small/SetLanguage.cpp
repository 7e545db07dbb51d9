/*
 * Language picker page window that loads language.html. Each chosen code is re-emitted as
 * selectDefaultLanguage, and the window then hides itself, so a pick also closes the picker.
 */
#include "windows/small/SetLanguage.h"

namespace tarvo::windows {

SetLanguage::SetLanguage(QWidget *parent)
    : web::PageWindow(ui::ChromeOptions(QStringLiteral("选择目标语言"), QStringLiteral("关闭")), parent)
{
    setObjectName(QStringLiteral("SetLanguage"));
    setWindowTitle(QStringLiteral("SetLanguage"));
    setFixedSize(kWidth, kHeight);
    // The languages are the page's own.
    publish(new SetLanguageBridge(this));
    setWindowFlags(ui::kSecondaryWindowFlags);
    loadPage(QStringLiteral("qrc:/Scripts/Resources/scripts/language.html"));
}

void SetLanguage::selectLanguage(const QString &lang)
{
    emit selectDefaultLanguage(lang);
    hide();
}

} // namespace tarvo::windows
