#pragma once

#include "api/DataFolder.h"

#include <QString>

namespace tarvo::api {

// The parts of a session the store keeps. Field names follow the session record so a
// caller fills it member for member.
struct RecentContact {
    QString uid;
    QString productCode;
    QString channelCode;
    QString avatarUrl;
    QString userRoleName;
    QString channelName;
    QString userRoleServer;
    QString productName;
    QString deviceId;
};

// Everyone the agents on this machine have served, in Defaults/default.db. Rows are only
// added; a contact belongs to the first agent who served it here.
class RecentPlayerStore {
public:
    RecentPlayerStore(const DataFolder &folder, int versionNumber);

    // friendType: "0" player, "1" colleague. True when the contact is in the store afterwards:
    // added now, or kept from an earlier service exactly as it was (its row, time and agent stay).
    // False, with a warning, when the database cannot be opened or the row could not be stored.
    bool addRecentPlayer(const QString &agentUid, const RecentContact &contact, const QString &friendType);

    // The agent's 200 newest contacts, newest first, as JSON text in the compact layout; "[]"
    // when there are none or nothing can be read.
    QString recentPlayersJson(const QString &serviceUid) const;

    // A database found without its marker is from an older layout and is discarded; the
    // marker is written before a new database is created, so that database is kept.
    void resetStoreIfNeeded();

private:
    DataFolder m_folder;
    int m_versionNumber;
};

} // namespace tarvo::api
