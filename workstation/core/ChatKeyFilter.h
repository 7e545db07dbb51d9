#pragma once

#include <Qt>

namespace tarvo::workstation {

// What a key press in one of the two chat input boxes does. Decided apart from the widgets so the
// rules can be read (and tested) as a table; the main window carries the action out.
struct ChatKeyAction {
    enum Kind {
        None,             // the box handles the key as usual
        Send,             // the chat input is sent
        FocusTranslation, // the translation box takes the focus
        FocusChat,        // the chat input takes the focus back
        PastePicture,     // the clipboard's picture goes into the chat input
        CannedReply,      // the action centre chooses its reply for F1..F8 (code 112..119)
        Translate,        // the translation box's text is translated
        LineBreak,        // the box gets a line break where its cursor is
    };
    Kind kind = None;
    bool consumed = false; // the box does not see the key
    int code = 0;          // CannedReply: the key's number, F1 = 112

    bool operator==(const ChatKeyAction &other) const
    {
        return kind == other.kind && consumed == other.consumed && code == other.code;
    }
};

enum class ChatBox { Input, Translation };

// sendKeyMode: 1 Return sends, 2 only Ctrl+Return sends; every other Return breaks the line (in
// mode 1 Shift+Return and Ctrl+Return). Only the main keyboard's Return counts.
ChatKeyAction chatKeyAction(ChatBox box, int key, Qt::KeyboardModifiers modifiers, int sendKeyMode,
                            bool clipboardHasPicture);

} // namespace tarvo::workstation
