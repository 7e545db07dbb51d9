/*
 * Serves the picture viewer's requests on the main window: notices through the shared message box,
 * the wait cursor, the save dialog and the clipboard.
 */
#include "workstation/PictureWindowShell.h"

#include "windows/dialogs/TvMessageBox.h"

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QWidget>

namespace tarvo::workstation {

PictureWindowShell::PictureWindowShell(QWidget &window)
    : m_window(window)
{}

void PictureWindowShell::showNotice(const QString &text, int shownMs)
{
    windows::TvMessageBox *box = windows::TvMessageBox::instance();
    // A positive time lets the notice go by itself; zero or less keeps it until hideNotice.
    if (shownMs > 0)
        box->showTimedMessage(text, shownMs);
    else
        box->showMessage(text);
}

void PictureWindowShell::hideNotice()
{
    windows::TvMessageBox::instance()->hide();
}

void PictureWindowShell::setWaitCursor(bool wait)
{
    if (wait)
        m_window.setCursor(Qt::WaitCursor);
    else
        m_window.setCursor(Qt::ArrowCursor);
}

QString PictureWindowShell::askSaveFileName()
{
    // Filtered to .jpg files; an empty string comes back when the dialog is cancelled.
    return QFileDialog::getSaveFileName(&m_window, QStringLiteral("Save File"), QString(), QStringLiteral("*.jpg"));
}

void PictureWindowShell::putOnClipboard(const QImage &image)
{
    QGuiApplication::clipboard()->setImage(image);
}

} // namespace tarvo::workstation
