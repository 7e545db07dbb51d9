/*
 * Checks a portal address and passes it to an opener; the system browser's opener warns, leaving
 * the query out, when the desktop will not open the URL.
 */
#include "windows/BrowserLink.h"

#include "windows/Logging.h"

#include <QDesktopServices>

namespace tarvo::windows {

OpenUrl systemBrowser()
{
    return [](const QUrl &url) {
        if (!QDesktopServices::openUrl(url))
            qCWarning(lcWindows) << "the system browser did not open" << url.toString(QUrl::RemoveQuery);
    };
}

bool openAddress(const OpenUrl &open, const QString &address)
{
    const QUrl url(address);
    if (address.isEmpty() || !url.isValid() || url.isRelative()) {
        qCWarning(lcWindows).noquote() << "no portal address to open:"
                                       << (address.isEmpty() ? QStringLiteral("empty") : address);
        return false;
    }
    // Without an opener the address still counts as opened.
    if (open)
        open(url);
    return true;
}

} // namespace tarvo::windows
