#include "workstation/core/ChatKeyFilter.h"

namespace tarvo::workstation {

namespace {

// What Return does in either box: send (or translate), or break the line. Agents of chat tools
// expect Shift+Return to break the line whatever the mode, and Ctrl+Return to break it where
// Return alone sends.
bool returnSends(Qt::KeyboardModifiers modifiers, int sendKeyMode)
{
    // The keypad flag is not a modifier the agent chose.
    const Qt::KeyboardModifiers chosen = modifiers & ~Qt::KeypadModifier;
    if (sendKeyMode == 1)
        return !(chosen & (Qt::ShiftModifier | Qt::ControlModifier));
    return chosen == Qt::ControlModifier;
}

} // namespace

ChatKeyAction chatKeyAction(ChatBox box, int key, Qt::KeyboardModifiers modifiers, int sendKeyMode,
                            bool clipboardHasPicture)
{
    if (key == Qt::Key_Return) {
        if (!returnSends(modifiers, sendKeyMode))
            return {ChatKeyAction::LineBreak, true, 0};
        return {box == ChatBox::Translation ? ChatKeyAction::Translate : ChatKeyAction::Send, true, 0};
    }
    if (box == ChatBox::Translation)
        return key == Qt::Key_Tab ? ChatKeyAction{ChatKeyAction::FocusChat, true, 0} : ChatKeyAction{};
    if (key == Qt::Key_Tab)
        return {ChatKeyAction::FocusTranslation, true, 0};
    if (key == Qt::Key_V && (modifiers & ~Qt::KeypadModifier) == Qt::ControlModifier && clipboardHasPicture)
        return {ChatKeyAction::PastePicture, true, 0};
    if (key >= Qt::Key_F1 && key <= Qt::Key_F8)
        return {ChatKeyAction::CannedReply, false, 112 + (key - Qt::Key_F1)};
    return {};
}

} // namespace tarvo::workstation
