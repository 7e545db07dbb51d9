#pragma once

#include "common/Result.h"

#include <QString>
#include <QUrl>

namespace tarvo::web {

// Decides where a page's request may go: a path under the service base URL, or one extra URL
// allowed as a whole (such as the translation service). Pages are not trusted to stay inside
// the base on their own, so paths that would leave it are refused rather than repaired.
class ServiceAddress {
public:
    ServiceAddress() = default;
    explicit ServiceAddress(const QUrl &serviceBase, const QUrl &extraAllowed = QUrl());

    // The URL to post to, or the reason the path is refused (it starts with "refused").
    Result<QUrl> resolve(const QString &path) const;
    // Whether a redirect target may be followed.
    bool allowsRedirectTo(const QUrl &url) const;
    // Whether url lies under the service base (same scheme, host and port, no user part).
    bool contains(const QUrl &url) const { return insideBase(url); }

    const QUrl &serviceBase() const { return m_base; }
    const QUrl &extraAllowed() const { return m_extra; }

private:
    bool insideBase(const QUrl &url) const;

    QUrl m_base;
    QUrl m_extra;
};

} // namespace tarvo::web
