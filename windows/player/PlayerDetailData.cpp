#include "windows/player/PlayerDetailData.h"

#include "common/Json.h"

#include <algorithm>

namespace tarvo::windows {

namespace {

// The page's content is laid out for a window this much larger than its content; the page adds
// the difference to its content size.
constexpr int kPageWidthAllowance = 520;
constexpr int kPageHeightAllowance = 610;

} // namespace

QList<web::PageCall> playerDetailStartCalls(const PlayerDetailData &data, const QString &lastTag,
                                            const QSize &windowSize)
{
    Json::Object user;
    user.set("uid", data.uid);
    user.set("token", data.token);
    user.set("playerUid", data.playerUid);
    user.set("playerProductCode", data.playerProductCode);
    user.set("userChannel", data.userChannel);
    user.set("roleName", data.roleName);
    user.set("roleServer", data.roleServer);
    user.set("roleBalance", data.roleBalance);
    user.set("deviceId", data.deviceId);
    user.set("deviceName", data.deviceName);
    user.set("deviceOs", data.deviceOs);
    user.set("username", data.username);

    return {web::PageCall(QStringLiteral("loadUserData")).jsonBase64(user.write()),
            web::PageCall(QStringLiteral("selectTag")).literal(lastTag),
            web::PageCall(QStringLiteral("resize"))
                .literal(QString::number(windowSize.width() - kPageWidthAllowance))
                .literal(QString::number(windowSize.height() - kPageHeightAllowance))};
}

GripGrowth gripGrowth(const QPoint &pressedAt, const QPoint &releasedAt, const QSize &windowSize, int screenWidth,
                      const QSize &minimumSize)
{
    GripGrowth growth;
    growth.dx = releasedAt.x() - pressedAt.x();
    growth.dy = releasedAt.y() - pressedAt.y();
    // Wider than the screen would put the close button out of reach.
    growth.dx = std::min(growth.dx, screenWidth - windowSize.width());
    // Smaller than its first size the window would cut its own title and page apart.
    growth.dx = std::max(growth.dx, minimumSize.width() - windowSize.width());
    growth.dy = std::max(growth.dy, minimumSize.height() - windowSize.height());
    return growth;
}

} // namespace tarvo::windows
