#pragma once

#include <QString>
#include <optional>

namespace tarvo::api {

// The texts of the configuration files under Data/Conf. The remembered account, the font
// and the window size are written as literal one-line JSON in a fixed member order (other
// readers depend on it), the system configuration is whatever the configuration page saved.

struct RememberedAccount {
    QString rember;
    QString autoLogin;
    QString username;
    QString password; // as stored in the file (protected form, or clear text from older files)
};

QString accountLine(const RememberedAccount &account);
// Nothing unless the text is a JSON object with all four members as strings.
std::optional<RememberedAccount> parseAccountLine(const QString &text);

QString fontConfLine(const QString &name, const QString &size);

QString toolsSizeLine(int width, int height);
// The member as a whole number of pixels, truncated; 0 for a missing file's empty text,
// a text that is not an object, a missing or non-number member, or a size that makes no sense.
int toolsSizeMember(const QString &text, const char *member);

QString defaultSystemConfText();
// The member's string value; empty when the text is not a JSON object or the member is
// missing or not a string.
QString systemConfValue(const QString &text, const QString &key);

QString storeMarkerLine(int versionNumber);

} // namespace tarvo::api
