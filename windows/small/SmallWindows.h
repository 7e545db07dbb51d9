#pragma once

#include "api/AgentRecord.h"
#include "windows/BrowserLink.h"
#include "windows/dialogs/LeaveRequest.h"
#include "windows/small/CenterTips.h"
#include "windows/small/Copyright.h"
#include "windows/small/FacePanel.h"
#include "windows/small/NoRights.h"
#include "windows/small/SelectForm.h"
#include "windows/small/SetLanguage.h"
#include "windows/small/ShowImage.h"

#include <QObject>
#include <QPointer>

class QWidget;

namespace tarvo::api {
class QApi;
}
namespace tarvo::ui {
class PopupDismissal;
}
namespace tarvo::web {
class PageHttp;
}

namespace tarvo::windows {

// The main window's small windows, each created on first use and then only hidden and shown.
// The main window connects to the signals here once; they carry what the windows report.
class SmallWindows : public QObject {
    Q_OBJECT
public:
    // mainWindow owns the face panel and the picture viewer; http carries the notice and form
    // requests of their pages; api gives the version, the publisher texts and the portal addresses.
    SmallWindows(QWidget *mainWindow, web::PageHttp *http, const api::QApi &api, OpenUrl openUrl = systemBrowser());
    ~SmallWindows() override;

    // The notice handed over by the action centre; shown only when showNotice is "1".
    void showCenterTips(const QString &text, const api::AgentRecord &agent, const QString &showNotice);
    // The notice button: fetches the current notice and shows it.
    void openSystemNotice(const api::AgentRecord &agent);
    // The help button: shows the help window, or hides it when it is shown.
    void toggleHelp();
    // A feature the company's edition lacks.
    void showNoRights();
    // The chat's face and form buttons (opener): show at x, y, or hide when shown. Both are
    // pop-ups of the main window: a press elsewhere on it, or its moving, hides them.
    void toggleFacePanel(int x, int y, QWidget *opener = nullptr);
    void toggleFormPicker(const api::AgentRecord &agent, int x, int y, QWidget *opener = nullptr);
    // The translation mode's language button.
    void showLanguagePicker();
    // The presence menu's away entry: modal.
    void openAwayWindow();
    // A chat picture: image first, imageList Base64 of the JSON array of the conversation's pictures.
    void openImage(const QString &image, const QString &imageList);
    // A picture of the message box: the viewer shows it alone, above the message box.
    void openImageAlone(const QString &image);

    // Going back to the login window: every small window and the toast disappear.
    void hideAll();

    // The windows made so far (null before their first use).
    CenterTips *centerTips() const { return m_centerTips; }
    Copyright *help() const { return m_help; }
    NoRights *noRights() const { return m_noRights; }
    FacePanel *facePanel() const { return m_facePanel; }
    SelectForm *formPicker() const { return m_formPicker; }
    SetLanguage *languagePicker() const { return m_languagePicker; }
    LeaveRequest *awayWindow() const { return m_awayWindow; }
    ShowImage *imageViewer() const { return m_imageViewer; }

signals:
    void selectFace(const QString &face);
    void requestSendForm(const QString &formId, const QString &formName);
    void selectDefaultLanguage(const QString &lang);
    void submit_toChangeAfk(const QString &content);
    void playerNeedCheckVersion();

private:
    CenterTips *ensureCenterTips(const QString &text);
    // A window of ours opens centred on the main window.
    template <typename Window>
    Window *ownedByMainWindow(Window *window);

    QPointer<QWidget> m_mainWindow;
    QPointer<web::PageHttp> m_http;
    CopyrightTexts m_helpTexts;
    QString m_pointUrl;
    OpenUrl m_openUrl;

    // Without parent windows are deleted here; the face panel and the viewer go with the main window.
    QPointer<CenterTips> m_centerTips;
    QPointer<Copyright> m_help;
    QPointer<NoRights> m_noRights;
    QPointer<FacePanel> m_facePanel;
    QPointer<SelectForm> m_formPicker;
    QPointer<SetLanguage> m_languagePicker;
    QPointer<LeaveRequest> m_awayWindow;
    QPointer<ShowImage> m_imageViewer;
    // Owned by their pop-ups.
    QPointer<ui::PopupDismissal> m_faceDismissal;
    QPointer<ui::PopupDismissal> m_formDismissal;
};

} // namespace tarvo::windows
