/*
 * Lazily builds the main window's small windows, each on the first call that needs it, and
 * forwards their signals through this object's own, so the main window connects only once.
 * Parentless windows get the main window only as placement owner and are deleted in the
 * destructor. The face panel and the viewer are children of the main window. A window destroyed
 * elsewhere leaves its QPointer null, so the next call builds it again.
 */
#include "windows/small/SmallWindows.h"

#include "api/QApi.h"
#include "common/Base64.h"
#include "common/Json.h"
#include "ui/PopupDismissal.h"
#include "web/base/PageHttp.h"
#include "windows/dialogs/LeaveRequest.h"
#include "windows/small/CenterTips.h"
#include "windows/small/FacePanel.h"
#include "windows/small/NoRights.h"
#include "windows/small/SelectForm.h"
#include "windows/small/SetLanguage.h"
#include "windows/small/ShowImage.h"
#include "windows/small/TipsPush.h"

namespace tarvo::windows {

SmallWindows::SmallWindows(QWidget *mainWindow, web::PageHttp *http, const api::QApi &api, OpenUrl openUrl)
    : QObject(mainWindow)
    , m_mainWindow(mainWindow)
    , m_http(http)
    , m_helpTexts(CopyrightTexts::fromApi(api))
    , m_pointUrl(api.getPointUrl())
    , m_openUrl(std::move(openUrl))
{}

SmallWindows::~SmallWindows()
{
    // The windows without a parent are ours.
    delete m_centerTips;
    delete m_help;
    delete m_noRights;
    delete m_formPicker;
    delete m_languagePicker;
    delete m_awayWindow;
}

template <typename Window>
Window *SmallWindows::ownedByMainWindow(Window *window)
{
    window->setPlacementOwner(m_mainWindow);
    return window;
}

CenterTips *SmallWindows::ensureCenterTips(const QString &text)
{
    if (!m_centerTips)
        m_centerTips = ownedByMainWindow(new CenterTips(text, m_http));
    return m_centerTips;
}

void SmallWindows::showCenterTips(const QString &text, const api::AgentRecord &agent, const QString &showNotice)
{
    ensureCenterTips(text)->showCenterTips(text, agent, showNotice);
}

void SmallWindows::openSystemNotice(const api::AgentRecord &agent)
{
    ensureCenterTips(QString())->openSystemNotice(agent);
}

void SmallWindows::toggleHelp()
{
    if (!m_help) {
        m_help = ownedByMainWindow(new Copyright(m_helpTexts, m_openUrl));
        // Connected once, at creation, so repeated toggles do not duplicate the forwarding.
        connect(m_help, &Copyright::playerNeedCheckVersion, this, &SmallWindows::playerNeedCheckVersion);
    }
    m_help->toggle();
}

void SmallWindows::showNoRights()
{
    if (!m_noRights)
        m_noRights = ownedByMainWindow(new NoRights(m_pointUrl, m_helpTexts.vipUrl, m_openUrl));
    m_noRights->showFadeIn();
}

void SmallWindows::toggleFacePanel(int x, int y, QWidget *opener)
{
    if (!m_facePanel) {
        // Parented to the main window, so the destructor here does not delete it; it goes with the
        // main window.
        m_facePanel = new FacePanel(m_mainWindow);
        connect(m_facePanel, &FacePanel::selectFace, this, &SmallWindows::selectFace);
        // The dismissal helper is made once per panel; only its opener changes on each toggle.
        m_faceDismissal = new ui::PopupDismissal(m_facePanel, m_mainWindow);
    }
    m_faceDismissal->setOpener(opener);
    m_facePanel->toggleAt(x, y);
}

void SmallWindows::toggleFormPicker(const api::AgentRecord &agent, int x, int y, QWidget *opener)
{
    if (!m_formPicker) {
        // Created without a parent or placement owner and deleted in the destructor. The agent
        // given here is only the initial one, because toggleAt updates it.
        m_formPicker = new SelectForm(agent, m_http);
        connect(m_formPicker, &SelectForm::requestSendForm, this, &SmallWindows::requestSendForm);
        m_formDismissal = new ui::PopupDismissal(m_formPicker, m_mainWindow);
    }
    m_formDismissal->setOpener(opener);
    m_formPicker->toggleAt(agent, x, y);
}

void SmallWindows::showLanguagePicker()
{
    if (!m_languagePicker) {
        m_languagePicker = ownedByMainWindow(new SetLanguage);
        connect(m_languagePicker, &SetLanguage::selectDefaultLanguage, this, &SmallWindows::selectDefaultLanguage);
    }
    m_languagePicker->show();
}

void SmallWindows::openAwayWindow()
{
    if (!m_awayWindow) {
        m_awayWindow = ownedByMainWindow(new LeaveRequest);
        connect(m_awayWindow, &LeaveRequest::submit_toChangeAfk, this, &SmallWindows::submit_toChangeAfk);
    }
    m_awayWindow->openModal();
}

void SmallWindows::openImage(const QString &image, const QString &imageList)
{
    if (!m_imageViewer)
        m_imageViewer = new ShowImage(m_mainWindow);
    m_imageViewer->openImage(image, imageList);
}

void SmallWindows::openImageAlone(const QString &image)
{
    const Json::Array alone{Json::Value(image)};
    // A one-element array gives the viewer the same Base64 of compacted JSON that openImage
    // expects, holding just this address.
    openImage(image, Json::qstr(tarvo::base64EncodeString(Json::compact(alone.write()))));
    // Both windows stay on top; the one opened last must come first.
    m_imageViewer->raise();
    m_imageViewer->activateWindow();
}

void SmallWindows::hideAll()
{
    // QPointer converts to null for windows never made or already destroyed, and the loop skips
    // those.
    const QList<QWidget *> windows{m_centerTips, m_help,           m_noRights,   m_facePanel,
                                   m_formPicker, m_languagePicker, m_awayWindow, m_imageViewer};
    for (QWidget *window : windows) {
        if (window)
            window->hide();
    }
    // The toast is a process-wide singleton, so instance() creates it here if it does not exist
    // yet.
    TipsPush::instance()->dismiss();
}

} // namespace tarvo::windows
