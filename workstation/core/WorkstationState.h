#pragma once

#include <QMap>
#include <QString>

namespace tarvo::workstation {

// What the main window knows about its working day, one instance per main window. The member
// names are the ones the rest of the workstation uses when it speaks of this state.
struct WorkstationState {
    bool serviceAccepted = false;             // the real-time service accepted the agent
    bool connectionLive = false;              // set with serviceAccepted, cleared when the connection drops
    bool wasDisconnected = false;             // the connection dropped at least once since the login
    bool awayAtStartPending = true;           // cleared when the start-up rule sets the agent online
    bool userListLoaded = false;              // the user list page has finished loading
    bool chatPageLoaded = false;              // the chat page has finished loading
    bool actionCenterLoaded = false;          // the action centre page has finished loading
    bool announcePending = false;             // the announcement waits for the pages above
    bool workingDayShown = false;             // this login reached the main window
    int uiLoadTicks = 0;                      // ready checks that found a page still loading
    int agentStatus = -1;                     // presence code last sent; -1: none sent yet
    int waitCount = 0;                        // players waiting in the service queue
    int blinkTick = 0;                        // tick counter of the tray icon's blinking
    int heartbeatTick = 0;                    // tick counter of the overview refresh
    QMap<QString, QString> pendingColleagues; // colleague uid -> description (JSON text)
    QString needSign = QStringLiteral("0");   // sign-in reminder flag of the last attendance check
    QString connectPayload;                   // the Base64 text last handed to connectServer
    bool statusMenuShown = false;             // the presence menu was just opened
    bool manualVersionCheck = false;          // the running version check was asked for by the agent
    bool updateTipsAllowed = true;            // the agent did not turn update tips off
};

} // namespace tarvo::workstation
