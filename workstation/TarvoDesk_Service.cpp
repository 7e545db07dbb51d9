#include "workstation/TarvoDesk_Service.h"

#include "api/QApi.h"
#include "platform/IdleTime.h"
#include "ui/ShownMovie.h"
#include "web/PageHost.h"
#include "web/QMyWebPage.h"
#include "web/QtWebViewForUA.h"
#include "web/base/PageCall.h"
#include "web/base/PageHttp.h"
#include "windows/config/SystemConfig.h"
#include "windows/dialogs/CloseConfirm.h"
#include "windows/dialogs/MessageCallbackType.h"
#include "windows/dialogs/TvMessageBox.h"
#include "windows/history/MessageManage.h"
#include "windows/history/MessageManageOpener.h"
#include "windows/player/PlayerWindows.h"
#include "windows/service/ServiceWindows.h"
#include "windows/small/SmallWindows.h"
#include "windows/small/TipsPush.h"
#include "windows/transfer/ChangeService.h"
#include "workstation/ActionCenterBridge.h"
#include "workstation/ChatPageBridge.h"
#include "workstation/ChatWindowShell.h"
#include "workstation/DesktopAttention.h"
#include "workstation/PictureWindowShell.h"
#include "workstation/ProtocolPageBridge.h"
#include "workstation/SessionsWindowHost.h"
#include "workstation/TeamWindowHost.h"
#include "workstation/TranslationWindowShell.h"
#include "workstation/UpdatePromptHost.h"
#include "workstation/UserListBridge.h"
#include "workstation/WorkViewsWindowHost.h"
#include "workstation/core/AgentAvatar.h"
#include "workstation/core/ChatController.h"
#include "workstation/core/Logging.h"
#include "workstation/core/NotificationsController.h"
#include "workstation/core/PictureFetcher.h"
#include "workstation/core/PresenceController.h"
#include "workstation/core/ProductIcons.h"
#include "workstation/core/ScreenCapture.h"
#include "workstation/core/SessionsController.h"
#include "workstation/core/TeamController.h"
#include "workstation/core/TranslationController.h"
#include "workstation/core/TrayText.h"
#include "workstation/core/WorkViewsController.h"
#include "workstation/core/WorkstationController.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFont>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <QWebEngineView>

namespace tarvo::workstation {

namespace {

const char *const kProtocolPage = "qrc:/Scripts/Resources/scripts/imProcess.html";
const char *const kUserListPage = "qrc:/Scripts/Resources/scripts/userList.html";
const char *const kChatPage = "qrc:/Scripts/Resources/scripts/sayBox.html";
const char *const kActionCenterPage = "qrc:/Scripts/Resources/scripts/actionCenter.html";
// Loaded in place of the protocol page to close its connection for good.
const char *const kInertPage = "qrc:/Scripts/Resources/scripts/facePanel.html";

constexpr int kTrayTickMs = 400;
constexpr int kSignCheckMs = 60000;
constexpr int kHeartbeatMs = 5000;
constexpr int kVersionCheckMs = 30000;
constexpr int kUiLoadCheckMs = 400;
constexpr int kMessageShownMs = 2000;
constexpr int kHeadPictureSide = 30;
const QString kConnectionLostNotice = QStringLiteral("您与服务器断开连接 , 正在尝试重连");

QString iconPath(const QString &name)
{
    return QStringLiteral(":/Icon/Resources/icon/") + name;
}

QIcon icon(const char *name)
{
    return QIcon(iconPath(QLatin1String(name)));
}

QString menuStyleSheet()
{
    return QStringLiteral(
        "QMenu { border: 1px solid #e5e5e5; border-radius: 2px; background: #ffffff; padding: 4px 0; }"
        "QMenu::item { padding: 6px 24px 6px 12px; color: #333333; }"
        "QMenu::item:selected { background: #e8f8f2; }"
        "QMenu::item:checked { color: #1a9e78; }"
        "QMenu::separator { height: 1px; background: #e5e5e5; margin: 4px 0; }");
}

WorkstationController::TrayActivation activationOf(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        return WorkstationController::TrayActivation::Click;
    case QSystemTrayIcon::DoubleClick:
        return WorkstationController::TrayActivation::DoubleClick;
    default:
        return WorkstationController::TrayActivation::Other;
    }
}

} // namespace

TarvoDesk_Service::TarvoDesk_Service(api::QApi &api, QWidget *parent)
    : ui::TarvoDesk_baseUi(parent)
    , m_api(api)
{
    setObjectName(QStringLiteral("TarvoDesk_ServiceClass"));
    setWindowTitle(QStringLiteral("TarvoDesk客服服务系统"));
    setWindowIcon(QIcon(QStringLiteral(":/Icon/Resources/icon/icon-48.png")));
    resize(kInitialSize);
    m_form = WorkstationForm::build(this);

    buildPages();

    WorkstationController::Environment environment;
    environment.systemConf = [this](const QString &key) { return m_api.getSystemConf(key); };
    environment.secondsNow = [] { return QDateTime::currentSecsSinceEpoch(); };
    environment.clientVersion = m_api.getVersionNumber();
    // The sessions controller is made just below; the count is asked for only later, on leaving.
    environment.playersInSession = [this] { return m_sessions ? m_sessions->playersInSession() : 0; };
    m_controller = new WorkstationController(
        WorkstationPages{m_protocolPage, m_userListPage, m_chatPage, m_actionCenterPage}, *this, environment, this);
    connect(m_controller, &WorkstationController::loadFail, this, &TarvoDesk_Service::loadFail);
    connect(m_controller, &WorkstationController::hideLoginUi, this, &TarvoDesk_Service::hideLoginUi);
    connect(m_controller, &WorkstationController::showLoginUi, this, &TarvoDesk_Service::showLoginUi);
    // The updater beside this program; it runs in this program's working folder, where the data is.
    update::UpdaterLaunch launch{m_api.getVersionNumber(), QCoreApplication::applicationDirPath()};
    launch.workingFolder = QDir::currentPath();
    launch.bySystemPackage = m_api.deploymentSettings().updatesBySystemPackage;
    m_update = new UpdatePromptHost(
        this, launch, [this] { return m_api.getSystemConf(QStringLiteral("updateSet")); },
        update::ArchiveSource(m_api.deploymentSettings().serviceBaseUrl, m_api.deploymentSettings().updateBaseUrl),
        this);
    connect(m_update, &UpdatePromptHost::noUpdateTips, this, &TarvoDesk_Service::noUpdateTipsSlots);

    SessionsController::Environment sessions;
    sessions.systemConf = environment.systemConf;
    sessions.secondsNow = environment.secondsNow;
    sessions.agent = [this] { return m_controller->agent(); };
    sessions.addRecentPlayer = [this](const QString &agentUid, const api::RecentContact &contact,
                                      const QString &friendType) {
        m_api.addRecentPlayer(agentUid, contact, friendType);
    };
    m_sessionsHost = std::make_unique<SessionsWindowHost>(*this, m_form);
    m_sessions =
        new SessionsController(WorkstationPages{m_protocolPage, m_userListPage, m_chatPage, m_actionCenterPage},
                               *m_sessionsHost, m_controller->state().pendingColleagues, sessions, this);
    m_sessions->createGroupChat();
    buildAttention();
    buildSecondaryWindows();
    buildWorkViews();

    // The tools of the player chat, translation and the send form appear with their flows.
    for (QWidget *tool : std::initializer_list<QWidget *>{m_form.changeService, m_form.sendScore, m_form.setLangButton,
                                                          m_form.sendForm, m_form.openFanyi, m_form.fanyiChatInput,
                                                          m_form.fanyiLoading, m_form.fanyiButton})
        tool->hide();
    m_form.fontSelect->addItems(m_api.getFontNames());
    m_form.fontSizeSelect->addItems(m_api.getFontSizes());
    // After the font selectors are filled: filling them is not the agent choosing a font.
    buildChat();
    buildTranslation();

    ui::showMovieWhileShown(m_form.loadingLabel, QStringLiteral(":/Icon/Resources/icon/loading.gif"));
    ui::showMovieWhileShown(m_form.fanyiLoading, QStringLiteral(":/Icon/Resources/icon/loading3.gif"));

    windows::TvMessageBox *box = windows::TvMessageBox::instance();
    connect(box, &windows::TvMessageBox::okButtonClick, this, &TarvoDesk_Service::meessageCallback);
    connect(box, &windows::TvMessageBox::closeButtonClick, this, &TarvoDesk_Service::closeMeessageCallback);
    connect(windows::CloseConfirm::instance(), &windows::CloseConfirm::okButtonClick, this,
            &TarvoDesk_Service::meessageCallback);

    connectButtons();
    buildPresenceMenu();
    startTimers();
    placeGrips();
}

TarvoDesk_Service::~TarvoDesk_Service()
{
    // The engine still delivers calls that pages had queued while views are being deleted, and
    // this window's widgets go before its other children. So every page of ours stops listening
    // first, and the windows opened from here (whose signals land in this window) go now, while
    // everything they reach still stands.
    for (web::PageHost *page : findChildren<web::PageHost *>())
        page->stopListening();
    delete m_systemConfig.data();
    delete m_messageManage;
    m_messageManage = nullptr;
    delete m_playerWindows;
    m_playerWindows = nullptr;
    if (m_teamHost)
        m_teamHost->closeWindows();
    delete m_smallWindows;
    m_smallWindows = nullptr;
    delete m_trayIcon;
}

void TarvoDesk_Service::buildPages()
{
    const api::DeploymentSettings &settings = m_api.deploymentSettings();
    m_pageHttp =
        new web::PageHttp(web::ServiceAddress(QUrl(settings.serviceBaseUrl), QUrl(settings.translateUrl)), this);

    m_protocolPage = new web::PageHost(m_form.imProcessPlace);
    m_userListPage = new web::PageHost(m_form.userListPlace);
    m_chatPage = new web::PageHost(m_form.sayBoxPlace, new web::QMyWebPage);
    m_actionCenterPage = new web::PageHost(m_form.actionCenterPlace);
    // Each page gets a bridge of its own, holding only what its scripts call: whatever runs in one
    // page reaches no other page's slots. All four pages post to the service.
    const struct {
        web::PageHost *host;
        QWidget *place;
        QObject *bridge;
    } places[] = {{m_protocolPage, m_form.imProcessPlace, new ProtocolPageBridge(this)},
                  {m_userListPage, m_form.userListPlace, new UserListBridge(this)},
                  {m_chatPage, m_form.sayBoxPlace, new ChatPageBridge(this)},
                  {m_actionCenterPage, m_form.actionCenterPlace, new ActionCenterBridge(this)}};
    for (const auto &page : places) {
        page.place->layout()->addWidget(page.host->view());
        page.host->setPageHttp(m_pageHttp);
        page.host->publish(page.bridge);
    }
    // Each page is told its size whenever its view changes size (window resized, maximised, shown).
    for (web::PageHost *page : {m_userListPage, m_chatPage, m_actionCenterPage})
        page->view()->installEventFilter(this);
    m_userListPage->setRemoteAccess(true);
    m_actionCenterPage->setRemoteAccess(true);

    connect(m_userListPage, &web::PageHost::ready, this, [this] { userListLoadEnd(true); });
    connect(m_chatPage, &web::PageHost::ready, this, [this] { sayBoxLoadEnd(true); });
    connect(m_actionCenterPage, &web::PageHost::ready, this, [this] { actionCenterLoadEnd(true); });
    // The protocol page is loaded by each login into a fresh page of its own (setLoginData); a
    // load now would only be thrown away.
    m_userListPage->load(QUrl(QLatin1String(kUserListPage)));
    m_chatPage->load(QUrl(QLatin1String(kChatPage)));
    m_actionCenterPage->load(QUrl(QLatin1String(kActionCenterPage)));
}

void TarvoDesk_Service::buildAttention()
{
    installSounds(m_api.dataFolder().soundDir());
    m_attention = new DesktopAttention(
        this, [this] { return m_trayIcon.data(); },
        [this](const QString &uid) { return m_api.dataFolder().playerHeadFile(uid); }, this);
    const WorkstationPages pages{m_protocolPage, m_userListPage, m_chatPage, m_actionCenterPage};

    NotificationsController::Environment environment;
    environment.systemConf = [this](const QString &key) { return m_api.getSystemConf(key); };
    environment.systemConfText = [this] { return m_api.readSystemConf(); };
    environment.fontConfText = [this] { return m_api.readFontConf(); };
    environment.secondsNow = [] { return QDateTime::currentSecsSinceEpoch(); };
    environment.nickName = [this] { return m_controller->agent().nickName; };
    environment.saveSystemConf = [this](const QString &text) { return m_api.saveSystemConf(text); };
    environment.soundFolder = m_api.dataFolder().soundDir();
    NotificationsController::HotKeyActions actions;
    actions.openColleague = [this](const QString &uid, const QString &description) {
        openColleagueConversation(uid, description);
    };
    actions.takeNextPlayer = [this] { getPlayer(QString()); };
    actions.selectPlayer = [this](const QString &uid) { m_sessions->selectPlayer(uid); };
    actions.hideLoginUi = [this] { emit hideLoginUi(); };
    m_notifications =
        new NotificationsController(m_controller->state(), pages, *m_attention, environment, actions, this);
    connect(m_attention, &DesktopAttention::hotKeyPressed, m_notifications, &NotificationsController::hotKeyPressed);

    PresenceController::Environment presence;
    presence.systemConf = environment.systemConf;
    presence.idleMilliseconds = [] { return platform::idleMilliseconds(); };
    presence.askForOnePlayer = [this] { m_team->getPlayerNotRight(QString()); };
    m_presence = new PresenceController(*m_controller, pages, *this, presence, this);
}

namespace {

// The corner toast tells of a player handed over while the window is out of sight.
class TipsPushArrival : public ArrivalToast {
public:
    void slideIn(const QString &uid, const QString &text, int shownMs) override
    {
        windows::TipsPush::instance()->slideIn(uid, text, shownMs);
    }
};

} // namespace

void TarvoDesk_Service::buildSecondaryWindows()
{
    m_smallWindows = new windows::SmallWindows(this, m_pageHttp, m_api);
    connect(m_smallWindows, &windows::SmallWindows::submit_toChangeAfk, this, &TarvoDesk_Service::changeUserStatus_afk);
    connect(m_smallWindows, &windows::SmallWindows::playerNeedCheckVersion, this,
            &TarvoDesk_Service::checkVersionPlayer);

    m_playerWindows = new windows::PlayerWindows(m_api.dataFolder(), m_pageHttp, this, this);
    m_sessionsHost->setPlayerDetailFollower([this] { m_playerWindows->followSelection(playerDetailData()); });
    connect(m_playerWindows, &windows::PlayerWindows::changeNoteNameEnd, this,
            [this](const QString &uid, const QString &note) { m_sessions->changeNoteNameEndSlots(uid, note); });

    // The shared message box and close confirmation open over this window.
    windows::TvMessageBox::instance()->setPlacementOwner(this);
    windows::CloseConfirm::instance()->setPlacementOwner(this);

    windows::TipsPush *toast = windows::TipsPush::instance();
    toast->setMainWindow(this);
    connect(toast, &windows::TipsPush::tipsSelectPlayer, this,
            [this](const QString &uid) { m_sessions->selectPlayer(uid); });
    m_arrivalToast = std::make_unique<TipsPushArrival>();
    m_sessions->setArrivalToast(m_arrivalToast.get());

    m_iconFetcher = new HttpPictureFetcher(this);
    m_productIcons = std::make_unique<ProductIcons>(
        *m_iconFetcher, [this](const QString &code) { return m_api.dataFolder().productIconDir(code); });

    m_teamHost = std::make_unique<TeamWindowHost>(*this, m_pageHttp);
    m_team = new TeamController(
        *m_controller, *m_sessions, WorkstationPages{m_protocolPage, m_userListPage, m_chatPage, m_actionCenterPage},
        *m_teamHost, [this](const QString &key) { return m_api.getSystemConf(key); }, this);
    connect(m_teamHost->requestWindow(), &windows::ChangeService::changeServiceRun, m_team,
            &TeamController::changeServiceRunRequest);
    connect(m_teamHost->confirmWindow(), &windows::ChangeService::changeServiceConfirmRun, m_team,
            &TeamController::sendChangeServiceConfirmRun);
    windows::ServiceWindows *service = m_teamHost->serviceWindows();
    connect(service, &windows::ServiceWindows::assignServiceGetPlayer, m_team,
            &TeamController::assignServiceGetPlayerSlot);
    connect(service, &windows::ServiceWindows::openServiceDetail, m_team, &TeamController::openServiceDetail);
    connect(service, &windows::ServiceWindows::sendServiceSignals, m_team, &TeamController::sendServiceBroadcastSlot);
    connect(service, &windows::ServiceWindows::needCreateMessage, this,
            [this](const QString &uid, const QString &nickName, const QString &avatarUrl) {
                m_chat->openMessageManageForUid(uid, nickName, avatarUrl);
            });

    // Back at the login window nothing of the working day may stay on top of it.
    connect(this, &TarvoDesk_Service::showLoginUi, this, [this] {
        m_smallWindows->hideAll();
        m_playerWindows->hideAll();
        if (m_systemConfig)
            m_systemConfig->saveAndHide();
        m_teamHost->hideAll();
    });
}

void TarvoDesk_Service::startTimers()
{
    auto *tray = new QTimer(this);
    connect(tray, &QTimer::timeout, this, &TarvoDesk_Service::checkTaskIcon);
    tray->start(kTrayTickMs);

    QTimer::singleShot(kSignCheckMs, this, &TarvoDesk_Service::checkSignStatus);

    auto *heartbeat = new QTimer(this);
    connect(heartbeat, &QTimer::timeout, this, &TarvoDesk_Service::heartBotFiveSecound);
    heartbeat->start(kHeartbeatMs);

    m_versionTimer = new QTimer(this);
    m_versionTimer->setSingleShot(true);
    connect(m_versionTimer, &QTimer::timeout, this, &TarvoDesk_Service::checkVersionUpdate);
    m_versionTimer->start(kVersionCheckMs);

    m_uiLoadTimer = new QTimer(this);
    m_uiLoadTimer->setInterval(kUiLoadCheckMs);
    connect(m_uiLoadTimer, &QTimer::timeout, this, &TarvoDesk_Service::checkUIHasLoaded);
}

void TarvoDesk_Service::connectButtons()
{
    const WorkstationForm &f = m_form;
    connect(f.closeButton, &QPushButton::clicked, this, &TarvoDesk_Service::closeSelf);
    connect(f.smallButton, &QPushButton::clicked, this, &TarvoDesk_Service::smallSelf);
    connect(f.maxButton, &QPushButton::clicked, this, &TarvoDesk_Service::maxSelf);
    connect(f.helpButton, &QPushButton::clicked, this, &TarvoDesk_Service::clickHelp);
    connect(f.setButton, &QPushButton::clicked, this, &TarvoDesk_Service::openConfigPanel);
    connect(f.moveButton, &QPushButton::pressed, this, &TarvoDesk_Service::changeWindowSize);
    connect(f.moveButton2, &QPushButton::pressed, this, &TarvoDesk_Service::changeWindowSize2);
    // The grips take the press, so their release comes to them rather than to the window.
    for (QPushButton *grip : {f.moveButton, f.moveButton2})
        connect(grip, &QPushButton::released, this, [this] {
            if (const auto frame =
                    m_geometry.releaseGrip(QCursor::pos(), geometry(), screen()->virtualGeometry().width()))
                applyFrame(*frame);
        });
    connect(f.userIcon, &QPushButton::clicked, this, &TarvoDesk_Service::showOnlineStatusDialog);
    connect(f.username, &QPushButton::pressed, this, &TarvoDesk_Service::showChangeNickName);
    connect(f.changeNickNameText, &QLineEdit::editingFinished, this, &TarvoDesk_Service::changeNickName);
    connect(f.inputAutoReply, &QPushButton::pressed, this, &TarvoDesk_Service::showChangeAutoReply);
    connect(f.editWelcomeSay, &QLineEdit::editingFinished, this, &TarvoDesk_Service::changeAutoReply);
    connect(f.openSystemNotice, &QPushButton::clicked, this, &TarvoDesk_Service::openSystemNoticeClick);
    connect(f.openConsole, &QPushButton::clicked, this, qOverload<>(&TarvoDesk_Service::openConsoleClick));
    connect(f.signIn, &QPushButton::clicked, this, &TarvoDesk_Service::signInClick);
    connect(f.signOut, &QPushButton::clicked, this, &TarvoDesk_Service::signOutClick);
    connect(f.openServiceManage, &QPushButton::clicked, this, qOverload<>(&TarvoDesk_Service::openServiceManageClick));
    connect(f.sendCast, &QPushButton::clicked, this, qOverload<>(&TarvoDesk_Service::openServiceBroadcastClick));
    connect(f.chatViewButton, &QPushButton::clicked, this, &TarvoDesk_Service::changeToChatView);
    connect(f.gongdanViewButton, &QPushButton::clicked, this, &TarvoDesk_Service::changeToJobOrderView);
    connect(f.checkViewButton, &QPushButton::clicked, this, &TarvoDesk_Service::changeToCheckView);
    connect(f.dataViewButton, &QPushButton::clicked, this, &TarvoDesk_Service::changeToDataView);
    // The transfer right is tested first; the transfer window opens only with it.
    connect(f.changeService, &QPushButton::clicked, this, [this] { m_workViews->transferPressed(); });
    // Screen capture: the chosen area lands on the clipboard, and the chat input takes the focus so
    // that Ctrl+V pastes it. A press while a capture runs is ignored by the loader.
    auto *capture = new ScreenCapture(ScreenCapture::installedPluginFolder(), this);
    connect(f.cutScreen, &QPushButton::clicked, capture, [capture, input = QPointer<QTextEdit>(f.chatInputBox)] {
        if (capture->beginCutScreen() == ScreenCapture::Outcome::Taken && input) {
            input->window()->activateWindow();
            input->setFocus(Qt::OtherFocusReason);
        }
    });
}

void TarvoDesk_Service::buildPresenceMenu()
{
    m_presenceMenu = new QMenu(this);
    m_presenceMenu->setObjectName(QStringLiteral("statusMenu"));
    m_presenceMenu->setStyleSheet(menuStyleSheet());
    m_presenceEntries << qMakePair(m_presenceMenu->addAction(icon("online-9.png"), QStringLiteral("在线(接受指派)"),
                                                             this, [this] { changeUserStatus_online(); }),
                                   int(PresenceController::StatusOnline));
    const struct {
        const char *picture;
        const char *text;
        const char *slot;
        int code;
    } absences[] = {{"afk.png", "离席中", "changeUserStatus_afk_before", PresenceController::StatusAway},
                    {"meeting.png", "会议中", "changeUserStatus_meeting", PresenceController::StatusMeeting},
                    {"fan.png", "用餐中", "changeUserStatus_dinner", PresenceController::StatusDinner},
                    {"xiu.png", "小休中", "changeUserStatus_xiu", PresenceController::StatusShortRest},
                    {"getVip.png", "VIP客服", "changeUserStatus_vip", PresenceController::StatusVipService}};
    for (const auto &absence : absences) {
        const char *slot = absence.slot;
        QAction *entry = m_presenceMenu->addAction(icon(absence.picture), QString::fromUtf8(absence.text), this,
                                                   [this, slot] { QMetaObject::invokeMethod(this, slot); });
        m_presenceEntries << qMakePair(entry, absence.code);
        if (QLatin1String(slot) == QLatin1String("changeUserStatus_vip"))
            m_vipEntry = entry;
    }
    m_presenceMenu->addAction(icon("Sign-out.png"), QStringLiteral("切换帐号"), this, [this] { changeAccountSlot(); });
    connect(m_presenceMenu, &QMenu::aboutToShow, this, &TarvoDesk_Service::markPresence);
    connect(m_presenceMenu, &QMenu::aboutToHide, this, [this] {
        // The press that closes the menu must not also start a window move.
        QTimer::singleShot(0, this, [this] { m_controller->state().statusMenuShown = false; });
    });
}

void TarvoDesk_Service::setLoginData(const QString &socketHost, const QString &socketPort,
                                     const api::AgentRecord &agent)
{
    qCDebug(lcWorkstation) << "agent handed over by the login";
    m_api.setUid(agent.uid);
    m_api.setToken(agent.token);
    m_api.setUsername(agent.username);
    m_api.setAvatarUrl(agent.avatarUrl);
    m_api.setCompanyId(agent.companyId);
    m_api.socketHost = socketHost;
    m_api.socketPort = socketPort;

    // Every per-agent state starts afresh: nothing of a previous agent (presence, welcome text, head
    // picture, typed text, idle away) carries over to the next one.
    m_controller->beginLogin(agent);
    m_sessions->beginLogin(agent.uid);
    m_team->beginLogin();
    m_presence->beginLogin();
    m_chat->beginLogin();
    m_workViews->changeToChatView();

    m_form.username->setText(agent.nickName);
    m_form.inputAutoReply->setText(agent.welcomeSay.isEmpty() ? m_form.editWelcomeSay->placeholderText()
                                                              : agent.welcomeSay);
    m_form.editWelcomeSay->hide();
    m_form.inputAutoReply->show();
    m_form.headImage->setPixmap(WorkstationForm::defaultHeadPicture());
    loadAgentAvatar(agent.uid, agent.avatarUrl);

    // A fresh page for every login: nothing of the previous agent's connection survives.
    m_protocolPage->usePage(new web::QtWebViewForUA);
    m_protocolPage->setRemoteAccess(true);
    QObject::disconnect(m_protocolPage, &web::PageHost::ready, this, nullptr);
    connect(m_protocolPage, &web::PageHost::ready, this, [this] { imProcessLoadEnd(true); });
    m_protocolPage->load(QUrl(QLatin1String(kProtocolPage)));

    const bool seesOverview = agent.hasRight(QStringLiteral("tools@seeServiceManage"));
    m_form.openServiceManage->setVisible(seesOverview);
    // The tray menu outlives a change of account: its entry follows the new agent's right.
    if (m_trayManageAction)
        m_trayManageAction->setVisible(seesOverview);
    m_vipEntry->setVisible(agent.hasRight(QStringLiteral("tools@getVipPlayer")));
    m_notifications->applySystemConfig();

    // The session list keeps the agent it was given when it loaded; a new login tells it the new
    // one.
    if (m_userListPage->isReady())
        m_controller->userListReady();
    // The chat page likewise fetches history as the agent it was told of.
    if (m_chatPage->isReady()) {
        m_chat->pushChatSettings();
        m_translation->pushTranslationSettings();
    }
}

void TarvoDesk_Service::setFeatureRights(const QMap<QString, QString> &featureRights)
{
    m_controller->setFeatureRights(featureRights);
    // The action centre keeps what it was handed when it loaded: each login hands it the agent, the
    // rights and the recent players again.
    if (m_actionCenterPage->isReady())
        actionCenterLoadEnd(true);
}

void TarvoDesk_Service::loadAgentAvatar(const QString &uid, const QString &avatarUrl)
{
    const QString path = cacheAgentAvatar(m_api.dataFolder().userFilesIconDir(), uid, avatarUrl);
    if (path.isEmpty())
        return;
    const QImage picture = roundedPicture(path, kHeadPictureSide, kHeadPictureSide, devicePixelRatioF());
    if (!picture.isNull())
        m_form.headImage->setPixmap(QPixmap::fromImage(picture));
}

// ---- pages ------------------------------------------------------------------------------------

void TarvoDesk_Service::imProcessLoadEnd(bool)
{
    qCDebug(lcWorkstation) << "protocol page ready";
    const api::DeploymentSettings &settings = m_api.deploymentSettings();
    m_protocolPage->call(web::PageCall(QStringLiteral("setServerAddress"))
                             .literal(settings.socketUrl)
                             .literal(settings.serviceBaseUrl)
                             .literal(settings.socketPort));
    m_controller->protocolPageReady();
}

void TarvoDesk_Service::userListLoadEnd(bool)
{
    qCDebug(lcWorkstation) << "user list page ready";
    m_controller->userListReady();
    announcePageSize(m_userListPage);
}

void TarvoDesk_Service::sayBoxLoadEnd(bool)
{
    qCDebug(lcWorkstation) << "chat page ready";
    m_controller->chatPageReady();
    m_chat->pushChatSettings();
    m_translation->pushTranslationSettings();
    announcePageSize(m_chatPage);
}

void TarvoDesk_Service::actionCenterLoadEnd(bool)
{
    qCDebug(lcWorkstation) << "action centre page ready";
    m_controller->actionCenterReady(m_api.recentPlayersJson(m_controller->agent().uid));
    announcePageSize(m_actionCenterPage);
}

void TarvoDesk_Service::checkAuthSuccess(const QString &answer)
{
    qCDebug(lcWorkstation) << "the real-time service answered the announcement:" << answer;
    m_controller->checkAuthSuccess(answer);
}

void TarvoDesk_Service::checkUIHasLoaded()
{
    m_controller->checkUIHasLoaded();
}

void TarvoDesk_Service::imProcessError(const QString &text)
{
    m_controller->imProcessError(text);
}

void TarvoDesk_Service::reloadLogin()
{
    m_controller->reloadLogin();
}

// ---- timers -----------------------------------------------------------------------------------

void TarvoDesk_Service::heartBotFiveSecound()
{
    QList<NotificationsController::SessionActivity> activity;
    for (const PlayerRecord &session : m_sessions->sessions())
        activity.append({session.uid, session.lastActive});
    m_notifications->checkWaitingWarnings(activity, m_sessions->currentSession().uid);
    m_presence->checkIdleAway();
    m_controller->heartbeat();
}

void TarvoDesk_Service::checkTaskIcon()
{
    m_notifications->checkTaskIcon();
}

void TarvoDesk_Service::checkSignStatus()
{
    m_controller->checkSignStatus();
}

void TarvoDesk_Service::checkVersionUpdate()
{
    if (m_versionTimer)
        m_versionTimer->deleteLater();
    m_controller->checkVersion(false);
}

void TarvoDesk_Service::checkVersionPlayer()
{
    m_controller->checkVersion(true);
}

void TarvoDesk_Service::noUpdateTipsSlots()
{
    m_controller->noUpdateTips();
}

void TarvoDesk_Service::checkVersionUpdateResult(const QString &answer)
{
    m_update->answerArrived(answer, m_controller->state());
}

// ---- tray -------------------------------------------------------------------------------------

void TarvoDesk_Service::createTrayIcon()
{
    if (m_trayIcon) {
        m_trayIcon->setVisible(true);
        return;
    }
    m_trayIcon = new QSystemTrayIcon(QIcon(QStringLiteral(":/Icon/Resources/icon/system.ico")));
    m_trayIcon->setToolTip(m_controller->trayToolTip());

    m_trayMenu = new QMenu(this);
    m_trayMenu->setObjectName(QStringLiteral("notfiyMenu")); // the menu's fixed name
    m_trayMenu->setStyleSheet(menuStyleSheet());
    m_presenceEntries << qMakePair(m_trayMenu->addAction(icon("online-9.png"), QStringLiteral("在线状态"), this,
                                                         [this] { changeUserStatus_online(); }),
                                   int(PresenceController::StatusOnline));
    m_presenceEntries << qMakePair(
        m_trayMenu->addAction(icon("afk.png"), QStringLiteral("离开"), this, [this] { changeUserStatus_afk_before(); }),
        int(PresenceController::StatusAway));
    m_trayMenu->addAction(icon("Sign-out.png"), QStringLiteral("切换帐号"), this, [this] { changeAccountSlot(); });
    m_trayMenu->addSeparator();
    // Switches "closeSound" of the agent's configuration, the one sound setting.
    m_soundEntry = m_trayMenu->addAction(soundEntryText(m_notifications->soundOn()), this, [this] {
        m_notifications->toggleSound();
        m_soundEntry->setText(soundEntryText(m_notifications->soundOn()));
    });
    m_trayMenu->addAction(QStringLiteral("打开控制台") + QString(12, QLatin1Char(' ')), this,
                          [this] { openConsoleClick(true); });
    m_trayMenu->addSeparator();
    m_trayMenu->addAction(icon("tools_bordcast.png"), QStringLiteral("发送广播"), this,
                          [this] { openServiceBroadcastClick(true); });
    m_trayManageAction = m_trayMenu->addAction(icon("tools_setting.png"), QStringLiteral("客服管理"), this,
                                               [this] { openServiceManageClick(true); });
    m_trayManageAction->setVisible(m_controller->agent().hasRight(QStringLiteral("tools@seeServiceManage")));
    m_trayMenu->addSeparator();
    m_trayMenu->addAction(QStringLiteral("立即退出"), this, [this] { closeApplication(true); });
    m_trayIcon->setContextMenu(m_trayMenu);
    // The configuration window or another agent's sign-in may have changed both since last time.
    connect(m_trayMenu, &QMenu::aboutToShow, this, [this] {
        m_soundEntry->setText(soundEntryText(m_notifications->soundOn()));
        markPresence();
    });

    connect(m_trayIcon, &QSystemTrayIcon::activated, this, &TarvoDesk_Service::iconIsActived);
    m_trayIcon->setVisible(true);
}

void TarvoDesk_Service::markPresence()
{
    // The presence the service confirmed; offline, no entry is the agent's presence.
    const bool live = m_controller->state().connectionLive;
    const int status = m_controller->agent().status;
    for (const auto &[entry, code] : std::as_const(m_presenceEntries)) {
        const bool current = live && PresenceController::entryMarks(code, status);
        entry->setCheckable(true);
        entry->setChecked(current);
        // Menus with icons draw no check mark: the current presence is set in bold brand green.
        QFont font = entry->font();
        font.setBold(current);
        entry->setFont(font);
    }
}

void TarvoDesk_Service::iconIsActived(QSystemTrayIcon::ActivationReason reason)
{
    m_controller->trayActivated(activationOf(reason));
}

// ---- leaving ----------------------------------------------------------------------------------

void TarvoDesk_Service::closeSelf()
{
    m_controller->closeSelf();
}

void TarvoDesk_Service::smallSelf()
{
    showMinimized();
}

void TarvoDesk_Service::closeApplication(bool)
{
    m_controller->quitRequested();
}

void TarvoDesk_Service::changeAccountSlot(bool)
{
    m_controller->changeAccount();
}

void TarvoDesk_Service::meessageCallback(int code)
{
    if (code == windows::MessageCallbackType::TakeAssignedPlayer)
        m_team->takeAssignedPlayer();
    else
        m_controller->messageCallback(code);
}

void TarvoDesk_Service::closeMeessageCallback(int code)
{
    if (code == windows::MessageCallbackType::TakeAssignedPlayer)
        m_team->takeAssignedPlayer();
    else
        m_controller->closeMessageCallback(code);
}

// ---- header -----------------------------------------------------------------------------------

void TarvoDesk_Service::clickHelp()
{
    m_smallWindows->toggleHelp();
}

windows::SystemConfig *TarvoDesk_Service::systemConfig() const
{
    return m_systemConfig;
}

void TarvoDesk_Service::openConfigPanel()
{
    if (m_systemConfig) {
        m_systemConfig->open(m_controller->agent());
        return;
    }
    m_systemConfig =
        new windows::SystemConfig(m_controller->agent(), windows::systemConfigEnvironment(m_api), m_pageHttp, this);
    connect(m_systemConfig, &windows::SystemConfig::reLoadSystemConfig, this, &TarvoDesk_Service::reLoadInitSystemConf);
    connect(m_systemConfig, &windows::SystemConfig::playerNeedCheckVersion, this,
            &TarvoDesk_Service::checkVersionPlayer);
    connect(m_systemConfig, &windows::SystemConfig::sendChangeNickName, this,
            &TarvoDesk_Service::changeNickNameFromConfigUi);
    connect(m_systemConfig, &windows::SystemConfig::accountValuesSaved, this,
            [this](const QString &uid, const QMap<QString, QString> &values) {
                // An answer for the agent before a change of account changes nothing now.
                api::AgentRecord &agent = m_controller->agentRecord();
                if (uid != agent.uid)
                    return;
                if (values.contains(QStringLiteral("autoGetPlayerNum")))
                    agent.autoGetPlayerNum = values.value(QStringLiteral("autoGetPlayerNum"));
                if (values.contains(QStringLiteral("mustPutOrder")))
                    agent.mustPutOrder = values.value(QStringLiteral("mustPutOrder")).toInt();
                if (values.contains(QStringLiteral("productList")))
                    agent.productList = values.value(QStringLiteral("productList"));
                if (values.contains(QStringLiteral("nickName"))) {
                    agent.nickName = values.value(QStringLiteral("nickName"));
                    m_form.username->setText(agent.nickName);
                }
            });
    connect(m_systemConfig, &windows::SystemConfig::accountValuesRefused, this, &TarvoDesk_Service::showMessageSlots);
    m_systemConfig->showFadeIn();
}

void TarvoDesk_Service::reLoadInitSystemConf()
{
    m_notifications->applySystemConfig();
    m_translation->pushTranslationSettings();
}

void TarvoDesk_Service::openSystemNoticeClick()
{
    m_smallWindows->openSystemNotice(m_controller->agent());
}

void TarvoDesk_Service::showCenterTips(const QString &text)
{
    m_smallWindows->showCenterTips(text, m_controller->agent(), m_api.getSystemConf(QStringLiteral("showNotice")));
}

void TarvoDesk_Service::showMessageSlots(const QString &text)
{
    windows::TvMessageBox::instance()->showTimedMessage(text, kMessageShownMs);
}

void TarvoDesk_Service::updateProductList(const QString &productListBase64)
{
    m_sessions->updateProductList(productListBase64);
    m_productIcons->productListArrived(productListBase64);
}

void TarvoDesk_Service::showSuccessMessage(const QString &text)
{
    windows::TvMessageBox::instance()->showTimedMessage(text, kMessageShownMs, windows::TvMessageBox::Look::Success);
}

void TarvoDesk_Service::openConsoleClick()
{
    if (!QDesktopServices::openUrl(QUrl(m_api.getLoginPageUrl())))
        qCWarning(lcWorkstation) << "the system browser did not open the web console";
}

void TarvoDesk_Service::openConsoleClick(bool)
{
    openConsoleClick();
}

void TarvoDesk_Service::showChangeNickName()
{
    // The nickname is edited in place, like the welcome text.
    m_form.changeNickNameText->setText(m_form.username->text());
    m_form.username->hide();
    m_form.changeNickNameText->show();
    m_form.changeNickNameText->setFocus();
    m_form.changeNickNameText->selectAll();
}

void TarvoDesk_Service::changeNickName()
{
    if (m_form.changeNickNameText->isHidden())
        return; // editingFinished also comes with the focus leaving a hidden editor
    m_form.changeNickNameText->hide();
    const QString text = m_form.changeNickNameText->text().trimmed();
    if (!text.isEmpty()) {
        m_form.username->setText(text);
        m_controller->nicknameEdited(text);
    }
    m_form.username->show();
}

void TarvoDesk_Service::changeNickNameFromConfigUi(const QString &text)
{
    m_form.username->setText(text);
}

void TarvoDesk_Service::showChangeAutoReply()
{
    m_form.editWelcomeSay->setText(m_controller->agent().welcomeSay);
    m_form.inputAutoReply->hide();
    m_form.editWelcomeSay->show();
    m_form.editWelcomeSay->setFocus();
}

void TarvoDesk_Service::changeAutoReply()
{
    if (m_form.editWelcomeSay->isHidden())
        return;
    m_form.editWelcomeSay->hide();
    const QString text = m_form.editWelcomeSay->text();
    m_form.inputAutoReply->setText(text.isEmpty() ? m_form.editWelcomeSay->placeholderText() : text);
    m_form.inputAutoReply->show();
    m_controller->autoReplyEdited(text);
}

// ---- connection and presence ----------------------------------------------------------------

void TarvoDesk_Service::disconnect(const QString &)
{
    // Only a live connection that drops is news: the close after going offline for good (another
    // login, change of account) must not cover the question that is being asked then.
    const bool wasLive = m_controller->state().connectionLive;
    m_controller->disconnected();
    m_notifications->playSound(NotificationsController::SoundOffline);
    // An agent looking at the window learns why it went grey; a hidden one hears the sound.
    if (wasLive && isVisible() && !isMinimized())
        showMessageSlots(kConnectionLostNotice);
}

void TarvoDesk_Service::otherLogined(const QString &)
{
    m_controller->otherLogined();
    m_notifications->playSound(NotificationsController::SoundOffline);
}

void TarvoDesk_Service::showSignTips(const QString &text, const QString &signNo, const QString &needSign)
{
    m_controller->showSignTips(text, signNo, needSign);
}

void TarvoDesk_Service::signInClick()
{
    m_controller->signStatus(false);
}

void TarvoDesk_Service::signOutClick()
{
    m_controller->signStatus(true);
}

void TarvoDesk_Service::showOnlineStatusDialog()
{
    m_controller->state().statusMenuShown = true;
    m_presenceMenu->popup(QCursor::pos());
}

void TarvoDesk_Service::changeUserStatus_online(bool)
{
    m_controller->setAgentStatus(PresenceController::StatusOnline, QString());
}

void TarvoDesk_Service::changeUserStatus_afk_before(bool)
{
    m_smallWindows->openAwayWindow();
}

void TarvoDesk_Service::changeUserStatus_afk(const QString &reason)
{
    m_controller->setAgentStatus(PresenceController::StatusAway, reason);
}

void TarvoDesk_Service::changeUserStatus_meeting(bool)
{
    m_controller->setAgentStatus(PresenceController::StatusMeeting, QString());
}

void TarvoDesk_Service::changeUserStatus_dinner(bool)
{
    m_controller->setAgentStatus(PresenceController::StatusDinner, QString());
}

void TarvoDesk_Service::changeUserStatus_xiu(bool)
{
    m_controller->setAgentStatus(PresenceController::StatusShortRest, QString());
}

void TarvoDesk_Service::changeUserStatus_vip(bool)
{
    m_controller->setAgentStatus(PresenceController::StatusVipService, QString());
}

void TarvoDesk_Service::pushServiceStatusChange(const QString &base64)
{
    m_presence->pushServiceStatusChange(base64);
}

void TarvoDesk_Service::returnNowPlayer(const QString &count)
{
    m_presence->returnNowPlayer(count);
}

void TarvoDesk_Service::updateWaitUserNum(const QString &count)
{
    m_notifications->updateWaitUserNum(count);
    m_teamHost->overviewUpdateWaitUserNum(count);
}

// ---- geometry ---------------------------------------------------------------------------------

void TarvoDesk_Service::setWindowSize(int widthDelta, int heightDelta)
{
    resizeBy(widthDelta, heightDelta);
}

void TarvoDesk_Service::resizeBy(int widthDelta, int heightDelta)
{
    applyFrame(m_geometry.resizedBy(geometry(), widthDelta, heightDelta));
}

void TarvoDesk_Service::maxSelf()
{
    const QRect frame = m_geometry.toggleMaximized(geometry(), QGuiApplication::primaryScreen()->availableGeometry());
    setGeometry(frame);
}

void TarvoDesk_Service::changeWindowSize()
{
    m_geometry.pressGrip(ui::FramelessGeometry::Grip::BottomRight, QCursor::pos());
}

void TarvoDesk_Service::changeWindowSize2()
{
    m_geometry.pressGrip(ui::FramelessGeometry::Grip::TopRight, QCursor::pos());
}

void TarvoDesk_Service::applyFrame(const QRect &frame)
{
    setGeometry(frame);
    m_api.saveToolsSize(frame.width(), frame.height());
}

void TarvoDesk_Service::announcePageSize(web::PageHost *page)
{
    if (!page->isReady())
        return; // a page that is still loading is told its size when it is ready
    const QSize size = page->view()->size();
    page->call(web::PageCall(QStringLiteral("resize")).literal(size.width()).literal(size.height()));
}

bool TarvoDesk_Service::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == m_form.chatInputBox || watched == m_form.fanyiChatInput))
        return chatKeyPressed(watched, static_cast<QKeyEvent *>(event));
    if (event->type() == QEvent::Resize) {
        for (web::PageHost *page : {m_userListPage, m_chatPage, m_actionCenterPage})
            if (watched == page->view())
                announcePageSize(page);
    }
    return ui::TarvoDesk_baseUi::eventFilter(watched, event);
}

void TarvoDesk_Service::placeGrips()
{
    const int grip = WorkstationForm::kGripSize;
    m_form.moveButton->move(width() - grip, height() - grip);
    m_form.moveButton2->move(width() - grip, 0);
    m_form.moveButton->raise();
    m_form.moveButton2->raise();
}

void TarvoDesk_Service::mousePressEvent(QMouseEvent *event)
{
    WorkstationState &state = m_controller->state();
    if (state.statusMenuShown) {
        event->accept();
        return;
    }
    ui::TarvoDesk_baseUi::mousePressEvent(event);
}

void TarvoDesk_Service::windowMoveStarting()
{
    if (const auto frame = m_geometry.restoreForDrag(QGuiApplication::primaryScreen()->availableGeometry()))
        setGeometry(*frame);
}

void TarvoDesk_Service::mouseReleaseEvent(QMouseEvent *event)
{
    m_controller->state().statusMenuShown = false;
    ui::TarvoDesk_baseUi::mouseReleaseEvent(event);
}

void TarvoDesk_Service::changeEvent(QEvent *event)
{
    ui::TarvoDesk_baseUi::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || isMinimized())
        return;
    if (m_form.fanyiChatInput->isVisible())
        m_form.fanyiChatInput->setFocus();
    else
        m_form.chatInputBox->setFocus();
    update();
}

void TarvoDesk_Service::resizeEvent(QResizeEvent *event)
{
    ui::TarvoDesk_baseUi::resizeEvent(event);
    placeGrips();
}

// ---- WorkstationShell -----------------------------------------------------------------------

void TarvoDesk_Service::showUserIcon(const QString &pictureName)
{
    m_form.userIcon->setIcon(QIcon(iconPath(pictureName)));
}

void TarvoDesk_Service::showWindow()
{
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

void TarvoDesk_Service::hideWindow()
{
    hide();
}

void TarvoDesk_Service::showTrayIcon()
{
    createTrayIcon();
}

void TarvoDesk_Service::hideTrayIcon()
{
    if (m_trayIcon)
        m_trayIcon->hide();
}

void TarvoDesk_Service::removeTrayIcon()
{
    delete m_trayIcon;
}

void TarvoDesk_Service::startUiLoadCheck()
{
    m_uiLoadTimer->start();
}

void TarvoDesk_Service::stopUiLoadCheck()
{
    m_uiLoadTimer->stop();
}

void TarvoDesk_Service::askQuestion(const QString &text, int callbackCode)
{
    windows::TvMessageBox::instance()->showCallbackMessage(text, callbackCode);
}

void TarvoDesk_Service::showCloseConfirm(const QString &needSign, int playersInSession)
{
    windows::CloseConfirm *confirm = windows::CloseConfirm::instance();
    confirm->setNeedSign(needSign);
    confirm->setPlayersInSession(playersInSession);
    confirm->setModal(true);
    confirm->showFadeIn();
}

void TarvoDesk_Service::unloadProtocolPage()
{
    QObject::disconnect(m_protocolPage, &web::PageHost::ready, this, nullptr);
    m_protocolPage->load(QUrl(QLatin1String(kInertPage)));
}

void TarvoDesk_Service::quitApplication()
{
    QCoreApplication::exit(0);
}

bool TarvoDesk_Service::serviceOverviewVisible() const
{
    return m_teamHost->overviewVisible();
}

void TarvoDesk_Service::openColleagueConversation(const QString &, const QString &description)
{
    m_sessions->imCreateService(description);
}

windows::PlayerDetailData TarvoDesk_Service::playerDetailData() const
{
    const PlayerRecord &session = m_sessions->currentSession();
    const api::AgentRecord &agent = m_controller->agent();
    windows::PlayerDetailData data;
    data.uid = agent.uid;
    data.token = agent.token;
    data.playerUid = session.uid;
    data.playerProductCode = session.productCode;
    data.userChannel = session.channelName;
    data.roleName = session.userRoleName;
    data.roleServer = session.userRoleServer;
    data.deviceId = session.deviceId;
    data.deviceName = session.deviceName;
    data.deviceOs = session.deviceOs;
    data.username = session.username;
    data.isService = session.isService;
    return data;
}

void TarvoDesk_Service::openPlayerDetail(const QString &)
{
    m_playerWindows->openPlayerDetail(playerDetailData());
}

void TarvoDesk_Service::changePlayerNote(const QString &text)
{
    m_playerWindows->changePlayerNote(text);
}

void TarvoDesk_Service::showTipTag(const QString &type, const QString &value)
{
    const api::AgentRecord &agent = m_controller->agent();
    m_playerWindows->showTipTag(type, value, agent.uid, agent.token, m_sessions->currentSession().productCode);
}

void TarvoDesk_Service::getPlayer(const QString &playerUid)
{
    m_team->getPlayer(playerUid);
}

void TarvoDesk_Service::openServiceDetail(const QString &serviceUid)
{
    m_team->openServiceDetail(serviceUid);
}

void TarvoDesk_Service::openPlayerBoradcastUi(const QString &)
{
    m_team->openPlayerBoradcastUi();
}

void TarvoDesk_Service::openServiceBroadcastClick()
{
    m_team->openPlayerBoradcastUi();
}

void TarvoDesk_Service::openServiceBroadcastClick(bool)
{
    openServiceBroadcastClick();
}

// ---- views and rights -------------------------------------------------------------------------

void TarvoDesk_Service::buildWorkViews()
{
    WorkViewsWindowHost::Actions actions;
    actions.viewUrl = [this](WorkView view) {
        switch (view) {
        case WorkView::JobOrder:
            return m_api.getJobOrderViewUrl();
        case WorkView::Check:
            return m_api.getCheckViewUrl();
        case WorkView::Data:
            return m_api.getDataViewUrl();
        case WorkView::Chat:
            break;
        }
        return QString();
    };
    actions.showNoRights = [this] { m_smallWindows->showNoRights(); };
    // The overview and the transfer window come with the team's flows.
    actions.openServiceOverview = [this] { m_team->openServiceManage(); };
    actions.openTransferWindow = [this] { m_team->openChangeServicePanel(); };
    actions.openPlayerConversation = [this](const QString &uid) { m_sessions->openConversation(uid); };
    m_workViewsHost =
        new WorkViewsWindowHost(m_form, QUrl(m_api.deploymentSettings().portalBaseUrl), std::move(actions), this);
    m_workViews = new WorkViewsController(*m_controller, *m_workViewsHost, this);
    m_workViewsHost->setController(m_workViews);
}

void TarvoDesk_Service::changeToChatView()
{
    m_workViews->changeToChatView();
}

void TarvoDesk_Service::changeToJobOrderView()
{
    m_workViews->changeToJobOrderView();
}

void TarvoDesk_Service::changeToCheckView()
{
    m_workViews->changeToCheckView();
}

void TarvoDesk_Service::changeToDataView()
{
    m_workViews->changeToDataView();
}

void TarvoDesk_Service::orderViewLoadend(bool ok)
{
    if (ok)
        m_workViews->workViewReady(WorkView::JobOrder);
    else
        m_workViews->workViewLoaded(WorkView::JobOrder, false);
}

void TarvoDesk_Service::checkWebViewLoadend(bool ok)
{
    if (ok)
        m_workViews->workViewReady(WorkView::Check);
    else
        m_workViews->workViewLoaded(WorkView::Check, false);
}

void TarvoDesk_Service::dataWebViewLoadend(bool ok)
{
    m_workViews->workViewLoaded(WorkView::Data, ok);
}

void TarvoDesk_Service::showWaitStatus(const QString &status)
{
    m_workViews->showWaitStatus(m_workViews->currentView(), status);
}

void TarvoDesk_Service::concatPlayFromGongdan(const QString &playerUid)
{
    m_workViews->concatPlayFromGongdan(playerUid);
}

void TarvoDesk_Service::openServiceManage(const QString &)
{
    m_workViews->openServiceManage();
}

void TarvoDesk_Service::openServiceManageClick()
{
    openServiceManage(QString());
}

void TarvoDesk_Service::openServiceManageClick(bool)
{
    openServiceManage(QString());
}

} // namespace tarvo::workstation
