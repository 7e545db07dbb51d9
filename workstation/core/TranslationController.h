#pragma once

#include "workstation/core/WorkstationPages.h"

#include <QObject>
#include <QString>

#include <functional>

namespace tarvo::workstation {

class TranslationShell;

// The translation mode of the chat area: the agent writes in the translation box, has the text
// translated into the player's language, reviews it in the chat input and sends it; player lines
// without Chinese are translated by the chat page on demand or on arrival. The page never holds
// the credentials: they go to the native signer (useCredentials), the page gets an empty secret.
class TranslationController : public QObject {
    Q_OBJECT
public:
    struct Environment {
        std::function<QString(const QString &key)> systemConf;
        std::function<QString()> systemConfText; // the whole configuration (JSON)
        std::function<bool(const QString &text)> saveSystemConf;
        QString defaultAppId; // the installation's credentials
        QString defaultSecret;
        std::function<void(const QString &appId, const QString &secret)> useCredentials;
        std::function<QString()> currentUid; // the selected session's uid
        std::function<bool(const QString &uid)> hasSession;
        std::function<void(const QString &uid, const QString &html)> setPendingInput;
    };

    TranslationController(WorkstationPages pages, TranslationShell &shell, Environment environment,
                          QObject *parent = nullptr);

    const QString &translationTarget() const { return m_target; }
    bool busy() const { return m_busy; }

    // Credentials and the automatic flag, to the signer and the chat page (after it has loaded and
    // after every configuration change).
    void pushTranslationSettings();

public slots:
    // The switch was clicked: the layout follows it, and the choice is stored.
    void setFanyiMode();
    void selectFyLang();
    void selectDefaultLang(const QString &langCode);
    void beginFanyi();
    // The chat page's translation of uid's text (or its error text).
    void returnFanyiData(const QString &uid, const QString &text);

private:
    QString conf(const char *key) const;

    WorkstationPages m_pages;
    TranslationShell &m_shell;
    Environment m_environment;
    QString m_target = QStringLiteral("en");
    bool m_busy = false;
};

} // namespace tarvo::workstation
