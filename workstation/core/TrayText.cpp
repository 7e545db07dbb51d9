/*
 * Pure text builders for the tray: the tool tip and the label of the sound entry.
 */
#include "workstation/core/TrayText.h"

namespace tarvo::workstation {

QString trayToolTip(const QString &nickName, bool soundOn, const QString &waitCount)
{
    // Lines end in CRLF; the queue count is inserted exactly as given.
    return QStringLiteral("客服工号: %1\r\n声音: %2\r\n排队人数: %3")
        .arg(nickName, soundOn ? QStringLiteral("On") : QStringLiteral("Off"), waitCount);
}

QString soundEntryText(bool soundOn)
{
    return soundOn ? QStringLiteral("关闭声音") : QStringLiteral("开启声音");
}

} // namespace tarvo::workstation
