#pragma once

#include <QMap>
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

// Feature rights of the company's plan (right code -> value text, from the login's "vipCodes"): a
// code is granted when it is there with a value other than "0". Top users get no exception here.
inline bool hasFeature(const QMap<QString, QString> &featureRights, const QString &code)
{
    const auto it = featureRights.constFind(code);
    return it != featureRights.constEnd() && *it != QLatin1String("0");
}

} // namespace tarvo::api
