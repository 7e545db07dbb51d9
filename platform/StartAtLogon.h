#pragma once

#include <QString>

namespace tarvo::platform {

// The entry that starts a program when the user logs on to the desktop.
struct StartAtLogonEntry {
    QString name;          // the name the desktop shows for the entry
    QString program;       // absolute path of the executable to start
    QString workingFolder; // the folder it starts in (the installation: its data lives there)
};

// Where this user's entry for the program named `baseName` lives.
QString startAtLogonFile(const QString &baseName);

// Writes the entry of `baseName` (on) or removes it (off). The file is replaced whole or not at
// all; false, with a warning, when it could not be written or removed.
bool setStartAtLogon(const QString &baseName, bool on, const StartAtLogonEntry &entry);

} // namespace tarvo::platform
