#pragma once

#include <QString>

class QImage;

namespace tarvo::workstation {

// The main window's side of the picture actions: the message box, the cursor, the save dialog and
// the clipboard.
class PictureShell {
public:
    virtual ~PictureShell() = default;

    // shownMs 0: the notice stays until hidden or replaced.
    virtual void showNotice(const QString &text, int shownMs) = 0;
    virtual void hideNotice() = 0;
    virtual void setWaitCursor(bool wait) = 0;
    // The file to save to, or empty when the agent cancelled.
    virtual QString askSaveFileName() = 0;
    virtual void putOnClipboard(const QImage &image) = 0;
};

} // namespace tarvo::workstation
