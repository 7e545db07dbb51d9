#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace tarvo::workstation {

// One open conversation of the workstation: a player the service handed over, a colleague, or the
// agents' group chat. A plain value; the sessions controller keeps one per uid and hands out copies.
struct PlayerRecord {
    QString uid; // player uid ("product___channel___id"), a colleague's agent uid, or "system"
    QString productCode;
    QString productName;
    QString channelName;
    // Handed to the job-order form; the service's session data does not carry them.
    QString channelCode;
    QString productId;
    QString username;       // a colleague's login name
    QString userRoleName;   // role name; a colleague's nickname; "小组消息" for the group chat
    QString userRoleServer; // game server of the role
    QString deviceId;
    QString deviceName;
    QString deviceOs;
    bool userOnline = true;
    int questionType = 0;   // problem category handed to the job-order form
    bool isService = false; // a colleague or the group chat
    QString avatarUrl;      // a colleague's head picture
    QString pendingInput;   // the chat input box's HTML while another session is selected
    qint64 lastActive = 0;  // seconds since 1970; set at creation and when selected or left
    int hasPutOrder = 0;    // non-zero once a job order exists for the player
    QString noteName;
    bool isRecing = true; // live: the player's messages reach this agent
    QString pushToken;    // non-empty when the player can be reached by push notification
    bool isVip = false;
    QString vipLevelName;
    QString iconUrl;     // the player's own avatar address
    int noReadNum = 0;   // unread messages when the session was created
    QString messageList; // the latest messages, Base64 of a JSON array

    static inline const QString kGroupChatUid = QStringLiteral("system");

    // A player's uid: product code, channel code and the player's own id, each non-empty, joined by
    // "___". Agent uids and "system" are not.
    static bool isPlayerUid(const QString &uid)
    {
        const QStringList parts = uid.split(QStringLiteral("___"));
        return parts.size() == 3 && !parts[0].isEmpty() && !parts[1].isEmpty() && !parts[2].isEmpty();
    }

    // The agents' group chat, which is open for the whole run.
    static PlayerRecord groupChat()
    {
        PlayerRecord record;
        record.uid = kGroupChatUid;
        record.userRoleName = QStringLiteral("小组消息");
        record.isService = true;
        return record;
    }
};

} // namespace tarvo::workstation
