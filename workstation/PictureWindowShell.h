/*
 * Declares the picture shell of the main window, which it keeps by reference, so that window must
 * outlive it.
 */
#pragma once

#include "workstation/core/PictureShell.h"

class QWidget;

namespace tarvo::workstation {

class PictureWindowShell : public PictureShell {
public:
    explicit PictureWindowShell(QWidget &window);

    void showNotice(const QString &text, int shownMs) override;
    void hideNotice() override;
    void setWaitCursor(bool wait) override;
    QString askSaveFileName() override;
    void putOnClipboard(const QImage &image) override;

private:
    QWidget &m_window;
};

} // namespace tarvo::workstation
