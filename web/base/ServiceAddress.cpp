/*
 * Resolves relative paths from pages against a service base URL and checks redirect targets
 * against the same base; one exact extra URL is admitted in both checks. Resolution rejects
 * absolute input, input with a host, backslashes and dot segments. It then confirms that the
 * resolved URL still lies under the base.
 */
#include "web/base/ServiceAddress.h"

#include <QRegularExpression>

namespace tarvo::web {

namespace {

bool sameOrigin(const QUrl &a, const QUrl &b)
{
    return a.scheme() == b.scheme() && a.host() == b.host() && a.port(-1) == b.port(-1);
}

} // namespace

ServiceAddress::ServiceAddress(const QUrl &serviceBase, const QUrl &extraAllowed)
    : m_base(serviceBase)
    , m_extra(extraAllowed)
{
    // Relative paths resolve against the base's folder only when it ends with "/".
    if (m_base.isValid() && !m_base.path().endsWith(QLatin1Char('/')))
        m_base.setPath(m_base.path() + QLatin1Char('/'));
}

bool ServiceAddress::insideBase(const QUrl &url) const
{
    // When the base is valid, its path ends in '/', so a base of /api/ does not admit /apix.
    return sameOrigin(url, m_base) && url.userInfo().isEmpty() &&
           url.path(QUrl::FullyDecoded).startsWith(m_base.path(QUrl::FullyDecoded));
}

Result<QUrl> ServiceAddress::resolve(const QString &path) const
{
    // The extra URL is matched as a whole, so it skips the relative-path checks below.
    if (!m_extra.isEmpty() && QUrl(path, QUrl::StrictMode) == m_extra)
        return Result<QUrl>::success(m_extra);
    if (!m_base.isValid() || m_base.host().isEmpty())
        return Result<QUrl>::failure(QStringLiteral("refused: no service address is set"));
    const QUrl relative(path, QUrl::StrictMode);
    if (!relative.isValid() || !relative.isRelative() || path.startsWith(QLatin1Char('/')) ||
        path.contains(QLatin1Char('\\')) || !relative.host().isEmpty())
        return Result<QUrl>::failure(
            QStringLiteral("refused: \"%1\" is not a path under the service address").arg(path));
    const QString leaves = QStringLiteral("refused: \"%1\" leaves the service address").arg(path);
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    // Splits on both kinds of slash after decoding, so an encoded %2e%2e is still seen as a ..
    // segment.
    const QStringList segments = relative.path(QUrl::FullyDecoded).split(separators);
    for (const QString &segment : segments) {
        if (segment == QLatin1String("..") || segment == QLatin1String("."))
            return Result<QUrl>::failure(leaves);
    }
    const QUrl target = m_base.resolved(relative);
    if (!insideBase(target))
        return Result<QUrl>::failure(leaves);
    return Result<QUrl>::success(target);
}

bool ServiceAddress::allowsRedirectTo(const QUrl &url) const
{
    return (!m_extra.isEmpty() && url == m_extra) || insideBase(url);
}

} // namespace tarvo::web
