#include "update/core/ArchiveSource.h"

#include "web/base/NavigationLock.h"

#include <QStringList>

namespace tarvo::update {

namespace {

bool isWeb(const QUrl &url)
{
    return (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) && !url.host().isEmpty();
}

// A base as the settings give it, as a folder; empty when it is no web address.
QUrl baseFolder(const QString &text)
{
    QUrl base(text.trimmed(), QUrl::StrictMode);
    if (!base.isValid() || !isWeb(base) || !base.userInfo().isEmpty())
        return QUrl();
    if (!base.path().endsWith(QLatin1Char('/')))
        base.setPath(base.path() + QLatin1Char('/'));
    return base;
}

// Inside the base: the same rule that keeps a web view within its portal.
bool under(const QUrl &url, const QUrl &base)
{
    return !base.isEmpty() && web::NavigationLock::within(base).allows(url);
}

} // namespace

ArchiveSource::ArchiveSource(const QString &serviceBase, const QString &updateBase)
    : m_serviceBase(baseFolder(serviceBase))
    , m_updateBase(baseFolder(updateBase))
{}

bool ArchiveSource::allows(const QString &address) const
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || !isWeb(url) || !url.userInfo().isEmpty())
        return false;
    // Encoded dots too: the server decodes them before it resolves the path.
    const QStringList segments = url.path(QUrl::FullyDecoded).split(QLatin1Char('/'));
    for (const QString &segment : segments) {
        if (segment == QLatin1String(".") || segment == QLatin1String("..") || segment.contains(QLatin1Char('\\')))
            return false;
    }
    return under(url, m_serviceBase) || under(url, m_updateBase);
}

} // namespace tarvo::update
