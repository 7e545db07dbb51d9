/*
 * Owns the player detail, note and look-up windows, building each on first request and handing it
 * the shared pageHttp and main window then; both of those are held as QPointer, so they read as
 * null once destroyed.
 */
#include "windows/player/PlayerWindows.h"

#include "web/base/PageHttp.h"
#include "windows/player/InputTag.h"
#include "windows/player/PlayerDetail.h"
#include "windows/player/SetPlayerNote.h"

#include <QRect>
#include <QWidget>

namespace tarvo::windows {

PlayerWindows::PlayerWindows(const api::DataFolder &dataFolder, web::PageHttp *pageHttp, QWidget *mainWindow,
                             QObject *parent)
    : QObject(parent)
    , m_dataFolder(dataFolder)
    , m_pageHttp(pageHttp)
    , m_mainWindow(mainWindow)
{}

PlayerWindows::~PlayerWindows()
{
    // The windows have no parent, so only this destructor deletes them.
    delete m_detail;
    delete m_note;
    delete m_lookUp;
}

bool PlayerWindows::openPlayerDetail(const PlayerDetailData &session)
{
    if (session.isService)
        return false;
    // Placement owner and pageHttp are set once, at creation; later openings reuse the same
    // window.
    if (!m_detail) {
        m_detail = new PlayerDetail(m_dataFolder);
        m_detail->setPlacementOwner(m_mainWindow);
        m_detail->setPageHttp(m_pageHttp);
    }
    return m_detail->open(session);
}

void PlayerWindows::followSelection(const PlayerDetailData &session)
{
    // Goes through openPlayerDetail(), so a service session returns early and the visible window
    // keeps its player.
    if (m_detail && m_detail->isVisible())
        openPlayerDetail(session);
}

bool PlayerWindows::changePlayerNote(const QString &request)
{
    const std::optional<NoteRequest> note = NoteRequest::parse(request);
    // A malformed request returns before the dialog is built.
    if (!note)
        return false;
    if (!m_note) {
        m_note = new SetPlayerNote;
        connect(m_note, &SetPlayerNote::changeNoteNameEnd, this, &PlayerWindows::changeNoteNameEnd);
    }
    // With no main window the rectangle is empty at the origin, so openOver() places the dialog at
    // (-160, -70).
    const QRect over = m_mainWindow ? QRect(m_mainWindow->pos(), m_mainWindow->size()) : QRect();
    m_note->openOver(over, *note);
    return true;
}

void PlayerWindows::showTipTag(const QString &type, const QString &value, const QString &agentUid,
                               const QString &agentToken, const QString &productCode)
{
    createLookUp()->showTipTag(type, value, agentUid, agentToken, productCode);
}

InputTag *PlayerWindows::createLookUp()
{
    if (!m_lookUp) {
        m_lookUp = new InputTag;
        m_lookUp->setPlacementOwner(m_mainWindow);
        m_lookUp->setPageHttp(m_pageHttp);
    }
    return m_lookUp;
}

void PlayerWindows::hideAll()
{
    for (QWidget *window :
         {static_cast<QWidget *>(m_detail), static_cast<QWidget *>(m_note), static_cast<QWidget *>(m_lookUp)}) {
        if (window)
            window->hide();
    }
}

} // namespace tarvo::windows
