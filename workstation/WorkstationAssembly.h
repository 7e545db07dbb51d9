#pragma once

#include "workstation/PageRequests.h"
#include "workstation/core/ArrivalToast.h"
#include "workstation/core/WorkstationPages.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QKeyEvent;
class QSystemTrayIcon;
class QTimer;
class QWidget;

namespace tarvo::api {
class QApi;
struct AgentRecord;
} // namespace tarvo::api
namespace tarvo::ui {
class TarvoDesk_baseUi;
}
namespace tarvo::web {
class PageHost;
class PageHttp;
} // namespace tarvo::web
namespace tarvo::windows {
class MessageManageOpener;
class PlayerWindows;
class SmallWindows;
class SystemConfig;
struct PlayerDetailData;
} // namespace tarvo::windows

namespace tarvo::workstation {

class ChatController;
class ChatWindowShell;
class NotificationsWindowShell;
class HttpPictureFetcher;
class NotificationsController;
class PictureActions;
class PictureWindowShell;
class PresenceController;
class ProductIcons;
class SessionsController;
class SessionsWindowShell;
class TeamController;
class TeamWindowShell;
class TranslationController;
class TranslationWindowShell;
class UpdateWindowShell;
class WorkViewsController;
class WorkViewsWindowShell;
class WorkstationController;
class WorkstationShell;
struct WorkstationForm;

// The main window's four pages, built and placed by the window.
struct WorkstationPageHosts {
    web::PageHost *protocol = nullptr;
    web::PageHost *userList = nullptr;
    web::PageHost *chat = nullptr;
    web::PageHost *actionCenter = nullptr;
};

// What the workstation is assembled from.
struct WorkstationBundle {
    api::QApi &api;                     // the settings, the data folder and the account's calls
    std::function<qint64()> secondsNow; // the clock
    WorkstationPageHosts pages;
    web::PageHttp *pageHttp = nullptr;           // what the pages and the windows opened from here post with
    ui::TarvoDesk_baseUi &window;                // the main window: the windows opened from here open over it
    const WorkstationForm &form;                 // its widgets
    WorkstationShell &shell;                     // what the working day asks of the window
    std::function<QSystemTrayIcon *()> trayIcon; // null while the window shows none
};

// Builds the workstation's controllers, their window-side shells, the windows opened from the main
// window and the four page bridges, and wires them: the one place where they meet.
//
// How controllers talk to each other: only through what they are given here. Each one's needs of
// another are functions of its Environment (or Actions), filled in below from the other's public
// methods; a window-side object's signals reach a controller only through connections made below.
// The working day (WorkstationController: the agent and the shared state) is handed by reference
// to the controllers whose rules read it, and the team gets the sessions it hands over. No
// controller and no window-side shell reaches another controller through the main window, and the
// pages' bridges hold the controllers they serve.
//
// The agent is the one the working day holds (controller().agent()); the settings are the agent's
// system configuration (one function, systemConf), the pages the one list (pages()).
class WorkstationAssembly : public QObject, public PageRequests {
    Q_OBJECT
public:
    WorkstationAssembly(const WorkstationBundle &bundle, QObject *parent);
    ~WorkstationAssembly() override;

    WorkstationController &controller() const { return *m_controller; }
    SessionsController &sessions() const { return *m_sessions; }
    NotificationsController &notifications() const { return *m_notifications; }
    PresenceController &presence() const { return *m_presence; }
    ChatController &chat() const { return *m_chat; }
    TranslationController &translation() const { return *m_translation; }
    PictureActions &pictureActions() const { return *m_pictureActions; }
    TeamController &team() const { return *m_team; }
    TeamWindowShell &teamWindows() const { return *m_teamShell; }
    WorkViewsController &workViews() const { return *m_workViews; }
    WorkViewsWindowShell *workViewsShell() const { return m_workViewsShell; }
    UpdateWindowShell *updatePrompt() const { return m_update; }
    windows::SmallWindows &smallWindows() const { return *m_smallWindows; }
    windows::SystemConfig *systemConfig() const; // null before the first opening

    // A login hands over its agent: every controller starts the agent's day afresh.
    void beginLogin(const api::AgentRecord &agent);
    // After the window has shown the new agent: the pages that are loaded learn of the agent.
    void followLogin();

    // The timers' work and the version checks.
    void heartBotFiveSecound();
    void checkVersionUpdate();
    void checkVersionPlayer();
    // The configuration window and the system notice.
    void reLoadInitSystemConf();
    void openSystemNoticeClick();
    // Closes the windows opened from the main window while everything they reach still stands.
    void closeWindows();

    // PageRequests
    void disconnect(const QString &text) override;
    void otherLogined(const QString &text) override;
    void showMessageSlots(const QString &text) override;
    void showSuccessMessage(const QString &text) override;
    void showCenterTips(const QString &text) override;
    void updateWaitUserNum(const QString &count) override;
    void updateProductList(const QString &productListBase64) override;
    void openPlayerDetail(const QString &unused = QString()) override;
    void changePlayerNote(const QString &text) override;
    void showTipTag(const QString &type, const QString &value) override;
    void openConfigPanel() override;
    void checkVersionUpdateResult(const QString &answer) override;

    using QObject::disconnect; // PageRequests has the protocol's name

signals:
    void loadFail();
    void hideLoginUi();
    void showLoginUi();

protected:
    // The keys of the two chat input boxes.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    WorkstationPages pages() const;
    QString systemConf(const QString &key) const;
    std::function<QString(const QString &)> systemConfFunction() const;
    const api::AgentRecord &agent() const;

    void buildWorkstation();
    void buildSessions();
    void buildAttention();
    void buildSecondaryWindows();
    void buildTeam();
    void buildWorkViews();
    void buildChat();
    void buildTranslation();
    void buildBridges();
    void connectForm();
    void connectMessageBoxes();
    void startTimers();
    bool chatKeyPressed(QObject *box, QKeyEvent *event);
    // The selected session as the player detail window shows it.
    windows::PlayerDetailData playerDetailData() const;
    void messageCallback(int code, bool closed);

    api::QApi &m_api;
    std::function<qint64()> m_secondsNow;
    WorkstationPageHosts m_pages;
    web::PageHttp *m_pageHttp;
    ui::TarvoDesk_baseUi &m_window;
    const WorkstationForm &m_form;
    WorkstationShell &m_shell;
    std::function<QSystemTrayIcon *()> m_trayIcon;

    WorkstationController *m_controller = nullptr;
    UpdateWindowShell *m_update = nullptr;
    std::unique_ptr<SessionsWindowShell> m_sessionsShell;
    SessionsController *m_sessions = nullptr;
    NotificationsWindowShell *m_notificationsShell = nullptr;
    NotificationsController *m_notifications = nullptr;
    PresenceController *m_presence = nullptr;
    std::unique_ptr<ChatWindowShell> m_chatShell;
    ChatController *m_chat = nullptr;
    std::unique_ptr<TranslationWindowShell> m_translationShell;
    TranslationController *m_translation = nullptr;
    std::unique_ptr<PictureWindowShell> m_pictureShell;
    PictureActions *m_pictureActions = nullptr;
    std::unique_ptr<TeamWindowShell> m_teamShell;
    TeamController *m_team = nullptr;
    WorkViewsWindowShell *m_workViewsShell = nullptr;
    WorkViewsController *m_workViews = nullptr;
    windows::SmallWindows *m_smallWindows = nullptr;
    windows::PlayerWindows *m_playerWindows = nullptr;
    windows::MessageManageOpener *m_messageManage = nullptr;
    std::unique_ptr<ArrivalToast> m_arrivalToast;
    std::unique_ptr<ProductIcons> m_productIcons;
    QPointer<QTimer> m_versionTimer;
    QPointer<windows::SystemConfig> m_systemConfig;
};

} // namespace tarvo::workstation
