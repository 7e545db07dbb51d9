/*
 * Gives the workstation logic access to the chat window's widgets, the clipboard, dialogs and
 * small windows. It reads and writes the form's input, translation and font widgets, and places
 * the face and form pickers just above their buttons. The agent record, chat page view and history
 * opener come through callbacks, each checked before use, so a missing one yields a default. The
 * window, form and small windows are held by reference and must outlive the shell.
 */
#include "workstation/ChatWindowShell.h"

#include "windows/dialogs/TvMessageBox.h"
#include "windows/small/FacePanel.h"
#include "windows/small/SelectForm.h"
#include "windows/small/SmallWindows.h"
#include "workstation/WorkstationForm.h"
#include "workstation/core/ChatInputText.h"
#include "workstation/core/Logging.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QFrame>
#include <QImage>
#include <QMimeData>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextImageFormat>

namespace tarvo::workstation {

namespace {

// JPEG quality for pasted clipboard pictures, on QImage::save's scale of 0 to 100.
constexpr int kPastedPictureQuality = 45;
// Pixels left between a picker's bottom edge and the top of the button that opens it.
constexpr int kPickerGap = 4;

} // namespace

ChatWindowShell::ChatWindowShell(QWidget &window, const WorkstationForm &form, windows::SmallWindows &smallWindows,
                                 std::function<api::AgentRecord()> agent, std::function<QWidget *()> chatPageView,
                                 HistoryOpener openHistory)
    : m_window(window)
    , m_form(form)
    , m_smallWindows(smallWindows)
    , m_agent(std::move(agent))
    , m_chatPageView(std::move(chatPageView))
    , m_openHistory(std::move(openHistory))
{}

QString ChatWindowShell::inputPlainText() const
{
    // This reads through chatinput::text, the same conversion the box uses for its copies, so
    // faces come out the same way in both.
    return chatinput::text(*m_form.chatInputBox->document());
}

QString ChatWindowShell::inputHtml() const
{
    return m_form.chatInputBox->toHtml();
}

void ChatWindowShell::emptyInput()
{
    m_form.chatInputBox->clear();
    m_form.chatInputBox->setFocus();
    // The translation box takes focus last, so when it is shown it ends up focused rather than the
    // input.
    resetTranslationBox();
}

void ChatWindowShell::appendInputParagraph(const QString &html)
{
    m_form.chatInputBox->append(html);
    m_form.chatInputBox->setFocus();
}

void ChatWindowShell::setInputPlainText(const QString &text)
{
    m_form.chatInputBox->setPlainText(text);
}

void ChatWindowShell::insertInputFace(int face)
{
    QTextImageFormat picture;
    picture.setName(chatinput::faceImageName(face));
    picture.setVerticalAlignment(QTextCharFormat::AlignMiddle);
    QTextCursor cursor = m_form.chatInputBox->textCursor();
    cursor.insertImage(picture);
    // The copied cursor is written back so the box's caret moves past the inserted face.
    m_form.chatInputBox->setTextCursor(cursor);
    m_form.chatInputBox->setFocus();
}

void ChatWindowShell::resetTranslationBox()
{
    // A hidden translation box is left alone, and focus stays where emptyInput put it.
    if (m_form.fanyiChatInput->isHidden())
        return;
    m_form.fanyiChatInput->clear();
    m_form.fanyiChatInput->setFocus();
}

bool ChatWindowShell::clipboardHasPicture()
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    // Missing clipboard data counts as no picture.
    return data && data->hasImage();
}

bool ChatWindowShell::saveClipboardPicture(const QString &path)
{
    const QImage picture = QApplication::clipboard()->image();
    // With no picture on the clipboard, the method returns false and writes no file.
    if (picture.isNull())
        return false;
    return picture.save(path, "JPG", kPastedPictureQuality);
}

void ChatWindowShell::setClipboardText(const QString &text)
{
    QApplication::clipboard()->setText(text);
}

QString ChatWindowShell::choosePictureFile()
{
    // The dialog opens at the file system root with a blank title; when cancelled it returns an
    // empty string.
    return QFileDialog::getOpenFileName(&m_window, QStringLiteral(" "), QStringLiteral("/"),
                                        QStringLiteral("*.jpg *.png *.jpeg *.gif"));
}

void ChatWindowShell::showTimedMessage(const QString &text, int shownMs)
{
    windows::TvMessageBox::instance()->showTimedMessage(text, shownMs);
}

QPoint ChatWindowShell::pickerPosition(int height) const
{
    const QPoint tools = m_form.FaceChose->mapToGlobal(QPoint(0, 0));
    // The picker's top-left corner for a given height. For example, with the button at global
    // (300, 700) and a height of 200, the picker goes to (300, 496).
    return {tools.x(), tools.y() - height - kPickerGap};
}

void ChatWindowShell::toggleFacePanel()
{
    const QPoint at = pickerPosition(windows::FacePanel::kHeight);
    m_smallWindows.toggleFacePanel(at.x(), at.y(), m_form.FaceChose);
}

void ChatWindowShell::hideFacePanel()
{
    if (windows::FacePanel *panel = m_smallWindows.facePanel())
        panel->hide();
}

void ChatWindowShell::toggleFormPicker()
{
    const QPoint tools = m_form.sendForm->mapToGlobal(QPoint(0, 0));
    // With no agent callback, a default agent record is passed instead.
    m_smallWindows.toggleFormPicker(m_agent ? m_agent() : api::AgentRecord(), tools.x(),
                                    tools.y() - windows::SelectForm::kHeight - kPickerGap, m_form.sendForm);
}

void ChatWindowShell::toggleFontPanel()
{
    // Shows the panel when it is hidden and hides it when it is shown.
    m_form.selectFontPanel->setVisible(m_form.selectFontPanel->isHidden());
}

void ChatWindowShell::selectFontName(const QString &name)
{
    const int index = m_form.fontSelect->findText(name);
    // A name that is not in the list leaves the current choice unchanged.
    if (index >= 0)
        m_form.fontSelect->setCurrentIndex(index);
}

void ChatWindowShell::selectFontSize(const QString &size)
{
    const int index = m_form.fontSizeSelect->findText(size);
    if (index >= 0)
        m_form.fontSizeSelect->setCurrentIndex(index);
}

int ChatWindowShell::fontNameIndex() const
{
    return m_form.fontSelect->currentIndex();
}

int ChatWindowShell::fontSizeIndex() const
{
    return m_form.fontSizeSelect->currentIndex();
}

int ChatWindowShell::chatPageWidth() const
{
    QWidget *view = m_chatPageView ? m_chatPageView() : nullptr;
    // Returns 0 when there is no callback or the callback gives no view.
    return view ? view->width() : 0;
}

int ChatWindowShell::chatPageHeight() const
{
    QWidget *view = m_chatPageView ? m_chatPageView() : nullptr;
    return view ? view->height() : 0;
}

void ChatWindowShell::openImage(const QString &image, const QString &imageList)
{
    m_smallWindows.openImage(image, imageList);
}

void ChatWindowShell::openCurrentMessageHistory(const QString &uid, const QString &name)
{
    // This differs from openMessageHistory only in the empty avatar and the last argument being
    // true.
    if (m_openHistory)
        m_openHistory(uid, name, QString(), true);
}

void ChatWindowShell::openMessageHistory(const QString &uid, const QString &nickName, const QString &avatarUrl)
{
    if (m_openHistory)
        m_openHistory(uid, nickName, avatarUrl, false);
}

} // namespace tarvo::workstation
