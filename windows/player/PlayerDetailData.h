#pragma once

#include "web/base/PageCall.h"

#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>

namespace tarvo::windows {

// What the player detail window knows of the player of the selected session, copied from the
// session record (and the agent's uid and token) at every opening.
struct PlayerDetailData {
    QString uid;   // the agent's uid
    QString token; // the agent's token
    QString playerUid;
    QString playerProductCode;
    QString userChannel;
    QString roleName;
    QString roleServer;
    QString roleBalance;
    QString deviceId;
    QString deviceName;
    QString deviceOs;
    QString username;
    // A colleague or the agents' group chat: there is no player to show.
    bool isService = false;
};

// The detail page's starting calls, in order: the player's data, the tab the agent had open, and
// how far the window differs from the size the page is laid out for.
QList<web::PageCall> playerDetailStartCalls(const PlayerDetailData &data, const QString &lastTag,
                                            const QSize &windowSize);

// How much a drag of the resize grip from pressedAt to releasedAt grows the window: never wider
// than the screen, never smaller than minimumSize.
struct GripGrowth {
    int dx = 0;
    int dy = 0;
};
GripGrowth gripGrowth(const QPoint &pressedAt, const QPoint &releasedAt, const QSize &windowSize, int screenWidth,
                      const QSize &minimumSize);

} // namespace tarvo::windows
