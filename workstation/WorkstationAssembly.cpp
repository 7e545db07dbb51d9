/*
 * Builds the working window's logic from a bundle of the API, pages, window, form and shell, then
 * wires it all together. The constructor runs the build steps in a fixed order: the workstation
 * controller first, because later steps take its state and agent, then sessions, attention,
 * secondary windows, team, work views, chat and translation, then one script bridge per page, the
 * form's buttons, the message boxes and finally the timers. Many lambdas capture `this` and reach
 * members made by later steps (`m_chat`, `m_team`, `m_teamShell`), so they must be called only
 * once construction has finished. Login, timer ticks and notices then arrive as slots that fan out
 * to the controllers.
 */
#include "workstation/WorkstationAssembly.h"

#include "api/QApi.h"
#include "platform/IdleTime.h"
#include "ui/TarvoDesk_baseUi.h"
#include "web/PageHost.h"
#include "web/base/TranslationService.h"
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
#include "workstation/ActionCenterBridge.h"
#include "workstation/ChatPageBridge.h"
#include "workstation/ChatWindowShell.h"
#include "workstation/NotificationsWindowShell.h"
#include "workstation/PictureWindowShell.h"
#include "workstation/ProtocolPageBridge.h"
#include "workstation/SessionsWindowShell.h"
#include "workstation/TeamWindowShell.h"
#include "workstation/TranslationWindowShell.h"
#include "workstation/UpdateWindowShell.h"
#include "workstation/UserListBridge.h"
#include "workstation/WorkViewsWindowShell.h"
#include "workstation/WorkstationForm.h"
#include "workstation/core/ChatController.h"
#include "workstation/core/Logging.h"
#include "workstation/core/NotificationsController.h"
#include "workstation/core/PictureActions.h"
#include "workstation/core/PictureFetcher.h"
#include "workstation/core/PresenceController.h"
#include "workstation/core/ProductIcons.h"
#include "workstation/core/SessionsController.h"
#include "workstation/core/TeamController.h"
#include "workstation/core/TranslationController.h"
#include "workstation/core/WorkViewsController.h"
#include "workstation/core/WorkstationController.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QWebEngineView>

namespace tarvo::workstation {

namespace {

// Timer periods in milliseconds: the tray check ticks every 400, the sign check runs once after
// 60000, the heartbeat ticks every 5000, the automatic version check runs once after 30000, and a
// timed message stays up for 2000.
constexpr int kTrayTickMs = 400;
constexpr int kSignCheckMs = 60000;
constexpr int kHeartbeatMs = 5000;
constexpr int kVersionCheckMs = 30000;
constexpr int kMessageShownMs = 2000;
// Shown in the timed message box when a live connection drops while the window is on screen.
const QString kConnectionLostNotice = QStringLiteral("您与服务器断开连接 , 正在尝试重连");

// The corner toast tells of a player handed over while the window is out of sight.
class TipsPushArrival : public ArrivalToast {
public:
    // Forwards to the shared `TipsPush` singleton; the assembly owns this adapter through
    // `m_arrivalToast` and gives only its pointer to the sessions controller.
    void slideIn(const QString &uid, const QString &text, int shownMs) override
    {
        windows::TipsPush::instance()->slideIn(uid, text, shownMs);
    }
};

} // namespace

WorkstationAssembly::WorkstationAssembly(const WorkstationBundle &bundle, QObject *parent)
    : QObject(parent)
    , m_api(bundle.api)
    , m_secondsNow(bundle.secondsNow)
    , m_pages(bundle.pages)
    , m_pageHttp(bundle.pageHttp)
    , m_window(bundle.window)
    , m_form(bundle.form)
    , m_shell(bundle.shell)
    , m_trayIcon(bundle.trayIcon)
{
    // The order is required: `buildSecondaryWindows` uses `m_sessionsShell` and `m_sessions`
    // directly, `buildChat` and `buildTranslation` need `m_smallWindows`, `buildBridges` needs
    // every controller, and the timers start last so that no tick reaches a part not yet built.
    buildWorkstation();
    buildSessions();
    buildAttention();
    buildSecondaryWindows();
    buildTeam();
    buildWorkViews();
    buildChat();
    buildTranslation();
    buildBridges();
    connectForm();
    connectMessageBoxes();
    startTimers();
}

WorkstationAssembly::~WorkstationAssembly() = default;

WorkstationPages WorkstationAssembly::pages() const
{
    // Copies the four page pointers held by the bundle, so every controller gets the same set of
    // pages.
    return WorkstationPages{m_pages.protocol, m_pages.userList, m_pages.chat, m_pages.actionCenter};
}

QString WorkstationAssembly::systemConf(const QString &key) const
{
    return m_api.getSystemConf(key);
}

std::function<QString(const QString &)> WorkstationAssembly::systemConfFunction() const
{
    // The function captures `this`, so it must not be called after the assembly is gone.
    return [this](const QString &key) { return systemConf(key); };
}

const api::AgentRecord &WorkstationAssembly::agent() const
{
    // Valid only after `buildWorkstation` has made `m_controller`.
    return m_controller->agent();
}

void WorkstationAssembly::buildWorkstation()
{
    WorkstationController::Environment environment;
    environment.systemConf = systemConfFunction();
    environment.secondsNow = m_secondsNow;
    environment.clientVersion = m_api.getVersionNumber();
    // The sessions controller is made just below; the count is asked for only later, on leaving.
    environment.playersInSession = [this] { return m_sessions ? m_sessions->playersInSession() : 0; };
    // Relies on `m_teamShell`, which `buildTeam` makes later, so this must be asked only after
    // construction.
    environment.serviceOverviewVisible = [this] { return m_teamShell->overviewVisible(); };
    // The first argument is dropped; only the description reaches the sessions controller's
    // `imCreateService`.
    environment.openColleagueConversation = [this](const QString &, const QString &description) {
        m_sessions->imCreateService(description);
    };
    // The controller's three login signals are connected signal to signal, so the assembly
    // re-emits them to whoever listens to it.
    m_controller = new WorkstationController(pages(), m_shell, environment, this);
    connect(m_controller, &WorkstationController::loadFail, this, &WorkstationAssembly::loadFail);
    connect(m_controller, &WorkstationController::hideLoginUi, this, &WorkstationAssembly::hideLoginUi);
    connect(m_controller, &WorkstationController::showLoginUi, this, &WorkstationAssembly::showLoginUi);

    // The updater beside this program; it runs in this program's working folder, where the data is.
    update::UpdaterLaunch launch{m_api.getVersionNumber(), QCoreApplication::applicationDirPath()};
    // The updater's working folder is the process's current folder, not the program's folder
    // passed above.
    launch.workingFolder = QDir::currentPath();
    launch.bySystemPackage = m_api.deploymentSettings().updatesBySystemPackage;
    // The `updateSet` value is read through a lambda on each call, so a configuration change made
    // after startup is seen.
    m_update = new UpdateWindowShell(
        &m_window, launch, [this] { return systemConf(QStringLiteral("updateSet")); },
        update::ArchiveSource(m_api.deploymentSettings().serviceBaseUrl, m_api.deploymentSettings().updateBaseUrl),
        this);
    connect(m_update, &UpdateWindowShell::noUpdateTips, m_controller, &WorkstationController::noUpdateTips);
}

void WorkstationAssembly::buildSessions()
{
    SessionsController::Environment environment;
    environment.systemConf = systemConfFunction();
    environment.secondsNow = m_secondsNow;
    // Read on each call, so the sessions controller always sees the agent as it stands now, after
    // a login or an account change.
    environment.agent = [this] { return agent(); };
    environment.addRecentPlayer = [this](const QString &agentUid, const api::RecentContact &contact,
                                         const QString &friendType) {
        m_api.addRecentPlayer(agentUid, contact, friendType);
    };
    // The chat is made later; a session arrives only once the pages are up.
    environment.sendTextToPlayer = [this](const QString &uid, const QString &text) {
        m_chat->sendTextToSession(uid, text);
    };
    environment.prepareMessageList = [this](const QString &list) { return m_chat->prepareMessageList(list); };
    // The shell is owned here through `unique_ptr`, and the controller gets it by reference.
    m_sessionsShell = std::make_unique<SessionsWindowShell>(m_window, m_form);
    m_sessions =
        new SessionsController(pages(), *m_sessionsShell, m_controller->state().pendingColleagues, environment, this);
    // The group chat is created as soon as the sessions controller exists, before any login.
    m_sessions->createGroupChat();
}

void WorkstationAssembly::buildAttention()
{
    // Sounds are installed from the data folder before the notifications shell and controller that
    // play them are made.
    installSounds(m_api.dataFolder().soundDir());
    m_notificationsShell = new NotificationsWindowShell(
        &m_window, m_trayIcon, [this](const QString &uid) { return m_api.dataFolder().playerHeadFile(uid); }, this);

    NotificationsController::Environment environment;
    environment.systemConf = systemConfFunction();
    environment.systemConfText = [this] { return m_api.readSystemConf(); };
    environment.fontConfText = [this] { return m_api.readFontConf(); };
    environment.secondsNow = m_secondsNow;
    // The nickname is read when asked, so a name changed in the configuration window (see
    // `accountValuesSaved`) is what notifications use.
    environment.nickName = [this] { return agent().nickName; };
    environment.saveSystemConf = [this](const QString &text) { return m_api.saveSystemConf(text); };
    environment.soundFolder = m_api.dataFolder().soundDir();
    NotificationsController::HotKeyActions actions;
    // As in `buildWorkstation`, the first argument is dropped and only the description is used.
    actions.openColleague = [this](const QString &, const QString &description) {
        m_sessions->imCreateService(description);
    };
    actions.takeNextPlayer = [this] { m_team->getPlayer(QString()); };
    actions.selectPlayer = [this](const QString &uid) { m_sessions->selectPlayer(uid); };
    actions.hideLoginUi = [this] { emit hideLoginUi(); };
    m_notifications =
        new NotificationsController(m_controller->state(), pages(), *m_notificationsShell, environment, actions, this);
    connect(m_notificationsShell, &NotificationsWindowShell::hotKeyPressed, m_notifications,
            &NotificationsController::hotKeyPressed);
    // Every count the queue report or the visible window's refresh shows reaches the overview too.
    m_notificationsShell->setOverviewWaitCountSink([this](const QString &count) {
        // `m_teamShell` is made by `buildTeam`, after this step; a count that arrives before it
        // exists is dropped instead of reaching a null shell.
        if (m_teamShell)
            m_teamShell->overviewUpdateWaitUserNum(count);
    });

    PresenceController::Environment presence;
    // Presence shares the same configuration reader as notifications.
    presence.systemConf = environment.systemConf;
    presence.idleMilliseconds = [] { return platform::idleMilliseconds(); };
    presence.askForOnePlayer = [this] { m_team->getPlayerNotRight(QString()); };
    // The presence controller takes the workstation controller by reference and reports status
    // through it.
    m_presence = new PresenceController(*m_controller, pages(), m_shell, presence, this);
}

void WorkstationAssembly::buildSecondaryWindows()
{
    m_smallWindows = new windows::SmallWindows(&m_window, m_pageHttp, m_api);
    // A reason typed into the away window sets the agent's status to away with that reason.
    connect(m_smallWindows, &windows::SmallWindows::submit_toChangeAfk, this,
            [this](const QString &reason) { m_controller->setAgentStatus(PresenceController::StatusAway, reason); });
    connect(m_smallWindows, &windows::SmallWindows::playerNeedCheckVersion, this,
            &WorkstationAssembly::checkVersionPlayer);

    m_playerWindows = new windows::PlayerWindows(m_api.dataFolder(), m_pageHttp, &m_window, this);
    // The follower rebuilds the detail data on every call, so the player detail window follows the
    // session selected at that moment.
    m_sessionsShell->setPlayerDetailFollower([this] { m_playerWindows->followSelection(playerDetailData()); });
    connect(m_playerWindows, &windows::PlayerWindows::changeNoteNameEnd, m_sessions,
            &SessionsController::changeNoteNameEndSlots);

    // The shared message box and close confirmation open over the main window.
    windows::TvMessageBox::instance()->setPlacementOwner(&m_window);
    windows::CloseConfirm::instance()->setPlacementOwner(&m_window);

    // The toast singleton is told the main window, and a click on a toast selects that player in
    // the sessions controller.
    windows::TipsPush *toast = windows::TipsPush::instance();
    toast->setMainWindow(&m_window);
    connect(toast, &windows::TipsPush::tipsSelectPlayer, m_sessions, &SessionsController::selectPlayer);
    m_arrivalToast = std::make_unique<TipsPushArrival>();
    m_sessions->setArrivalToast(m_arrivalToast.get());

    // The fetcher is parented to the assembly and is shared with the product icons by reference.
    auto *iconFetcher = new HttpPictureFetcher(this);
    m_productIcons = std::make_unique<ProductIcons>(
        *iconFetcher, [this](const QString &code) { return m_api.dataFolder().productIconDir(code); });

    // Back at the login window nothing of the working day may stay on top of it.
    connect(this, &WorkstationAssembly::showLoginUi, this, [this] {
        m_smallWindows->hideAll();
        m_playerWindows->hideAll();
        // The configuration window exists only after the first `openConfigPanel`, so it may still
        // be null here.
        if (m_systemConfig)
            m_systemConfig->saveAndHide();
        m_teamShell->hideAll();
    });
}

void WorkstationAssembly::buildTeam()
{
    TeamWindowShell::TransferSinks sinks;
    // Both sinks call `m_team`, which is assigned two lines below; the team window calls them only
    // later.
    sinks.requested = [this](const QString &request) { m_team->changeServiceRunRequest(request); };
    sinks.answered = [this](const QString &answered) { m_team->sendChangeServiceConfirmRun(answered); };
    m_teamShell = std::make_unique<TeamWindowShell>(m_window, m_pageHttp, std::move(sinks));
    // The team controller takes the workstation and sessions controllers by reference, so both
    // must already exist.
    m_team = new TeamController(*m_controller, *m_sessions, pages(), *m_teamShell, systemConfFunction(), this);
    windows::ServiceWindows *service = m_teamShell->serviceWindows();
    connect(service, &windows::ServiceWindows::assignServiceGetPlayer, m_team,
            &TeamController::assignServiceGetPlayerSlot);
    connect(service, &windows::ServiceWindows::openServiceDetail, m_team, &TeamController::openServiceDetail);
    connect(service, &windows::ServiceWindows::sendServiceSignals, m_team, &TeamController::sendServiceBroadcastSlot);
    // The chat is made later; the request comes only once the window is up.
    connect(service, &windows::ServiceWindows::needCreateMessage, this,
            [this](const QString &uid, const QString &nickName, const QString &avatarUrl) {
                m_chat->openMessageManageForUid(uid, nickName, avatarUrl);
            });
}

void WorkstationAssembly::buildWorkViews()
{
    WorkViewsWindowShell::Actions actions;
    // Maps each remote view to its address from the API, e.g. `WorkView::Check` returns
    // `getCheckViewUrl()`; `Chat` breaks out of the switch and gets an empty `QString`.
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
    // The portal base address comes from the deployment settings and is handed to the shell with
    // the actions.
    m_workViewsShell =
        new WorkViewsWindowShell(m_form, QUrl(m_api.deploymentSettings().portalBaseUrl), std::move(actions), this);
    // The shell and the controller refer to each other: the shell is made first, the controller
    // takes it by reference, then the shell is given the controller once.
    m_workViews = new WorkViewsController(*m_controller, *m_workViewsShell, this);
    m_workViewsShell->setController(m_workViews);
}

void WorkstationAssembly::buildChat()
{
    // The history window is built over a recent-player store for the data folder and client
    // version.
    m_messageManage = new windows::MessageManageOpener(
        api::RecentPlayerStore(m_api.dataFolder(), m_api.getVersionNumber()), m_pageHttp, &m_window);
    // Asking from the history window to serve a player again starts that player through the
    // sessions controller's `localGetPlayer`.
    connect(m_messageManage, &windows::MessageManageOpener::reStartPlayerMessageForLog, m_sessions,
            &SessionsController::localGetPlayer);
    connect(m_messageManage, &windows::MessageManageOpener::openMessageManageImage, m_smallWindows,
            &windows::SmallWindows::openImageAlone);
    connect(this, &WorkstationAssembly::showLoginUi, m_messageManage, &windows::MessageManageOpener::hide);
    // The product list is read when the history opens; for the current session the avatar address
    // is not passed, while any other player is opened by uid with the given avatar.
    const auto openHistory = [this](const QString &uid, const QString &name, const QString &avatarUrl,
                                    bool currentSession) {
        const QString products = m_sessions->productListText();
        if (currentSession)
            m_messageManage->openMessageManageUi(agent(), uid, name, products);
        else
            m_messageManage->openMessageManageForUid(agent(), uid, name, avatarUrl, products);
    };
    // The chat page's view widget is fetched through a lambda each time it is needed.
    m_chatShell = std::make_unique<ChatWindowShell>(
        m_window, m_form, *m_smallWindows, [this] { return agent(); },
        [this]() -> QWidget * { return m_pages.chat->view(); }, openHistory);

    ChatController::Environment environment;
    environment.systemConf = systemConfFunction();
    environment.secondsNow = m_secondsNow;
    environment.agent = [this] { return agent(); };
    // The send-key mode belongs to notifications, which hold the system settings.
    environment.sendKeyMode = [this] { return m_notifications->sendKeyMode(); };
    environment.currentSession = [this] { return m_sessions->currentSession(); };
    environment.session = [this](const QString &uid) { return m_sessions->sessionRecord(uid); };
    environment.setPendingInput = [this](const QString &uid, const QString &html) {
        m_sessions->setPendingInput(uid, html);
    };
    environment.playerMessageArrived = [this] { m_notifications->playerMessageArrived(); };
    environment.readFontConf = [this] { return m_api.readFontConf(); };
    environment.saveFontConf = [this](const QString &name, const QString &size) {
        return m_api.saveFontConf(name, size);
    };
    environment.fontNames = m_api.getFontNames();
    environment.fontSizes = m_api.getFontSizes();
    // A new picture path is the user files folder followed directly by a freshly made file name,
    // with no separator added here.
    environment.newPicturePath = [this] { return m_api.userFilesDir() + api::QApi::newImageFileName(); };
    environment.pictureBase64 = [](const QString &path) { return api::QApi::imageFileToBase64(path); };
    environment.imageFolder = m_api.dataFolder().userImageDir();
    environment.serviceBaseUrl = m_api.getServiceBaseUrl();
    m_chat = new ChatController(m_controller->state(), pages(), *m_chatShell, environment, this);

    const WorkstationForm &f = m_form;
    // Every edit of the chat input reaches `inputEnd`, not only the last one.
    connect(f.chatInputBox, &QTextEdit::textChanged, m_chat, &ChatController::inputEnd);
    // Both input boxes send their events to `eventFilter` below, where key presses go through
    // `chatKeyPressed`.
    f.chatInputBox->installEventFilter(this);
    f.fanyiChatInput->installEventFilter(this);
    connect(f.sendButton, &QPushButton::clicked, m_chat, &ChatController::sendMessage);
    connect(f.cannelButton, &QPushButton::clicked, m_chat, &ChatController::clearMessage);
    connect(f.FaceChose, &QPushButton::clicked, m_chat, &ChatController::openFacePanel);
    connect(f.ImageChose, &QPushButton::clicked, m_chat, &ChatController::selectImageFile);
    connect(f.FontChose, &QPushButton::clicked, m_chat, &ChatController::selectFont);
    connect(f.sendScore, &QPushButton::clicked, m_chat, &ChatController::sendSCore);
    connect(f.sendForm, &QPushButton::clicked, m_chat, &ChatController::sendFormSlot);
    // Both the message box button and the history button open the same message manage window.
    connect(f.messageBox, &QPushButton::clicked, m_chat, &ChatController::openMessageManageUi);
    connect(f.messageHistory, &QPushButton::clicked, m_chat, &ChatController::openMessageManageUi);
    connect(f.fontSelect, &QComboBox::currentIndexChanged, m_chat, &ChatController::userSelectFont);
    connect(f.fontSizeSelect, &QComboBox::currentIndexChanged, m_chat, &ChatController::userSelectFontSize);
    connect(m_smallWindows, &windows::SmallWindows::selectFace, m_chat, &ChatController::selectFaceString);
    connect(m_smallWindows, &windows::SmallWindows::requestSendForm, m_chat, &ChatController::recSendFormSlot);
    // The chat input gets keyboard focus as soon as the chat is wired.
    f.chatInputBox->setFocus();
}

void WorkstationAssembly::buildTranslation()
{
    const api::DeploymentSettings &settings = m_api.deploymentSettings();
    // The signer is parented to the assembly and handed to the chat page, which uses it for
    // translation.
    auto *signer = new web::TranslationService(m_pageHttp, QUrl(settings.translateUrl), this);
    m_pages.chat->setTranslation(signer);

    m_translationShell = std::make_unique<TranslationWindowShell>(m_form, *m_smallWindows);
    TranslationController::Environment environment;
    environment.systemConf = systemConfFunction();
    environment.systemConfText = [this] { return m_api.readSystemConf(); };
    environment.saveSystemConf = [this](const QString &text) { return m_api.saveSystemConf(text); };
    environment.defaultAppId = settings.translateAppId;
    environment.defaultSecret = settings.translateSecret;
    // The lambda holds the signer pointer; both the signer and the controller are children of the
    // assembly.
    environment.useCredentials = [signer](const QString &appId, const QString &secret) {
        signer->setCredentials(appId, secret);
    };
    environment.currentUid = [this] { return m_sessions->currentSession().uid; };
    // True only when the uid is one of the sessions held now.
    environment.hasSession = [this](const QString &uid) { return m_sessions->sessions().contains(uid); };
    environment.setPendingInput = [this](const QString &uid, const QString &html) {
        m_sessions->setPendingInput(uid, html);
    };
    m_translation = new TranslationController(pages(), *m_translationShell, environment, this);

    const WorkstationForm &f = m_form;
    // The layout follows the switch however it changes (a selected player session turns it on
    // without storing anything); a click is the agent's choice, which is stored.
    connect(f.openFanyi, &QCheckBox::toggled, this, [this](bool on) { m_translationShell->showTranslationLayout(on); });
    connect(f.openFanyi, &QCheckBox::clicked, m_translation, &TranslationController::setFanyiMode);
    connect(f.fanyiButton, &QPushButton::clicked, m_translation, &TranslationController::beginFanyi);
    connect(f.setLangButton, &QPushButton::clicked, m_translation, &TranslationController::selectFyLang);
    connect(m_smallWindows, &windows::SmallWindows::selectDefaultLanguage, m_translation,
            &TranslationController::selectDefaultLang);

    // The picture actions work on the action center page and the service address, and use the uid
    // of the session selected at the time of each call.
    m_pictureShell = std::make_unique<PictureWindowShell>(m_window);
    auto *fetcher = new HttpPictureFetcher(this);
    m_pictureActions = new PictureActions(
        *m_pictureShell, *fetcher, m_pages.actionCenter, web::ServiceAddress(QUrl(settings.serviceBaseUrl)),
        [this] { return m_sessions->currentSession().uid; }, this);
}

void WorkstationAssembly::buildBridges()
{
    // Each page gets a bridge of its own, holding only what its scripts call: whatever runs in one
    // page reaches no other page's slots.
    m_pages.protocol->publish(
        new ProtocolPageBridge(*m_controller, *m_sessions, *m_chat, *m_team, *m_presence, *this, this));
    // Each bridge takes only the controllers its page's scripts need; the user list gets neither
    // chat nor translation.
    m_pages.userList->publish(new UserListBridge(*m_sessions, *m_team, *m_presence, *this, this));
    m_pages.chat->publish(
        new ChatPageBridge(*m_sessions, *m_chat, *m_team, *m_translation, *m_pictureActions, *this, this));
    // Only the action center bridge gets the work views controller.
    m_pages.actionCenter->publish(new ActionCenterBridge(*m_sessions, *m_chat, *m_team, *m_workViews, *this, this));
}

void WorkstationAssembly::connectForm()
{
    const WorkstationForm &f = m_form;
    // The help button toggles the help window open and closed.
    connect(f.helpButton, &QPushButton::clicked, m_smallWindows, &windows::SmallWindows::toggleHelp);
    connect(f.setButton, &QPushButton::clicked, this, &WorkstationAssembly::openConfigPanel);
    connect(f.openSystemNotice, &QPushButton::clicked, this, &WorkstationAssembly::openSystemNoticeClick);
    // The sign-in button calls `signStatus(false)` and the sign-out button calls
    // `signStatus(true)`.
    connect(f.signIn, &QPushButton::clicked, m_controller, [this] { m_controller->signStatus(false); });
    connect(f.signOut, &QPushButton::clicked, m_controller, [this] { m_controller->signStatus(true); });
    connect(f.openServiceManage, &QPushButton::clicked, m_workViews, &WorkViewsController::openServiceManage);
    connect(f.sendCast, &QPushButton::clicked, m_team, &TeamController::openPlayerBoradcastUi);
    // The four view buttons go through the work views controller, which decides what `showView`
    // and the page loading do.
    connect(f.chatViewButton, &QPushButton::clicked, m_workViews, &WorkViewsController::changeToChatView);
    connect(f.gongdanViewButton, &QPushButton::clicked, m_workViews, &WorkViewsController::changeToJobOrderView);
    connect(f.checkViewButton, &QPushButton::clicked, m_workViews, &WorkViewsController::changeToCheckView);
    connect(f.dataViewButton, &QPushButton::clicked, m_workViews, &WorkViewsController::changeToDataView);
    // The transfer right is tested first; the transfer window opens only with it.
    connect(f.changeService, &QPushButton::clicked, m_workViews, &WorkViewsController::transferPressed);
}

void WorkstationAssembly::connectMessageBoxes()
{
    // On the shared message box, OK reports `closed` as false and closing reports true; the close
    // confirmation has only an OK path.
    windows::TvMessageBox *box = windows::TvMessageBox::instance();
    connect(box, &windows::TvMessageBox::okButtonClick, this, [this](int code) { messageCallback(code, false); });
    connect(box, &windows::TvMessageBox::closeButtonClick, this, [this](int code) { messageCallback(code, true); });
    connect(windows::CloseConfirm::instance(), &windows::CloseConfirm::okButtonClick, this,
            [this](int code) { messageCallback(code, false); });
}

void WorkstationAssembly::messageCallback(int code, bool closed)
{
    // The take-assigned-player code is handled by the team whichever way the box ends, e.g.
    // closing that box still calls `takeAssignedPlayer`; any other code goes to the controller's
    // close or OK callback.
    if (code == windows::MessageCallbackType::TakeAssignedPlayer)
        m_team->takeAssignedPlayer();
    else if (closed)
        m_controller->closeMessageCallback(code);
    else
        m_controller->messageCallback(code);
}

void WorkstationAssembly::startTimers()
{
    // The tray timer is parented to the assembly and keeps ticking for its whole life.
    auto *tray = new QTimer(this);
    connect(tray, &QTimer::timeout, m_notifications, &NotificationsController::checkTaskIcon);
    tray->start(kTrayTickMs);

    // Runs once, 60000 ms after construction; because the controller is the context, the call is
    // skipped if the controller is gone.
    QTimer::singleShot(kSignCheckMs, m_controller, &WorkstationController::checkSignStatus);

    auto *heartbeat = new QTimer(this);
    connect(heartbeat, &QTimer::timeout, this, &WorkstationAssembly::heartBotFiveSecound);
    heartbeat->start(kHeartbeatMs);

    // The version timer is kept in a member so `checkVersionUpdate` can delete it after its single
    // firing.
    m_versionTimer = new QTimer(this);
    m_versionTimer->setSingleShot(true);
    connect(m_versionTimer, &QTimer::timeout, this, &WorkstationAssembly::checkVersionUpdate);
    m_versionTimer->start(kVersionCheckMs);
}

void WorkstationAssembly::closeWindows()
{
    // Deleting a null pointer does nothing, so this holds whether or not the configuration window
    // was ever opened.
    delete m_systemConfig.data();
    delete m_messageManage;
    // Pointers are set to null after deletion so later checks such as `if (m_teamShell)` or null
    // tests see that the window is gone.
    m_messageManage = nullptr;
    delete m_playerWindows;
    m_playerWindows = nullptr;
    if (m_teamShell)
        m_teamShell->closeWindows();
    delete m_smallWindows;
    m_smallWindows = nullptr;
}

// ---- login ------------------------------------------------------------------------------------

void WorkstationAssembly::beginLogin(const api::AgentRecord &agent)
{
    // Every per-agent state starts afresh: nothing of a previous agent (presence, welcome text, head
    // picture, typed text, idle away) carries over to the next one.
    m_controller->beginLogin(agent);
    // The uid of the new agent goes to sessions, so sessions are kept under that agent.
    m_sessions->beginLogin(agent.uid);
    m_team->beginLogin();
    m_presence->beginLogin();
    m_chat->beginLogin();
    // Each login starts on the chat view, whatever view the previous agent left open.
    m_workViews->changeToChatView();
}

void WorkstationAssembly::followLogin()
{
    // The notification settings are applied again so the new agent's system configuration takes
    // effect.
    m_notifications->applySystemConfig();
    // The session list keeps the agent it was given when it loaded; a new login tells it the new
    // one.
    if (m_pages.userList->isReady())
        m_controller->userListReady();
    // The chat page likewise fetches history as the agent it was told of.
    if (m_pages.chat->isReady()) {
        // Chat settings and translation settings are pushed only when the chat page is ready; a
        // page still loading is not sent them here.
        m_chat->pushChatSettings();
        m_translation->pushTranslationSettings();
    }
}

// ---- timers -----------------------------------------------------------------------------------

void WorkstationAssembly::heartBotFiveSecound()
{
    // Pairs each session's uid with its last activity time; with the selected session's uid,
    // notifications use these to raise waiting warnings.
    QList<NotificationsController::SessionActivity> activity;
    for (const PlayerRecord &session : m_sessions->sessions())
        activity.append({session.uid, session.lastActive});
    m_notifications->checkWaitingWarnings(activity, m_sessions->currentSession().uid);
    // Idle time is checked on the same five-second tick, which may set the agent away.
    m_presence->checkIdleAway();
    // The controller's heartbeat runs last on each tick.
    m_controller->heartbeat();
}

void WorkstationAssembly::checkVersionUpdate()
{
    // Called from inside the timer's own timeout, so the timer is removed with `deleteLater`; the
    // automatic check therefore runs only once, and later checks come from `checkVersionPlayer`.
    if (m_versionTimer)
        m_versionTimer->deleteLater();
    m_controller->checkVersion(false);
}

void WorkstationAssembly::checkVersionPlayer()
{
    // A check asked for by the agent passes true, while the automatic one passes false.
    m_controller->checkVersion(true);
}

void WorkstationAssembly::checkVersionUpdateResult(const QString &answer)
{
    // The update shell gets the server's answer together with the controller's current state.
    m_update->answerArrived(answer, m_controller->state());
}

// ---- notices ----------------------------------------------------------------------------------

void WorkstationAssembly::disconnect(const QString &)
{
    // Only a live connection that drops is news: the close after going offline for good (another
    // login, change of account) must not cover the question that is being asked then.
    const bool wasLive = m_controller->state().connectionLive;
    // `wasLive` is read before this call, so it holds the connection state from before this drop.
    m_controller->disconnected();
    // The offline sound plays on every disconnect, live or not, shown or hidden.
    m_notifications->playSound(NotificationsController::SoundOffline);
    // An agent looking at the window learns why it went grey; a hidden one hears the sound.
    if (wasLive && m_window.isVisible() && !m_window.isMinimized())
        showMessageSlots(kConnectionLostNotice);
}

void WorkstationAssembly::otherLogined(const QString &)
{
    // Another login elsewhere plays the same offline sound but shows no timed message here.
    m_controller->otherLogined();
    m_notifications->playSound(NotificationsController::SoundOffline);
}

void WorkstationAssembly::showMessageSlots(const QString &text)
{
    // The message closes on its own after `kMessageShownMs`, 2000 ms.
    windows::TvMessageBox::instance()->showTimedMessage(text, kMessageShownMs);
}

void WorkstationAssembly::showSuccessMessage(const QString &text)
{
    windows::TvMessageBox::instance()->showTimedMessage(text, kMessageShownMs, windows::TvMessageBox::Look::Success);
}

void WorkstationAssembly::showCenterTips(const QString &text)
{
    // Whether the centre tip is shown follows the `showNotice` system setting, read at each call.
    m_smallWindows->showCenterTips(text, agent(), systemConf(QStringLiteral("showNotice")));
}

void WorkstationAssembly::openSystemNoticeClick()
{
    m_smallWindows->openSystemNotice(agent());
}

void WorkstationAssembly::updateWaitUserNum(const QString &count)
{
    m_notifications->updateWaitUserNum(count);
}

void WorkstationAssembly::updateProductList(const QString &productListBase64)
{
    // The product list goes both to the sessions and to the icon cache, which fetches the icons it
    // needs.
    m_sessions->updateProductList(productListBase64);
    m_productIcons->productListArrived(productListBase64);
}

// ---- the windows about the selected player ----------------------------------------------------

windows::PlayerDetailData WorkstationAssembly::playerDetailData() const
{
    // Built on each call: `uid` and `token` are the agent's, while the player fields come from the
    // session selected now.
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

void WorkstationAssembly::openPlayerDetail(const QString &)
{
    // The argument is ignored; the detail is always that of the selected session.
    m_playerWindows->openPlayerDetail(playerDetailData());
}

void WorkstationAssembly::changePlayerNote(const QString &text)
{
    m_playerWindows->changePlayerNote(text);
}

void WorkstationAssembly::showTipTag(const QString &type, const QString &value)
{
    const api::AgentRecord &agent = m_controller->agent();
    // The agent's uid and token and the selected session's product code go with the tag request.
    m_playerWindows->showTipTag(type, value, agent.uid, agent.token, m_sessions->currentSession().productCode);
}

// ---- the configuration window -----------------------------------------------------------------

windows::SystemConfig *WorkstationAssembly::systemConfig() const
{
    return m_systemConfig;
}

void WorkstationAssembly::openConfigPanel()
{
    // The window is created once and reused; a later open only reopens it with the current agent.
    if (m_systemConfig) {
        m_systemConfig->open(agent());
        return;
    }
    m_systemConfig = new windows::SystemConfig(agent(), windows::systemConfigEnvironment(m_api), m_pageHttp, &m_window);
    connect(m_systemConfig, &windows::SystemConfig::reLoadSystemConfig, this,
            &WorkstationAssembly::reLoadInitSystemConf);
    connect(m_systemConfig, &windows::SystemConfig::playerNeedCheckVersion, this,
            &WorkstationAssembly::checkVersionPlayer);
    connect(m_systemConfig, &windows::SystemConfig::sendChangeNickName, this,
            [this](const QString &text) { m_form.username->setText(text); });
    connect(m_systemConfig, &windows::SystemConfig::accountValuesSaved, this,
            [this](const QString &uid, const QMap<QString, QString> &values) {
                // An answer for the agent before a change of account changes nothing now.
                api::AgentRecord &agent = m_controller->agentRecord();
                // Only keys present in the answer change the agent, e.g. values holding only
                // `nickName` update the name and its label and leave the rest as they were.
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
    connect(m_systemConfig, &windows::SystemConfig::accountValuesRefused, this, &WorkstationAssembly::showMessageSlots);
    // The new window fades in; its connections are made before it shows.
    m_systemConfig->showFadeIn();
}

void WorkstationAssembly::reLoadInitSystemConf()
{
    // After the configuration is reloaded, notifications and the chat page's translation settings
    // follow it.
    m_notifications->applySystemConfig();
    m_translation->pushTranslationSettings();
}

// ---- the chat input boxes ---------------------------------------------------------------------

bool WorkstationAssembly::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses on the two chat input boxes are handled; every other event goes on to the
    // base filter.
    if (event->type() == QEvent::KeyPress && (watched == m_form.chatInputBox || watched == m_form.fanyiChatInput))
        return chatKeyPressed(watched, static_cast<QKeyEvent *>(event));
    return QObject::eventFilter(watched, event);
}

bool WorkstationAssembly::chatKeyPressed(QObject *box, QKeyEvent *event)
{
    const bool input = box == m_form.chatInputBox;
    // A picture paste is flagged only for V in the main input while the clipboard holds a picture;
    // the modifiers are left to the chat controller.
    const bool picture = input && event->key() == Qt::Key_V && ChatWindowShell::clipboardHasPicture();
    // The chat controller decides the action from the box, key and modifiers; this method only
    // carries it out on the widgets.
    const ChatKeyAction action =
        m_chat->keyPressed(input ? ChatBox::Input : ChatBox::Translation, event->key(), event->modifiers(), picture);
    switch (action.kind) {
    case ChatKeyAction::FocusTranslation:
        // Focus moves to the translation box only while it is visible, so the key does nothing
        // when translation is hidden.
        if (m_form.fanyiChatInput->isVisible())
            m_form.fanyiChatInput->setFocus();
        break;
    case ChatKeyAction::FocusChat:
        m_form.chatInputBox->setFocus();
        break;
    case ChatKeyAction::Translate:
        m_translation->beginFanyi();
        break;
    case ChatKeyAction::LineBreak:
        // Only a `QTextEdit` gets the new paragraph; any other watched object is left as it is.
        if (auto *edit = qobject_cast<QTextEdit *>(box)) {
            // A new paragraph, as a plain Return gives: it travels as a line break.
            QTextCursor cursor = edit->textCursor();
            cursor.insertBlock();
            edit->setTextCursor(cursor);
            edit->ensureCursorVisible();
        }
        break;
    default:
        break;
    }
    // Returning true from an event filter stops the key there, so the box never sees a consumed
    // key.
    return action.consumed;
}

} // namespace tarvo::workstation
