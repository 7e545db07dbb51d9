/*
 * Drives translation in the chat. It hands credentials and settings to the chat page and stores
 * the mode switch in the system configuration JSON. It also tracks the target language. beginFanyi
 * sends the input text with the current uid to the chat page; returnFanyiData places the result in
 * the chat input, or in that session's pending input if the agent has moved on. m_busy is set when
 * a request goes out and cleared when its answer arrives.
 */
#include "workstation/core/TranslationController.h"

#include "common/Json.h"
#include "web/base/PageCall.h"
#include "web/base/PageSink.h"
#include "workstation/core/Logging.h"
#include "workstation/core/TranslationShell.h"

#include <QTextDocument>

namespace tarvo::workstation {

TranslationController::TranslationController(WorkstationPages pages, TranslationShell &shell, Environment environment,
                                             QObject *parent)
    : QObject(parent)
    , m_pages(pages)
    , m_shell(shell)
    , m_environment(std::move(environment))
{
    // The window shows the starting target language before any selection.
    m_shell.setTargetText(m_target);
}

QString TranslationController::conf(const char *key) const
{
    // Without a configuration reader every key reads empty, so the defaults below apply.
    return m_environment.systemConf ? m_environment.systemConf(QString::fromLatin1(key)) : QString();
}

void TranslationController::pushTranslationSettings()
{
    QString appId = conf("baiduFanyiAppId");
    QString secret = conf("baiduFanyiAppSecret");
    // The app id and the secret each fall back to its own default independently.
    if (appId.isEmpty())
        appId = m_environment.defaultAppId;
    if (secret.isEmpty())
        secret = m_environment.defaultSecret;
    // Only this callback receives the secret.
    if (m_environment.useCredentials)
        m_environment.useCredentials(appId, secret);
    // The page shows outside text: the secret stays here, the page's argument is empty.
    if (m_pages.chat)
        m_pages.chat->callPage(web::PageCall(QStringLiteral("setFanyiData"))
                                   .literal(appId)
                                   .literal(QString())
                                   .literal(conf("autoChangeLang")));
}

void TranslationController::setFanyiMode()
{
    const bool on = m_shell.modeChecked();
    // The layout follows the checkbox even when storing the mode fails.
    m_shell.showTranslationLayout(on);
    Json::Object config;
    const QString text = m_environment.systemConfText ? m_environment.systemConfText() : QString();
    if (!config.parse(Json::utf8(text))) {
        qCWarning(lcWorkstation) << "system configuration does not parse; the translation mode is not stored";
        return;
    }
    // Stored as the string "1" or "0" inside the full configuration, which is written back whole.
    config.set("openFanyiMode", Json::Value(std::string(on ? "1" : "0")));
    if (!m_environment.saveSystemConf || !m_environment.saveSystemConf(Json::qstr(config.write())))
        qCWarning(lcWorkstation) << "the translation mode could not be stored";
}

void TranslationController::selectFyLang()
{
    m_shell.showLanguageWindow();
}

void TranslationController::selectDefaultLang(const QString &langCode)
{
    m_target = langCode;
    m_shell.setTargetText(langCode);
}

void TranslationController::beginFanyi()
{
    const QString text = m_shell.translationText();
    // Empty input sends nothing and leaves m_busy as it was.
    if (text.isEmpty())
        return;
    m_busy = true;
    m_shell.setTranslating(true);
    // The uid goes along so returnFanyiData can tell whether the agent is still in that session.
    const QString uid = m_environment.currentUid ? m_environment.currentUid() : QString();
    if (m_pages.chat)
        m_pages.chat->callPage(web::PageCall(QStringLiteral("fanyiWord")).literal(uid).literal(m_target).literal(text));
}

void TranslationController::returnFanyiData(const QString &uid, const QString &text)
{
    // Cleared for any answer, whichever session it belongs to.
    m_busy = false;
    m_shell.setTranslating(false);
    const QString current = m_environment.currentUid ? m_environment.currentUid() : QString();
    if (uid == current) {
        m_shell.replaceChatInput(text);
        return;
    }
    // The agent moved on: the text waits in that session's input, as text.
    if (m_environment.hasSession && m_environment.hasSession(uid) && m_environment.setPendingInput)
        m_environment.setPendingInput(uid, Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal));
    else
        qCDebug(lcWorkstation) << "a translation arrived for a session that is gone";
}

} // namespace tarvo::workstation
