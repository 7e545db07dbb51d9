#pragma once

#include <QString>

namespace tarvo::workstation {

// What the chat controller asks of the window around it: the chat input box (and the translation
// box beside it), the pickers above the chat tools, the message box and the clipboard. Every change
// of the input box's content is reported back through ChatController::inputEnd, as the box's
// change signal does in the window. Unit tests record the requests.
class ChatShell {
public:
    virtual ~ChatShell() = default;

    // The input's text as it travels: faces as "[s:N]", other pictures as U+FFFC, breaks as "\n".
    virtual QString inputPlainText() const = 0;
    virtual QString inputHtml() const = 0;
    // The input box is emptied and takes the focus; a shown translation box is emptied and focused.
    virtual void emptyInput() = 0;
    // A new paragraph with html at the end of the input box, which takes the focus.
    virtual void appendInputParagraph(const QString &html) = 0;
    virtual void setInputPlainText(const QString &text) = 0;
    // Face `face` (0 to chatinput::kFaceCount - 1) shown as its picture at the input's cursor; the
    // input box takes the focus. inputPlainText() reads it as "[s:N]".
    virtual void insertInputFace(int face) = 0;
    // A shown translation box is emptied and focused; a hidden one is left alone.
    virtual void resetTranslationBox() = 0;

    // Saves the clipboard's picture as a JPEG (quality 45) at path; false when there is none or
    // it cannot be written.
    virtual bool saveClipboardPicture(const QString &path) = 0;
    virtual void setClipboardText(const QString &text) = 0;
    // A picture file chosen by the agent; empty when none was chosen.
    virtual QString choosePictureFile() = 0;

    virtual void showTimedMessage(const QString &text, int shownMs) = 0;

    // The pickers above the chat tools: each shows when hidden and hides when shown.
    virtual void toggleFacePanel() = 0;
    virtual void hideFacePanel() = 0;
    virtual void toggleFormPicker() = 0;
    virtual void toggleFontPanel() = 0;
    // The font selectors move to the entry with this text; a selector without one stays. A move
    // reports itself through ChatController::userSelectFont / userSelectFontSize.
    virtual void selectFontName(const QString &name) = 0;
    virtual void selectFontSize(const QString &size) = 0;
    virtual int fontNameIndex() const = 0;
    virtual int fontSizeIndex() const = 0;
    // The chat page's place, as last told to the page.
    virtual int chatPageWidth() const = 0;
    virtual int chatPageHeight() const = 0;

    // The picture viewer with a conversation's pictures.
    virtual void openImage(const QString &image, const QString &imageList) = 0;
    // The message history window for one conversation; it toggles like its buttons.
    // The history window with the current session first (the buttons), or with a given contact
    // listed at the top (the overview); either closes it when it is up.
    virtual void openCurrentMessageHistory(const QString &uid, const QString &name) = 0;
    virtual void openMessageHistory(const QString &uid, const QString &nickName, const QString &avatarUrl) = 0;
};

} // namespace tarvo::workstation
