#pragma once

#include <QString>
#include <QUrl>

#include <functional>

namespace tarvo::windows {

// Opens an address outside the program (the system browser). Windows take one so tests can see
// what would have been opened.
using OpenUrl = std::function<void(const QUrl &)>;

OpenUrl systemBrowser();

// Hands address to open when it is an absolute address; an empty or relative one (a portal
// address built from missing settings) is not opened, with a warning. Returns whether it was.
bool openAddress(const OpenUrl &open, const QString &address);

} // namespace tarvo::windows
