#pragma once

#include "api/AgentRecord.h"
#include "web/base/PageCall.h"

#include <QMap>
#include <QObject>
#include <QString>

#include <functional>

namespace tarvo::windows {

// What the configuration window does, without the window: the page's first call, the file it
// saves for its agent, the entry that starts the workstation at logon and the back end's answer
// to the account values. The window forwards its page's slots here.
class SystemConfigController : public QObject {
    Q_OBJECT
public:
    struct Environment {
        // The named agent's configuration text (the built-in default when there is no file) and
        // its replacement.
        std::function<QString(const QString &username)> readConf;
        std::function<bool(const QString &username, const QString &text)> saveConf;
        // Writes (true) or removes (false) the entry that starts the workstation at logon.
        std::function<bool(bool on)> startAtLogon;
        // The configuration every agent starts from.
        QString defaultConf;
    };

    SystemConfigController(const api::AgentRecord &agent, Environment environment, QObject *parent = nullptr);

    const api::AgentRecord &agent() const { return m_agent; }
    void setAgent(const api::AgentRecord &agent) { m_agent = agent; }

    // "showConfig" with the configuration and the agent's account values and rights.
    web::PageCall showConfigCall() const;

    // Lays the page's object of texts over the agent's file and has the main window apply it.
    // Anything else is refused with a warning: the file stays as it was and nothing is emitted.
    bool saveConfigJson(const QString &text);
    void registerAutoLauther(const QString &s);
    void changeNickName(const QString &s);
    void checkVersionClick();
    // The back end's answer to the account values, or the page's text of why there is none.
    void changeUserDataEnd(const QString &answer);

signals:
    void reLoadSystemConfig();
    void playerNeedCheckVersion();
    void sendChangeNickName(const QString &nickName);
    // Account values the back end took for the agent uid: member name → value.
    void accountValuesSaved(const QString &uid, const QMap<QString, QString> &values);
    // A text for the message box: the account values were not saved, and why.
    void accountValuesRefused(const QString &notice);

private:
    api::AgentRecord m_agent;
    Environment m_environment;
};

} // namespace tarvo::windows
