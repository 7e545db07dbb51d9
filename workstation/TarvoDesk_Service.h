#pragma once

#include "api/AgentRecord.h"
#include "ui/FramelessGeometry.h"
#include "ui/TarvoDesk_baseUi.h"
#include "workstation/WorkstationAssembly.h"
#include "workstation/WorkstationForm.h"
#include "workstation/core/WorkstationShell.h"

#include <QMap>
#include <QPointer>
#include <QSystemTrayIcon>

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

namespace tarvo::workstation {

// The workstation's main window: the agent's working day in one frameless window with four pages
// (the hidden protocol page, the session list, the conversation and the action centre), the tray
// icon and the window's own buttons. It is a widget with its form: it builds its widgets and
// pages, hands them to WorkstationAssembly (which builds and wires the controllers and everything
// they reach), keeps the slots its menus, buttons and the toolkit need, and carries out what the
// working day asks of the window (WorkstationShell); its size rules are ui::FramelessGeometry's.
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
    WorkstationAssembly &assembly() const { return *m_assembly; }
    WorkstationController &controller() const { return m_assembly->controller(); }
    SessionsController &sessions() const { return m_assembly->sessions(); }
    NotificationsController &notifications() const { return m_assembly->notifications(); }
    PresenceController &presence() const { return m_assembly->presence(); }
    ChatController &chat() const { return m_assembly->chat(); }
    TranslationController &translation() const { return m_assembly->translation(); }
    PictureActions &pictureActions() const { return m_assembly->pictureActions(); }
    TeamController &team() const { return m_assembly->team(); }
    TeamWindowShell &teamWindows() const { return m_assembly->teamWindows(); }
    WorkViewsController &workViews() const { return m_assembly->workViews(); }
    WorkViewsWindowShell *workViewsShell() const { return m_assembly->workViewsShell(); }
    UpdateWindowShell *updatePrompt() const { return m_assembly->updatePrompt(); }
    windows::SystemConfig *systemConfig() const { return m_assembly->systemConfig(); }
    web::PageHost *protocolPage() const { return m_pages.protocol; }
    web::PageHost *userListPage() const { return m_pages.userList; }
    web::PageHost *chatPage() const { return m_pages.chat; }
    web::PageHost *actionCenterPage() const { return m_pages.actionCenter; }
    QSystemTrayIcon *trayIcon() const { return m_trayIcon; }
    QMenu *presenceMenu() const { return m_presenceMenu; }
    QMenu *trayMenu() const { return m_trayMenu; }

signals:
    void loadFail();
    void hideLoginUi();
    void showLoginUi();

public slots:
    void imProcessLoadEnd(bool ok);
    void userListLoadEnd(bool ok);
    void sayBoxLoadEnd(bool ok);
    void actionCenterLoadEnd(bool ok);
    void iconIsActived(QSystemTrayIcon::ActivationReason reason); // fixed spelling
    void closeSelf();
    void smallSelf();
    void maxSelf();
    void changeWindowSize();
    void changeWindowSize2();
    void closeApplication(bool checked = false);
    void changeAccountSlot(bool checked = false);
    void openConsoleClick();
    void showChangeNickName();
    void changeNickName();
    void showChangeAutoReply();
    void changeAutoReply();
    // The presence menus' entries.
    void showOnlineStatusDialog();
    void changeUserStatus_online(bool checked = false);
    void changeUserStatus_afk_before(bool checked = false);
    void changeUserStatus_afk(const QString &reason);
    void changeUserStatus_meeting(bool checked = false);
    void changeUserStatus_dinner(bool checked = false);
    void changeUserStatus_xiu(bool checked = false);
    void changeUserStatus_vip(bool checked = false);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void windowMoveStarting() override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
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

    void buildPages();
    void loadPages();
    void loadFreshProtocolPage();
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
    // The picture name the head button shows, so that a confirmation of the same presence is free.
    QString m_shownUserIcon;
    ui::FramelessGeometry m_geometry{ui::FramelessGeometry::Rules::mainWindow()};
    web::PageHttp *m_pageHttp = nullptr;
    WorkstationPageHosts m_pages;
    QTimer *m_uiLoadTimer = nullptr;
    bool m_protocolPageUnused = false; // loaded and not yet given to any login
    WorkstationAssembly *m_assembly = nullptr;
    QPointer<QSystemTrayIcon> m_trayIcon;
    QMenu *m_trayMenu = nullptr;
    QAction *m_trayManageAction = nullptr; // "客服管理", shown with the overview right
    QMenu *m_presenceMenu = nullptr;
    QAction *m_vipEntry = nullptr;
    QAction *m_soundEntry = nullptr; // "关闭声音" / "开启声音"
    // The entries of the tray and presence menus that set a presence, with its code: the one of the
    // agent's presence is checked when a menu opens.
    QList<QPair<QAction *, int>> m_presenceEntries;
};

} // namespace tarvo::workstation
