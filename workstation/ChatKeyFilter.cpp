/*
 * Maps one key press in the chat or translation box to an action for the caller to carry out, plus
 * a number that only canned replies use. The function keeps no state, and keys it does not know
 * get the default result.
 */
#include "workstation/ChatKeyFilter.h"

namespace tarvo::workstation {

namespace {

// In send mode 1, Return sends whatever modifiers are held. In any other mode it needs Ctrl and
// nothing else, so Ctrl+Shift+Return does not send.
bool returnSends(Qt::KeyboardModifiers modifiers, int sendKeyMode)
{
    // The keypad flag is not a modifier the agent chose; only Ctrl (and nothing else) counts.
    const Qt::KeyboardModifiers chosen = modifiers & ~Qt::KeypadModifier;
    return sendKeyMode == 1 || chosen == Qt::ControlModifier;
}

} // namespace

ChatKeyAction chatKeyAction(ChatBox box, int key, Qt::KeyboardModifiers modifiers, int sendKeyMode,
                            bool clipboardHasPicture)
{
    if (box == ChatBox::Translation) {
        if (key == Qt::Key_Tab)
            return {ChatKeyAction::FocusChat, true, 0};
        if (key == Qt::Key_Return && returnSends(modifiers, sendKeyMode))
            return {ChatKeyAction::Translate, true, 0};
        // In the translation box every other key, Ctrl+V and the function keys included, gets the
        // default result.
        return {};
    }
    if (key == Qt::Key_Return)
        return returnSends(modifiers, sendKeyMode) ? ChatKeyAction{ChatKeyAction::Send, true, 0} : ChatKeyAction{};
    if (key == Qt::Key_Tab)
        return {ChatKeyAction::FocusTranslation, true, 0};
    // Ctrl+V with no picture on the clipboard falls through to the default result, so ordinary
    // pasting goes on.
    if (key == Qt::Key_V && (modifiers & ~Qt::KeypadModifier) == Qt::ControlModifier && clipboardHasPicture)
        return {ChatKeyAction::PastePicture, true, 0};
    // F1 to F8 give 112 to 119; for example F3 gives 112 + 2 = 114. Unlike the other actions, the
    // second field is false here.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F8)
        return {ChatKeyAction::CannedReply, false, 112 + (key - Qt::Key_F1)};
    return {};
}

} // namespace tarvo::workstation
