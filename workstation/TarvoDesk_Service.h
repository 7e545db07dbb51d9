#pragma once

#include "api/AgentRecord.h"
#include "ui/FramelessGeometry.h"
#include "ui/TarvoDesk_baseUi.h"
#include "workstation/WorkstationForm.h"
#include "workstation/core/ArrivalToast.h"
#include "workstation/core/WorkstationShell.h"

#include <QMap>
#include <QPointer>
#include <QSystemTrayIcon>

#include <memory>

class QAction;
class QMenu;
class QTimer;

namespace tarvo::api {
class QApi;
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
class PictureActions;
class HttpPictureFetcher;
class ProductIcons;
class PictureWindowShell;
class TranslationController;
class TranslationWindowShell;
class SessionsController;
class TeamController;
class TeamWindowHost;
class SessionsWindowHost;
class UpdatePromptHost;
class DesktopAttention;
class NotificationsController;
class PresenceController;
class WorkstationController;
class WorkViewsController;
class WorkViewsWindowHost;

// The workstation's main window: the agent's working day in one frameless window with four pages
// (the hidden protocol page, the session list, the conversation and the action centre), the tray
// icon and the window's own buttons. It is thin: the working day's rules live in
// WorkstationController, the size rules in ui::FramelessGeometry; this class builds the widgets and
// pages, keeps the fixed slot names other windows and pages use, and carries out what the
// controllers ask (WorkstationShell).
class TarvoDesk_Service : public ui::TarvoDesk_baseUi, private WorkstationShell {
    Q_OBJECT
public:
    static constexpr QSize kInitialSize{1425, 900};

    explicit TarvoDesk_Service(api::QApi &api, QWidget *parent = nullptr);
    ~TarvoDesk_Service() override;

    // The login's hand-over, after every successful login.
    void setLoginData(const QString &socketHost, const QString &socketPort, const api::AgentRecord &agent);
    void setFeatureRights(const QMap<QString, QString> &featureRights);
    void setWindowSize(int widthDelta, int heightDelta);
    void resizeBy(int widthDelta, int heightDelta);

    const WorkstationForm &form() const { return m_form; }
    WorkstationController &controller() const { return *m_controller; }
    SessionsController &sessions() const { return *m_sessions; }
    NotificationsController &notifications() const { return *m_notifications; }
    PresenceController &presence() const { return *m_presence; }
    ChatController &chat() const { return *m_chat; }
    TranslationController &translation() const { return *m_translation; }
    PictureActions &pictureActions() const { return *m_pictureActions; }
    TeamController &team() const { return *m_team; }
    TeamWindowHost &teamWindows() const { return *m_teamHost; }
    web::PageHost *protocolPage() const { return m_protocolPage; }
    web::PageHost *userListPage() const { return m_userListPage; }
    web::PageHost *chatPage() const { return m_chatPage; }
    web::PageHost *actionCenterPage() const { return m_actionCenterPage; }
    QSystemTrayIcon *trayIcon() const { return m_trayIcon; }
    QMenu *presenceMenu() const { return m_presenceMenu; }
    QMenu *trayMenu() const { return m_trayMenu; }
    UpdatePromptHost *updatePrompt() const { return m_update; }
    windows::SystemConfig *systemConfig() const; // null before the first opening
    WorkViewsController &workViews() const { return *m_workViews; }
    WorkViewsWindowHost *workViewsHost() const { return m_workViewsHost; }

    using QObject::disconnect; // the slot below has the protocol's name

signals:
    void loadFail();
    void hideLoginUi();
    void showLoginUi();

public slots:
    void imProcessLoadEnd(bool ok);
    void userListLoadEnd(bool ok);
    void sayBoxLoadEnd(bool ok);
    void actionCenterLoadEnd(bool ok);
    void checkAuthSuccess(const QString &answer);
    void checkUIHasLoaded();
    void imProcessError(const QString &text);
    void reloadLogin();
    void heartBotFiveSecound(); // the fixed spelling of the heartbeat slot
    void checkTaskIcon();
    void checkSignStatus();
    void checkVersionUpdate();
    void checkVersionPlayer();
    void noUpdateTipsSlots();
    void checkVersionUpdateResult(const QString &answer);
    void iconIsActived(QSystemTrayIcon::ActivationReason reason); // fixed spelling
    void closeSelf();
    void smallSelf();
    void maxSelf();
    void changeWindowSize();
    void changeWindowSize2();
    void closeApplication(bool checked = false);
    void changeAccountSlot(bool checked = false);
    void meessageCallback(int code);      // fixed spelling
    void closeMeessageCallback(int code); // fixed spelling
    void clickHelp();
    void openConfigPanel();
    void reLoadInitSystemConf();
    void openSystemNoticeClick();
    void showCenterTips(const QString &text);
    void showMessageSlots(const QString &text);
    // The product list from the action centre: handed to the sessions and the product icons.
    void updateProductList(const QString &productListBase64);
    void showSuccessMessage(const QString &text);
    void openConsoleClick();
    void openConsoleClick(bool checked);
    void showChangeNickName();
    void changeNickName();
    void changeNickNameFromConfigUi(const QString &text);
    void showChangeAutoReply();
    void changeAutoReply();

    // The connection and presence slots the protocol page and the menus reach.
    void disconnect(const QString &text);
    void otherLogined(const QString &text);
    void showSignTips(const QString &text, const QString &signNo, const QString &needSign);
    void signInClick();
    void signOutClick();
    void showOnlineStatusDialog();
    void changeUserStatus_online(bool checked = false);
    void changeUserStatus_afk_before(bool checked = false);
    void changeUserStatus_afk(const QString &reason);
    void changeUserStatus_meeting(bool checked = false);
    void changeUserStatus_dinner(bool checked = false);
    void changeUserStatus_xiu(bool checked = false);
    void changeUserStatus_vip(bool checked = false);
    void pushServiceStatusChange(const QString &base64);
    void returnNowPlayer(const QString &count);
    void updateWaitUserNum(const QString &count);

    // The windows about the selected player.
    void openPlayerDetail(const QString &unused = QString());
    void changePlayerNote(const QString &text);
    void showTipTag(const QString &type, const QString &value);
    // The next waiting player ("") or a named one, for an agent with the right to take players.
    void getPlayer(const QString &playerUid);

    // Colleagues' profiles and the broadcast to waiting players.
    void openServiceDetail(const QString &serviceUid);
    void openPlayerBoradcastUi(const QString &unused = QString()); // the fixed spelling
    void openServiceBroadcastClick();
    void openServiceBroadcastClick(bool checked);
    // The views and the rights that gate them.
    void changeToChatView();
    void changeToJobOrderView();
    void changeToCheckView();
    void changeToDataView();
    void orderViewLoadend(bool ok);
    void checkWebViewLoadend(bool ok);
    void dataWebViewLoadend(bool ok);
    void showWaitStatus(const QString &status);
    void concatPlayFromGongdan(const QString &playerUid);
    void openServiceManage(const QString &text);
    void openServiceManageClick();
    void openServiceManageClick(bool checked);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void windowMoveStarting() override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // WorkstationShell
    void showUserIcon(const QString &pictureName) override;
    void showWindow() override;
    void hideWindow() override;
    void showTrayIcon() override;
    void hideTrayIcon() override;
    void removeTrayIcon() override;
    void startUiLoadCheck() override;
    void stopUiLoadCheck() override;
    void askQuestion(const QString &text, int callbackCode) override;
    void showCloseConfirm(const QString &needSign, int playersInSession) override;
    void unloadProtocolPage() override;
    void quitApplication() override;
    bool serviceOverviewVisible() const override;
    void openColleagueConversation(const QString &uid, const QString &description) override;

    void buildPages();
    void buildAttention();
    void buildSecondaryWindows();
    // The selected session as the player detail window shows it.
    windows::PlayerDetailData playerDetailData() const;
    void buildChat();
    void buildTranslation();
    bool chatKeyPressed(QObject *box, QKeyEvent *event);
    void buildWorkViews();
    void startTimers();
    void connectButtons();
    void buildPresenceMenu();
    void createTrayIcon();
    void markPresence();
    void loadAgentAvatar(const QString &uid, const QString &avatarUrl);
    void applyFrame(const QRect &frame);
    void placeGrips();
    void announcePageSize(web::PageHost *page);

    api::QApi &m_api;
    WorkstationForm m_form;
    ui::FramelessGeometry m_geometry{ui::FramelessGeometry::Rules::mainWindow()};
    web::PageHttp *m_pageHttp = nullptr;
    web::PageHost *m_protocolPage = nullptr;
    web::PageHost *m_userListPage = nullptr;
    web::PageHost *m_chatPage = nullptr;
    web::PageHost *m_actionCenterPage = nullptr;
    WorkstationController *m_controller = nullptr;
    std::unique_ptr<SessionsWindowHost> m_sessionsHost;
    SessionsController *m_sessions = nullptr;
    UpdatePromptHost *m_update = nullptr;
    DesktopAttention *m_attention = nullptr;
    NotificationsController *m_notifications = nullptr;
    PresenceController *m_presence = nullptr;
    std::unique_ptr<ChatWindowShell> m_chatShell;
    ChatController *m_chat = nullptr;
    std::unique_ptr<TranslationWindowShell> m_translationShell;
    TranslationController *m_translation = nullptr;
    std::unique_ptr<PictureWindowShell> m_pictureShell;
    PictureActions *m_pictureActions = nullptr;
    std::unique_ptr<TeamWindowHost> m_teamHost;
    TeamController *m_team = nullptr;
    WorkViewsWindowHost *m_workViewsHost = nullptr;
    WorkViewsController *m_workViews = nullptr;
    windows::SmallWindows *m_smallWindows = nullptr;
    windows::PlayerWindows *m_playerWindows = nullptr;
    windows::MessageManageOpener *m_messageManage = nullptr;
    std::unique_ptr<ArrivalToast> m_arrivalToast;
    HttpPictureFetcher *m_iconFetcher = nullptr;
    std::unique_ptr<ProductIcons> m_productIcons;
    QTimer *m_uiLoadTimer = nullptr;
    QPointer<QTimer> m_versionTimer;
    QPointer<QSystemTrayIcon> m_trayIcon;
    QMenu *m_trayMenu = nullptr;
    QAction *m_trayManageAction = nullptr; // "客服管理", shown with the overview right
    QMenu *m_presenceMenu = nullptr;
    QAction *m_vipEntry = nullptr;
    QAction *m_soundEntry = nullptr; // "关闭声音" / "开启声音"
    // The entries of the tray and presence menus that set a presence, with its code: the one of the
    // agent's presence is checked when a menu opens.
    QList<QPair<QAction *, int>> m_presenceEntries;
    QString m_nickNameBefore;
    QString m_autoReplyBefore;
    QPointer<windows::SystemConfig> m_systemConfig;
};

} // namespace tarvo::workstation
