#pragma once

#include "api/DataFolder.h"
#include "windows/player/PlayerDetailData.h"

#include <QObject>
#include <QPointer>

class QWidget;

namespace tarvo::web {
class PageHttp;
}

namespace tarvo::windows {

class InputTag;
class PlayerDetail;
class SetPlayerNote;

// The three windows about the selected player, as the main window opens them: the player detail,
// the note dialog and the look-up window. Each is built on first use (createLookUp() builds the
// look-up window ahead, so its page is ready by the first click) and then only hidden and shown.
// The windows have no parent: they are top-level tool windows; this object deletes them.
class PlayerWindows : public QObject {
    Q_OBJECT
public:
    // pageHttp carries the pages' requests to the back end; mainWindow places the note dialog.
    PlayerWindows(const api::DataFolder &dataFolder, web::PageHttp *pageHttp, QWidget *mainWindow,
                  QObject *parent = nullptr);
    ~PlayerWindows() override;

    // openPlayerDetail: the selected session's data (with the agent's uid and token). Nothing
    // happens for a colleague or the group chat; returns whether the window was opened.
    bool openPlayerDetail(const PlayerDetailData &session);
    // The open detail window follows the selection: it shows session when it is visible (a
    // colleague's session leaves it as it is); a hidden or never opened window stays so.
    void followSelection(const PlayerDetailData &session);
    // changePlayerNote: "player uid|@|note" from the user list or action centre page. Anything
    // but exactly two fields opens nothing; returns whether the dialog was opened.
    bool changePlayerNote(const QString &request);
    // showTipTag: a phone ("1"), order ("2") or e-mail ("3") link of the chat page.
    void showTipTag(const QString &type, const QString &value, const QString &agentUid, const QString &agentToken,
                    const QString &productCode);

    // Builds the look-up window now (the main window does this while it is built).
    InputTag *createLookUp();
    // Hides every one of them (going back to the login window).
    void hideAll();

    PlayerDetail *playerDetail() const { return m_detail; }
    SetPlayerNote *noteDialog() const { return m_note; }
    InputTag *lookUp() const { return m_lookUp; }

signals:
    // The agent changed a player's note; the main window passes it to its pages.
    void changeNoteNameEnd(const QString &playerUid, const QString &note);

private:
    api::DataFolder m_dataFolder;
    QPointer<web::PageHttp> m_pageHttp;
    QPointer<QWidget> m_mainWindow;
    PlayerDetail *m_detail = nullptr;
    SetPlayerNote *m_note = nullptr;
    InputTag *m_lookUp = nullptr;
};

} // namespace tarvo::windows
