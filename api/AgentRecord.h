#pragma once

#include <QString>
#include <QStringList>

namespace tarvo::api {

// The agent who logged in, as the login answer describes them. The login fills it and hands it to
// the main window; presence, rights and the session code read it from there.
struct AgentRecord {
    QString username;
    QString nickName;
    QString groupId;
    QString groupName;
    QString token;
    QString uid;
    QString avatarUrl;
    QString companyId;
    QString autoGetPlayerNum;
    int status = 2; // presence code; not part of the answer
    QString isTopUser;
    QStringList rightArray;
    QString welcomeSay;
    QString productList;
    int mustPutOrder = 0;

    // Tool rights: a top user holds every one of them.
    bool hasRight(const QString &code) const { return isTopUser == QLatin1String("1") || rightArray.contains(code); }
};

} // namespace tarvo::api
