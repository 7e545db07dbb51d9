#pragma once

#include <QString>

namespace tarvo::workstation {

// The tray icon's tool tip: the agent's nickname, the sound state and the queue length, one line
// each.
QString trayToolTip(const QString &nickName, bool soundOn, int waitCount);

} // namespace tarvo::workstation
