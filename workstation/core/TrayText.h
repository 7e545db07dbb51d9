#pragma once

#include <QString>

namespace tarvo::workstation {

// The tray icon's tool tip: the agent's nickname, the sound state and the queue length (as the
// service wrote it), one line each.
QString trayToolTip(const QString &nickName, bool soundOn, const QString &waitCount);
// The tray entry that switches the sounds names what it will do.
QString soundEntryText(bool soundOn);

} // namespace tarvo::workstation
