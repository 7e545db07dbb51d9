#pragma once

// Answer codes carried by the message box and the close confirmation back to the main window.
// The opener of a dialog picks the code; the dialog reports it when the agent answers. They are
// plain integers because they travel through signals declared with int.
namespace tarvo::windows::MessageCallbackType {

inline constexpr int None = 0;               // nobody waits for an answer; never reported
inline constexpr int ReLogin = 1;            // the account signed in elsewhere: sign in again
inline constexpr int QuitApplication = 2;    // close confirmation: end the program
inline constexpr int MinimizeToTray = 3;     // close confirmation: hide to the tray
inline constexpr int TakeAssignedPlayer = 4; // a colleague assigned a waiting player to this agent
inline constexpr int OpenOrderSubmit = 5;    // the session needs a job order before it ends
inline constexpr int ChangeAccount = 7;      // sign out and switch account
inline constexpr int SignIn = 8;             // not signed in today: sign in now
inline constexpr int QuitWithPlayers = 9;    // "立即退出" with players in session: end the program

// Codes whose action is the same whichever button closes the box.
constexpr bool actsOnClose(int code)
{
    return code == TakeAssignedPlayer || code == OpenOrderSubmit;
}

} // namespace tarvo::windows::MessageCallbackType
