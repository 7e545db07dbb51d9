#include "support/workstation/WorkstationFakes.h"

#include <QFile>

namespace tarvo::workstation::fakes {

// A small picture file stands for the clipboard's picture.
bool RecordedChatShell::saveClipboardPicture(const QString &path)
{
    if (!clipboardPicture)
        return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("picture bytes of " + path.toUtf8()) > 0;
}

} // namespace tarvo::workstation::fakes
