#pragma once

#include "common/Result.h"

#include <QString>
#include <QUrl>

namespace tarvo::api {

constexpr int defaultDownloadLimitMs = 360000;

// Fetches the URL over HTTP(S) into the file: the path, or why nothing was saved. Blocks its caller
// in a nested event loop, so timers and page calls keep running meanwhile. Any file already at the
// path is removed first, whatever the outcome.
Result<QString> downloadFile(const QUrl &url, const QString &path, int limitMs = defaultDownloadLimitMs);

} // namespace tarvo::api
