/*
 * The main workstation window: it builds the form and four web pages, hands them with itself to a
 * WorkstationAssembly, then forwards button clicks, menu choices, tray activity and page readiness
 * to the controllers. The constructor runs in a fixed order: form, pages, hidden tools and font
 * lists, the UI-load timer, the assembly, the buttons, the presence menu, the grips, and only then
 * page loading. Each login arrives through setLoginData, which passes the agent to the api and the
 * assembly, reuses or reloads the protocol page and applies the agent's rights. The window also
 * carries out the controller's show, hide, tray, question and quit requests, and keeps its
 * frameless geometry in m_geometry, saving each applied size through the api.
 */
#include "workstation/TarvoDesk_Service.h"

#include "api/QApi.h"
#include "ui/ShownMovie.h"
#include "web/PageHost.h"
#include "web/QMyWebPage.h"
#include "web/QtWebViewForUA.h"
#include "web/base/PageCall.h"
#include "web/base/PageHttp.h"
#include "windows/dialogs/CloseConfirm.h"
#include "windows/dialogs/TvMessageBox.h"
#include "windows/small/SmallWindows.h"
#include "windows/transfer/ChangeService.h"
#include "workstation/TeamWindowShell.h"
#include "workstation/core/AgentAvatar.h"
#include "workstation/core/ChatController.h"
#include "workstation/core/Logging.h"
#include "workstation/core/NotificationsController.h"
#include "workstation/core/PresenceController.h"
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
#include <QKeyEvent>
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

// Resource pages loaded into the four page hosts: the protocol page holds the live connection, the
// others draw the user list, the chat and the action centre.
const char *const kProtocolPage = "qrc:/Scripts/Resources/scripts/imProcess.html";
const char *const kUserListPage = "qrc:/Scripts/Resources/scripts/userList.html";
const char *const kChatPage = "qrc:/Scripts/Resources/scripts/sayBox.html";
const char *const kActionCenterPage = "qrc:/Scripts/Resources/scripts/actionCenter.html";
// Loaded in place of the protocol page to close its connection for good.
const char *const kInertPage = "qrc:/Scripts/Resources/scripts/facePanel.html";

// Period of the UI-load check: while the timer runs, the controller's checkUIHasLoaded is called
// this often.
constexpr int kUiLoadCheckMs = 400;
// Side of the agent's rounded head picture; the window's device pixel ratio is passed along with
// it.
constexpr int kHeadPictureSide = 30;

// Prefixes a bare file name with the icon resource folder, e.g. afk.png becomes
// :/Icon/Resources/icon/afk.png.
QString iconPath(const QString &name)
{
    return QStringLiteral(":/Icon/Resources/icon/") + name;
}

QIcon icon(const char *name)
{
    return QIcon(iconPath(QLatin1String(name)));
}

// One style for the presence menu and the tray menu; its checked colour goes with the bold text
// markPresence sets.
QString menuStyleSheet()
{
    return QStringLiteral(
        "QMenu { border: 1px solid #e5e5e5; border-radius: 2px; background: #ffffff; padding: 4px 0; }"
        "QMenu::item { padding: 6px 24px 6px 12px; color: #333333; }"
        "QMenu::item:selected { background: #e8f8f2; }"
        "QMenu::item:checked { color: #1a9e78; }"
        "QMenu::separator { height: 1px; background: #e5e5e5; margin: 4px 0; }");
}

// Translates the tray's reasons into the controller's own: a single and a double click are told
// apart, and every other reason, such as the context menu, becomes Other.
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
    // The form comes first: the pages are placed into its place widgets, and the tools hidden
    // below belong to it.
    m_form = WorkstationForm::build(this);
    buildPages();

    // The tools of the player chat, translation and the send form appear with their flows.
    for (QWidget *tool : std::initializer_list<QWidget *>{m_form.changeService, m_form.sendScore, m_form.setLangButton,
                                                          m_form.sendForm, m_form.openFanyi, m_form.fanyiChatInput,
                                                          m_form.fanyiLoading, m_form.fanyiButton})
        tool->hide();
    // Before the chat is assembled: filling the selectors is not the agent choosing a font.
    m_form.fontSelect->addItems(m_api.getFontNames());
    m_form.fontSizeSelect->addItems(m_api.getFontSizes());
    ui::showMovieWhileShown(m_form.loadingLabel, QStringLiteral(":/Icon/Resources/icon/loading.gif"));
    ui::showMovieWhileShown(m_form.fanyiLoading, QStringLiteral(":/Icon/Resources/icon/loading3.gif"));

    // Only created here; its timeout goes to the controller once the assembly is built, and
    // startUiLoadCheck and stopUiLoadCheck run it.
    m_uiLoadTimer = new QTimer(this);
    m_uiLoadTimer->setInterval(kUiLoadCheckMs);

    // The bundle passes the api, a clock in seconds since the epoch, the pages and their HTTP
    // helper, this window twice, the form, and a tray getter that can give null before
    // createTrayIcon has run.
    m_assembly = new WorkstationAssembly(WorkstationBundle{m_api, [] { return QDateTime::currentSecsSinceEpoch(); },
                                                           m_pages, m_pageHttp, *this, m_form, *this,
                                                           [this] { return m_trayIcon.data(); }},
                                         this);
    connect(m_assembly, &WorkstationAssembly::loadFail, this, &TarvoDesk_Service::loadFail);
    connect(m_assembly, &WorkstationAssembly::hideLoginUi, this, &TarvoDesk_Service::hideLoginUi);
    connect(m_assembly, &WorkstationAssembly::showLoginUi, this, &TarvoDesk_Service::showLoginUi);
    connect(m_uiLoadTimer, &QTimer::timeout, &controller(), &WorkstationController::checkUIHasLoaded);

    connectButtons();
    buildPresenceMenu();
    placeGrips();
    // Loading comes last, once the assembly, the buttons and the menus exist.
    loadPages();
}

TarvoDesk_Service::~TarvoDesk_Service()
{
    // The engine still delivers calls that pages had queued while views are being deleted, and
    // this window's widgets go before its other children. So every page of ours stops listening
    // first, and the windows opened from here (whose signals land in the assembly) go now, while
    // everything they reach still stands.
    for (web::PageHost *page : findChildren<web::PageHost *>())
        page->stopListening();
    m_assembly->closeWindows();
    // The tray icon is made without a parent, so it is deleted here by hand.
    delete m_trayIcon;
}

void TarvoDesk_Service::buildPages()
{
    const api::DeploymentSettings &settings = m_api.deploymentSettings();
    // One HTTP helper for all pages, aimed at the service and translation addresses from the
    // deployment settings; this window owns it.
    m_pageHttp =
        new web::PageHttp(web::ServiceAddress(QUrl(settings.serviceBaseUrl), QUrl(settings.translateUrl)), this);

    // Each host sits in its form place; only the chat gets its own QMyWebPage here, and the
    // protocol host gets a new page at each loadFreshProtocolPage.
    m_pages.protocol = new web::PageHost(m_form.imProcessPlace);
    m_pages.userList = new web::PageHost(m_form.userListPlace);
    m_pages.chat = new web::PageHost(m_form.sayBoxPlace, new web::QMyWebPage);
    m_pages.actionCenter = new web::PageHost(m_form.actionCenterPlace);
    // All four pages post to the service; their bridges come with the assembly.
    const std::pair<web::PageHost *, QWidget *> places[] = {{m_pages.protocol, m_form.imProcessPlace},
                                                            {m_pages.userList, m_form.userListPlace},
                                                            {m_pages.chat, m_form.sayBoxPlace},
                                                            {m_pages.actionCenter, m_form.actionCenterPlace}};
    for (const auto &[host, place] : places) {
        place->layout()->addWidget(host->view());
        host->setPageHttp(m_pageHttp);
    }
    // Each page is told its size whenever its view changes size (window resized, maximised, shown).
    for (web::PageHost *page : {m_pages.userList, m_pages.chat, m_pages.actionCenter})
        page->view()->installEventFilter(this);
    // Remote access is granted to the user list and action centre here and to the protocol page on
    // each fresh load; the chat page does not get it.
    m_pages.userList->setRemoteAccess(true);
    m_pages.actionCenter->setRemoteAccess(true);
}

void TarvoDesk_Service::loadPages()
{
    // Ready handlers are connected before the loads start; each tells its controller and sends the
    // page its size.
    connect(m_pages.userList, &web::PageHost::ready, this, [this] { userListLoadEnd(true); });
    connect(m_pages.chat, &web::PageHost::ready, this, [this] { sayBoxLoadEnd(true); });
    connect(m_pages.actionCenter, &web::PageHost::ready, this, [this] { actionCenterLoadEnd(true); });
    m_pages.userList->load(QUrl(QLatin1String(kUserListPage)));
    m_pages.chat->load(QUrl(QLatin1String(kChatPage)));
    m_pages.actionCenter->load(QUrl(QLatin1String(kActionCenterPage)));
    // The first login's protocol page loads now too, while the login runs: its start (a renderer
    // of its own) was the longest step between the acceptance and the main window.
    loadFreshProtocolPage();
}

void TarvoDesk_Service::loadFreshProtocolPage()
{
    // A fresh page for every login: nothing of the previous agent's connection survives.
    QObject::disconnect(m_pages.protocol, &web::PageHost::ready, this, nullptr);
    m_pages.protocol->usePage(new web::QtWebViewForUA);
    m_pages.protocol->setRemoteAccess(true);
    m_pages.protocol->load(QUrl(QLatin1String(kProtocolPage)));
    // Marks the page as not yet used by a login, so the next setLoginData takes it instead of
    // loading another.
    m_protocolPageUnused = true;
}

void TarvoDesk_Service::connectButtons()
{
    const WorkstationForm &f = m_form;
    connect(f.closeButton, &QPushButton::clicked, this, &TarvoDesk_Service::closeSelf);
    connect(f.smallButton, &QPushButton::clicked, this, &TarvoDesk_Service::smallSelf);
    connect(f.maxButton, &QPushButton::clicked, this, &TarvoDesk_Service::maxSelf);
    // Pressing a grip only records the corner and the cursor; the release below computes and
    // applies the new frame.
    connect(f.moveButton, &QPushButton::pressed, this, &TarvoDesk_Service::changeWindowSize);
    connect(f.moveButton2, &QPushButton::pressed, this, &TarvoDesk_Service::changeWindowSize2);
    // The grips take the press, so their release comes to them rather than to the window.
    for (QPushButton *grip : {f.moveButton, f.moveButton2})
        connect(grip, &QPushButton::released, this, [this] {
            // The cursor, the current frame and the virtual desktop width go in; when no frame
            // comes back nothing is applied.
            if (const auto frame =
                    m_geometry.releaseGrip(QCursor::pos(), geometry(), screen()->virtualGeometry().width()))
                applyFrame(*frame);
        });
    connect(f.userIcon, &QPushButton::clicked, this, &TarvoDesk_Service::showOnlineStatusDialog);
    connect(f.username, &QPushButton::pressed, this, &TarvoDesk_Service::showChangeNickName);
    connect(f.changeNickNameText, &QLineEdit::editingFinished, this, &TarvoDesk_Service::changeNickName);
    connect(f.inputAutoReply, &QPushButton::pressed, this, &TarvoDesk_Service::showChangeAutoReply);
    connect(f.editWelcomeSay, &QLineEdit::editingFinished, this, &TarvoDesk_Service::changeAutoReply);
    connect(f.openConsole, &QPushButton::clicked, this, qOverload<>(&TarvoDesk_Service::openConsoleClick));
    // Screen capture: the chosen area lands on the clipboard, and the chat input takes the focus so
    // that Ctrl+V pastes it. A press while a capture runs is ignored by the loader.
    auto *capture = new ScreenCapture(ScreenCapture::installedPluginFolder(), this);
    // The input box is held by a guarded pointer, so a box deleted during the capture is not
    // touched; the focus moves only when an area was taken.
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
    // Each entry is paired with the status code it stands for; markPresence checks and bolds the
    // entries whose code matches the agent's status.
    m_presenceEntries << qMakePair(m_presenceMenu->addAction(icon("online-9.png"), QStringLiteral("在线(接受指派)"),
                                                             this, [this] { changeUserStatus_online(); }),
                                   int(PresenceController::StatusOnline));
    // The away entries call their slots by name through the meta-object, so each name here must
    // stay a declared slot of this class, or choosing the entry does nothing.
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
        // The VIP entry is found by its slot name and kept, so setLoginData can show it only to
        // agents with the tools@getVipPlayer right.
        if (QLatin1String(slot) == QLatin1String("changeUserStatus_vip"))
            m_vipEntry = entry;
    }
    // Switching accounts is not a presence, so it is not added to the entries.
    m_presenceMenu->addAction(icon("Sign-out.png"), QStringLiteral("切换帐号"), this, [this] { changeAccountSlot(); });
    // Marks are refreshed each time the menu opens, since the status may have changed while it was
    // closed.
    connect(m_presenceMenu, &QMenu::aboutToShow, this, &TarvoDesk_Service::markPresence);
    // statusMenuShown is cleared on the next turn of the event loop, after mousePressEvent has
    // already swallowed the closing press.
    connect(m_presenceMenu, &QMenu::aboutToHide, this, [this] {
        // The press that closes the menu must not also start a window move.
        QTimer::singleShot(0, this, [this] { controller().state().statusMenuShown = false; });
    });
}

// Runs once per login, in order: the api gets the credentials and socket address, the assembly
// begins the login, the header shows the agent, the protocol page is reused or reloaded, the
// rights set what is visible, and followLogin comes last.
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

    m_assembly->beginLogin(agent);

    m_form.username->setText(agent.nickName);
    // An empty welcome text shows the editor's placeholder instead.
    m_form.inputAutoReply->setText(agent.welcomeSay.isEmpty() ? m_form.editWelcomeSay->placeholderText()
                                                              : agent.welcomeSay);
    m_form.editWelcomeSay->hide();
    m_form.inputAutoReply->show();
    // The default head is shown at once; loadAgentAvatar replaces it only when a cached picture
    // loads.
    m_form.headImage->setPixmap(WorkstationForm::defaultHeadPicture());
    loadAgentAvatar(agent.uid, agent.avatarUrl);

    // The page loaded at start-up serves the first login; every later one gets a fresh page.
    if (!m_protocolPageUnused)
        loadFreshProtocolPage();
    // From now on the page counts as used, so the next login loads a fresh one.
    m_protocolPageUnused = false;
    connect(m_pages.protocol, &web::PageHost::ready, this, [this] { imProcessLoadEnd(true); });
    // A page that finished loading during the login has already sent ready, so its handler runs
    // here directly.
    if (m_pages.protocol->isReady())
        imProcessLoadEnd(true);

    const bool seesOverview = agent.hasRight(QStringLiteral("tools@seeServiceManage"));
    m_form.openServiceManage->setVisible(seesOverview);
    // The tray menu outlives a change of account: its entry follows the new agent's right.
    if (m_trayManageAction)
        m_trayManageAction->setVisible(seesOverview);
    // m_vipEntry is set by buildPresenceMenu in the constructor, so it exists for every login.
    m_vipEntry->setVisible(agent.hasRight(QStringLiteral("tools@getVipPlayer")));
    m_assembly->followLogin();
}

void TarvoDesk_Service::setFeatureRights(const QMap<QString, QString> &featureRights)
{
    controller().setFeatureRights(featureRights);
    // The action centre keeps what it was handed when it loaded: each login hands it the agent, the
    // rights and the recent players again.
    if (m_pages.actionCenter->isReady())
        actionCenterLoadEnd(true);
}

void TarvoDesk_Service::loadAgentAvatar(const QString &uid, const QString &avatarUrl)
{
    // An empty path means no picture is cached for this uid, and the default head stays.
    const QString path = cacheAgentAvatar(m_api.dataFolder().userFilesIconDir(), uid, avatarUrl);
    if (path.isEmpty())
        return;
    // Rounded at 30 by 30 with the window's device pixel ratio; a null result keeps the current
    // head.
    const QImage picture = roundedPicture(path, kHeadPictureSide, kHeadPictureSide, devicePixelRatioF());
    if (!picture.isNull())
        m_form.headImage->setPixmap(QPixmap::fromImage(picture));
}

// ---- pages ------------------------------------------------------------------------------------

void TarvoDesk_Service::imProcessLoadEnd(bool)
{
    qCDebug(lcWorkstation) << "protocol page ready";
    const api::DeploymentSettings &settings = m_api.deploymentSettings();
    // The page gets the socket URL, the service base URL and the socket port, in that order,
    // before the controller learns it is ready.
    m_pages.protocol->call(web::PageCall(QStringLiteral("setServerAddress"))
                               .literal(settings.socketUrl)
                               .literal(settings.serviceBaseUrl)
                               .literal(settings.socketPort));
    controller().protocolPageReady();
}

void TarvoDesk_Service::userListLoadEnd(bool)
{
    qCDebug(lcWorkstation) << "user list page ready";
    controller().userListReady();
    announcePageSize(m_pages.userList);
}

void TarvoDesk_Service::sayBoxLoadEnd(bool)
{
    qCDebug(lcWorkstation) << "chat page ready";
    controller().chatPageReady();
    // The controller hears first, then the chat and translation settings are pushed, then the page
    // gets its size.
    chat().pushChatSettings();
    translation().pushTranslationSettings();
    announcePageSize(m_pages.chat);
}

void TarvoDesk_Service::actionCenterLoadEnd(bool)
{
    qCDebug(lcWorkstation) << "action centre page ready";
    // The recent players are those stored for the current agent's uid; setFeatureRights calls this
    // again after each login.
    controller().actionCenterReady(m_api.recentPlayersJson(controller().agent().uid));
    announcePageSize(m_pages.actionCenter);
}

// ---- tray -------------------------------------------------------------------------------------

void TarvoDesk_Service::createTrayIcon()
{
    // A later call only shows the existing icon; the icon and its menu are built once.
    if (m_trayIcon) {
        m_trayIcon->setVisible(true);
        return;
    }
    // Made without a parent; the destructor and removeTrayIcon delete it.
    m_trayIcon = new QSystemTrayIcon(QIcon(QStringLiteral(":/Icon/Resources/icon/system.ico")));
    m_trayIcon->setToolTip(controller().trayToolTip());

    m_trayMenu = new QMenu(this);
    m_trayMenu->setObjectName(QStringLiteral("notfiyMenu")); // the menu's fixed name
    m_trayMenu->setStyleSheet(menuStyleSheet());
    // The tray's online and away entries join the same list as the presence menu's, so
    // markPresence marks both menus.
    m_presenceEntries << qMakePair(m_trayMenu->addAction(icon("online-9.png"), QStringLiteral("在线状态"), this,
                                                         [this] { changeUserStatus_online(); }),
                                   int(PresenceController::StatusOnline));
    m_presenceEntries << qMakePair(
        m_trayMenu->addAction(icon("afk.png"), QStringLiteral("离开"), this, [this] { changeUserStatus_afk_before(); }),
        int(PresenceController::StatusAway));
    m_trayMenu->addAction(icon("Sign-out.png"), QStringLiteral("切换帐号"), this, [this] { changeAccountSlot(); });
    m_trayMenu->addSeparator();
    // Switches "closeSound" of the agent's configuration, the one sound setting.
    m_soundEntry = m_trayMenu->addAction(soundEntryText(notifications().soundOn()), this, [this] {
        notifications().toggleSound();
        m_soundEntry->setText(soundEntryText(notifications().soundOn()));
    });
    m_trayMenu->addAction(QStringLiteral("打开控制台") + QString(12, QLatin1Char(' ')), this,
                          [this] { openConsoleClick(); });
    m_trayMenu->addSeparator();
    m_trayMenu->addAction(icon("tools_bordcast.png"), QStringLiteral("发送广播"), this,
                          [this] { team().openPlayerBoradcastUi(); });
    m_trayManageAction = m_trayMenu->addAction(icon("tools_setting.png"), QStringLiteral("客服管理"), this,
                                               [this] { workViews().openServiceManage(); });
    // Visible only with the tools@seeServiceManage right; setLoginData updates it when the agent
    // changes.
    m_trayManageAction->setVisible(controller().agent().hasRight(QStringLiteral("tools@seeServiceManage")));
    m_trayMenu->addSeparator();
    m_trayMenu->addAction(QStringLiteral("立即退出"), this, [this] { closeApplication(true); });
    m_trayIcon->setContextMenu(m_trayMenu);
    // The configuration window or another agent's sign-in may have changed both since last time.
    connect(m_trayMenu, &QMenu::aboutToShow, this, [this] {
        m_soundEntry->setText(soundEntryText(notifications().soundOn()));
        markPresence();
    });

    connect(m_trayIcon, &QSystemTrayIcon::activated, this, &TarvoDesk_Service::iconIsActived);
    m_trayIcon->setVisible(true);
}

void TarvoDesk_Service::markPresence()
{
    // The presence the service confirmed; offline, no entry is the agent's presence.
    const bool live = controller().state().connectionLive;
    const int status = controller().agent().status;
    for (const auto &[entry, code] : std::as_const(m_presenceEntries)) {
        // An entry is current only while the connection is live and entryMarks matches its code to
        // the status.
        const bool current = live && PresenceController::entryMarks(code, status);
        // Every entry is made checkable here, so setChecked takes effect on each of them.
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
    controller().trayActivated(activationOf(reason));
}

// ---- leaving ----------------------------------------------------------------------------------

void TarvoDesk_Service::closeSelf()
{
    // The window does not close itself here; the controller decides what the close button does.
    controller().closeSelf();
}

void TarvoDesk_Service::smallSelf()
{
    showMinimized();
}

void TarvoDesk_Service::closeApplication(bool)
{
    // The flag from the triggering action is ignored.
    controller().quitRequested();
}

void TarvoDesk_Service::changeAccountSlot(bool)
{
    controller().changeAccount();
}

// ---- header -----------------------------------------------------------------------------------

void TarvoDesk_Service::openConsoleClick()
{
    // The web console opens in the system browser at the login page address; a failure is only
    // logged.
    if (!QDesktopServices::openUrl(QUrl(m_api.getLoginPageUrl())))
        qCWarning(lcWorkstation) << "the system browser did not open the web console";
}

// Swaps the name label for its editor, filled with the shown name and fully selected so typing
// replaces it.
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
    // The name is trimmed; an empty result keeps the old name and tells the controller nothing.
    const QString text = m_form.changeNickNameText->text().trimmed();
    if (!text.isEmpty()) {
        m_form.username->setText(text);
        controller().nicknameEdited(text);
    }
    m_form.username->show();
}

void TarvoDesk_Service::showChangeAutoReply()
{
    m_form.editWelcomeSay->setText(controller().agent().welcomeSay);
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
    // Unlike the nickname, the welcome text is not trimmed and an empty one is still passed on,
    // with the placeholder shown in its place.
    m_form.inputAutoReply->setText(text.isEmpty() ? m_form.editWelcomeSay->placeholderText() : text);
    m_form.inputAutoReply->show();
    controller().autoReplyEdited(text);
}

// ---- presence -------------------------------------------------------------------------------

void TarvoDesk_Service::showOnlineStatusDialog()
{
    // The flag makes mousePressEvent swallow presses while the menu is open, so the base class
    // never sees them.
    controller().state().statusMenuShown = true;
    m_presenceMenu->popup(QCursor::pos());
}

void TarvoDesk_Service::changeUserStatus_online(bool)
{
    controller().setAgentStatus(PresenceController::StatusOnline, QString());
}

void TarvoDesk_Service::changeUserStatus_afk_before(bool)
{
    // No status is set here: the away window opens first, and changeUserStatus_afk sets the away
    // status with a reason.
    m_assembly->smallWindows().openAwayWindow();
}

void TarvoDesk_Service::changeUserStatus_afk(const QString &reason)
{
    controller().setAgentStatus(PresenceController::StatusAway, reason);
}

void TarvoDesk_Service::changeUserStatus_meeting(bool)
{
    controller().setAgentStatus(PresenceController::StatusMeeting, QString());
}

void TarvoDesk_Service::changeUserStatus_dinner(bool)
{
    controller().setAgentStatus(PresenceController::StatusDinner, QString());
}

void TarvoDesk_Service::changeUserStatus_xiu(bool)
{
    controller().setAgentStatus(PresenceController::StatusShortRest, QString());
}

void TarvoDesk_Service::changeUserStatus_vip(bool)
{
    controller().setAgentStatus(PresenceController::StatusVipService, QString());
}

// ---- geometry ---------------------------------------------------------------------------------

void TarvoDesk_Service::setWindowSize(int widthDelta, int heightDelta)
{
    // Same as resizeBy, so the new size is saved too.
    resizeBy(widthDelta, heightDelta);
}

void TarvoDesk_Service::resizeBy(int widthDelta, int heightDelta)
{
    // The new frame comes from the current one plus both deltas through m_geometry, and is then
    // applied and saved.
    applyFrame(m_geometry.resizedBy(geometry(), widthDelta, heightDelta));
}

void TarvoDesk_Service::maxSelf()
{
    // Toggled against the primary screen's available area and applied with setGeometry only, so a
    // maximised size is not saved as the tools size.
    const QRect frame = m_geometry.toggleMaximized(geometry(), QGuiApplication::primaryScreen()->availableGeometry());
    setGeometry(frame);
}

void TarvoDesk_Service::changeWindowSize()
{
    // Bottom-right grip; the start point is the global cursor position.
    m_geometry.pressGrip(ui::FramelessGeometry::Grip::BottomRight, QCursor::pos());
}

void TarvoDesk_Service::changeWindowSize2()
{
    m_geometry.pressGrip(ui::FramelessGeometry::Grip::TopRight, QCursor::pos());
}

void TarvoDesk_Service::applyFrame(const QRect &frame)
{
    setGeometry(frame);
    // Every applied frame stores its width and height through the api.
    m_api.saveToolsSize(frame.width(), frame.height());
}

void TarvoDesk_Service::announcePageSize(web::PageHost *page)
{
    if (!page->isReady())
        return; // a page that is still loading is told its size when it is ready
    const QSize size = page->view()->size();
    // The page's resize function gets the view's width and height, e.g. resize(820, 640) for an
    // 820 by 640 view.
    page->call(web::PageCall(QStringLiteral("resize")).literal(size.width()).literal(size.height()));
}

bool TarvoDesk_Service::eventFilter(QObject *watched, QEvent *event)
{
    // Only resize events of the three watched views are announced; every event still goes on to
    // the base class.
    if (event->type() == QEvent::Resize) {
        for (web::PageHost *page : {m_pages.userList, m_pages.chat, m_pages.actionCenter})
            if (watched == page->view())
                announcePageSize(page);
    }
    return ui::TarvoDesk_baseUi::eventFilter(watched, event);
}

void TarvoDesk_Service::placeGrips()
{
    const int grip = WorkstationForm::kGripSize;
    // With grip size g and a 1000 by 700 window, the bottom-right grip goes to (1000 - g, 700 - g)
    // and the top-right one to (1000 - g, 0); raising keeps them above the page views.
    m_form.moveButton->move(width() - grip, height() - grip);
    m_form.moveButton2->move(width() - grip, 0);
    m_form.moveButton->raise();
    m_form.moveButton2->raise();
}

void TarvoDesk_Service::mousePressEvent(QMouseEvent *event)
{
    WorkstationState &state = controller().state();
    if (state.statusMenuShown) {
        // While the presence menu is flagged open, the press is accepted and not passed on.
        event->accept();
        return;
    }
    ui::TarvoDesk_baseUi::mousePressEvent(event);
}

void TarvoDesk_Service::windowMoveStarting()
{
    // A frame is applied only when m_geometry returns one for the start of a drag.
    if (const auto frame = m_geometry.restoreForDrag(QGuiApplication::primaryScreen()->availableGeometry()))
        setGeometry(*frame);
}

void TarvoDesk_Service::mouseReleaseEvent(QMouseEvent *event)
{
    // Any release clears the menu flag, so a stale flag cannot block later presses.
    controller().state().statusMenuShown = false;
    ui::TarvoDesk_baseUi::mouseReleaseEvent(event);
}

void TarvoDesk_Service::changeEvent(QEvent *event)
{
    ui::TarvoDesk_baseUi::changeEvent(event);
    // Only state changes that leave the window not minimised move the focus: to the translation
    // input when it is visible, otherwise to the chat input.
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
    // The grips follow every resize, maximising included.
    placeGrips();
}

// ---- WorkstationShell -----------------------------------------------------------------------

void TarvoDesk_Service::keyPressEvent(QKeyEvent *event)
{
    // The window is a dialog, which Escape would close: an Escape from the chat input (leaving the
    // face picker, an input method, habit) hid the whole desk past the agent's closing choice.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    ui::TarvoDesk_baseUi::keyPressEvent(event);
}

void TarvoDesk_Service::showUserIcon(const QString &pictureName)
{
    // Every heartbeat confirms the presence: a new icon would repaint the head, and with it the
    // whole window through the compositor, every five seconds for nothing.
    if (pictureName == m_shownUserIcon)
        return;
    // Remembered so that the next equal name is skipped.
    m_shownUserIcon = pictureName;
    m_form.userIcon->setIcon(QIcon(iconPath(pictureName)));
}

void TarvoDesk_Service::showWindow()
{
    // A minimised window is restored to normal, otherwise it is just shown; it is raised and
    // activated either way.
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
    // Builds the icon and menu on the first call and only shows the icon after that.
    createTrayIcon();
}

void TarvoDesk_Service::hideTrayIcon()
{
    if (m_trayIcon)
        m_trayIcon->hide();
}

void TarvoDesk_Service::removeTrayIcon()
{
    // Deleting the icon also takes it out of the tray; the menu stays, owned by this window.
    delete m_trayIcon;
}

void TarvoDesk_Service::startUiLoadCheck()
{
    // While running, the timer calls the controller's checkUIHasLoaded every kUiLoadCheckMs.
    m_uiLoadTimer->start();
}

void TarvoDesk_Service::stopUiLoadCheck()
{
    m_uiLoadTimer->stop();
}

void TarvoDesk_Service::askQuestion(const QString &text, int callbackCode)
{
    // The question goes to the shared message box with its callback code.
    windows::TvMessageBox::instance()->showCallbackMessage(text, callbackCode);
}

void TarvoDesk_Service::showCloseConfirm(const QString &needSign, int playersInSession)
{
    // The shared confirmation is set up with the sign flag and the players still in session, made
    // modal, and only then faded in.
    windows::CloseConfirm *confirm = windows::CloseConfirm::instance();
    confirm->setNeedSign(needSign);
    confirm->setPlayersInSession(playersInSession);
    confirm->setModal(true);
    confirm->showFadeIn();
}

void TarvoDesk_Service::unloadProtocolPage()
{
    // The ready connection goes first, so the inert page's load does not run imProcessLoadEnd.
    QObject::disconnect(m_pages.protocol, &web::PageHost::ready, this, nullptr);
    // The inert page replaces the protocol page in the same host, closing its connection; with the
    // flag false the next login loads a fresh page.
    m_pages.protocol->load(QUrl(QLatin1String(kInertPage)));
    m_protocolPageUnused = false;
}

void TarvoDesk_Service::quitApplication()
{
    // Ends the event loop with exit code 0.
    QCoreApplication::exit(0);
}

} // namespace tarvo::workstation
