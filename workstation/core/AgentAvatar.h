#pragma once

#include <QImage>
#include <QString>

namespace tarvo::workstation {

// The agent's head picture is kept as "<md5 of the uid>.png" in the data folder's icon folder and
// fetched only when that file is missing. The fetch blocks its caller in a nested event loop for
// at most limitMs: a server that never answers must not hold the login up.
constexpr int kAgentAvatarLimitMs = 10000;

// The cached picture's path, or an empty text when there is none (nothing cached and the fetch
// failed or gave no picture).
QString cacheAgentAvatar(const QString &iconDir, const QString &uid, const QString &avatarUrl,
                         int limitMs = kAgentAvatarLimitMs);

// The picture scaled to a square of side pixels with corners rounded by radius.
QImage roundedPicture(const QString &path, int side, int radius, qreal devicePixelRatio);

} // namespace tarvo::workstation
