#pragma once

#include "api/AgentRecord.h"
#include "workstation/core/ChatShell.h"

#include <QPoint>

#include <functional>

class QWidget;

namespace tarvo::windows {
class SmallWindows;
}

namespace tarvo::workstation {

struct WorkstationForm;

// The main window's side of the chat: its input boxes, the face panel, the form picker and the
// font panel above the chat tools, the clipboard and the message box; the message history window
// through the main window.
class ChatWindowShell : public ChatShell {
public:
    // Opens the history window: the contact first (uid, name, picture), and whether it is the
    // current session (the buttons) or one named by the overview.
    using HistoryOpener =
        std::function<void(const QString &uid, const QString &name, const QString &avatarUrl, bool currentSession)>;

    ChatWindowShell(QWidget &window, const WorkstationForm &form, windows::SmallWindows &smallWindows,
                    std::function<api::AgentRecord()> agent, std::function<QWidget *()> chatPageView,
                    HistoryOpener openHistory);

    QString inputPlainText() const override;
    QString inputHtml() const override;
    void emptyInput() override;
    void appendInputParagraph(const QString &html) override;
    void setInputPlainText(const QString &text) override;
    void insertInputFace(int face) override;
    void resetTranslationBox() override;
    bool saveClipboardPicture(const QString &path) override;
    void setClipboardText(const QString &text) override;
    QString choosePictureFile() override;
    void showTimedMessage(const QString &text, int shownMs) override;
    void toggleFacePanel() override;
    void hideFacePanel() override;
    void toggleFormPicker() override;
    void toggleFontPanel() override;
    void selectFontName(const QString &name) override;
    void selectFontSize(const QString &size) override;
    int fontNameIndex() const override;
    int fontSizeIndex() const override;
    int chatPageWidth() const override;
    int chatPageHeight() const override;
    void openImage(const QString &image, const QString &imageList) override;
    void openCurrentMessageHistory(const QString &uid, const QString &name) override;
    void openMessageHistory(const QString &uid, const QString &nickName, const QString &avatarUrl) override;

    // Whether the clipboard holds a picture now (Ctrl+V in the chat input).
    static bool clipboardHasPicture();

private:
    // Where a picker of this size goes: just above the chat tools, at the face button's left edge.
    QPoint pickerPosition(int height) const;

    QWidget &m_window;
    const WorkstationForm &m_form;
    windows::SmallWindows &m_smallWindows;
    std::function<api::AgentRecord()> m_agent;
    std::function<QWidget *()> m_chatPageView;
    HistoryOpener m_openHistory;
};

} // namespace tarvo::workstation
