/*
 * Builds the login window's widgets at fixed pixel positions and implements the LoginForm
 * interface for a LoginController, which makes every decision about the form. The controller asks
 * for a login through loginRequested. sendLogin posts it with a fresh network manager for each
 * attempt, and Api_checkLogin_return hands back either the body or the error, with the attempt
 * number carried on the request. When the controller creates the main window, connectMainWindow
 * wires its signals: hideLoginUi folds the login away, and one event loop turn later animationEnd
 * places the main window and emits endMyHide to show it, while showLoginUi brings the login back.
 */
#include "login/LoginPanel.h"

#include "api/QApi.h"
#include "platform/Compositing.h"
#include "ui/Palette.h"
#include "ui/ShownMovie.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainterPath>
#include <QPushButton>
#include <QRegion>
#include <QScreen>
#include <QStyle>
#include <QTimer>

namespace tarvo::login {

namespace {

// The form sits on the white part of the background picture (its card runs from (8, 8) to
// (325, 479), white below y = 168); the minimise and close buttons sit in the clear corner of the
// green panel.
constexpr int kCardInset = 8;
// Positions are frame pixels at the fixed kWidth by kHeight size; the fields and the button span
// kFormWidth from kLeft, so right-hand links are placed from kLeft + kFormWidth minus their own
// width.
constexpr int kLeft = 40;
constexpr int kFormWidth = 253;
constexpr int kFieldHeight = 38;
constexpr int kUsernameY = 204;
constexpr int kPasswordY = 254;
constexpr int kRememberY = 304;
constexpr int kMessageY = 330;
constexpr int kButtonY = 340;
// The message line at y 330 overlaps a button at 340; while a message is up the button moves down
// by kButtonDrop, to y 353.
constexpr int kButtonHeight = 40;
// Below the message line while a message is up.
constexpr int kButtonDrop = 13;
constexpr int kLinksY = 440;
constexpr int kLoadingSize = 20;
constexpr int kLoadingGap = 8;

const char *const kLoadingPicture = ":/Icon/Resources/icon/loading1.gif";

QString loginStyleSheet()
{
    using namespace ui::palette;
    // The first arg call fills %1 to %9, the most that the several-argument QString::arg takes;
    // %10 is left over, and the second call replaces the lowest marker still present, so the link
    // colour lands there. Selectors name widgets by object name, so renaming an object in
    // buildForm drops its style.
    return QStringLiteral(R"(
#MainFrame { border-image: url(:/Background/Resources/background/v3_login.png) 0 0 0 0 stretch stretch; }
QLineEdit { font-size: 14px; color: %1; background: #ffffff; border: 1px solid %2; border-radius: 4px;
            padding: 0 10px; selection-background-color: %3; }
QLineEdit:focus { border-color: %3; }
QLineEdit[readOnly="true"] { background: %4; color: %5; }
QCheckBox#rember { font-size: 13px; color: %5; spacing: 6px; }
QPushButton#submit { background: %3; border: none; border-radius: 4px; }
QPushButton#submit:hover { background: %6; }
QPushButton#submit:pressed { background: %7; }
QPushButton#submit:disabled { background: %8; }
QPushButton#submit[busy="true"] { background: %3; }
QPushButton#loginWord { font-size: 16px; color: #ffffff; background: transparent; border: none; border-radius: 4px; }
QPushButton#loginWord:hover { background: %6; }
QPushButton#loginWord:pressed { background: %7; }
QLabel#loginWord_2 { font-size: 14px; color: #ffffff; background: transparent; }
QLabel#tipsText, QLabel#tipsText_2, QLabel#tipsText_3 { font-size: 12px; color: %9; }
QPushButton#concant, QPushButton#registerButton, QPushButton#forgetPassword {
    font-size: 12px; color: %10; background: transparent; border: none; padding: 0; text-align: left; }
QPushButton#concant:hover, QPushButton#registerButton:hover, QPushButton#forgetPassword:hover {
    text-decoration: underline; }
QPushButton#tryTarvo_2 { background: transparent; border: none; padding: 0; }
QPushButton#closeButton, QPushButton#smallButton { background: transparent; border: none; border-radius: 4px; }
QPushButton#closeButton:hover, QPushButton#smallButton:hover { background: rgba(255, 255, 255, 40); }
QPushButton#closeButton:pressed, QPushButton#smallButton:pressed { background: rgba(0, 0, 0, 30); }
)")
        .arg(QLatin1String(kText), QLatin1String(kLine), QLatin1String(kBrand), QLatin1String(kPanel),
             QLatin1String(kTextSecondary), QLatin1String(kBrandHover), QLatin1String(kBrandPressed),
             QLatin1String(kBrandDisabled), QLatin1String(kError))
        .arg(QLatin1String(kLink));
}

// Buttons made here never take keyboard focus and are never auto-default, so typing stays in the
// fields and keyPressEvent alone decides what Return does.
QPushButton *flatButton(QWidget *parent, const char *name, const QString &text = QString())
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// The icon is rendered at the size of geometry, so one rectangle sets both where the picture sits
// and how large it is drawn.
QLabel *pictureLabel(QWidget *parent, const char *name, const char *picture, const QRect &geometry)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setPixmap(QIcon(QLatin1String(picture)).pixmap(geometry.size()));
    label->setGeometry(geometry);
    return label;
}

} // namespace

LoginPanel::LoginPanel(LoginPanelSetup setup, QWidget *parent, Qt::WindowFlags flags)
    : ui::TarvoDesk_baseUi(parent, flags)
    , m_api(setup.api ? setup.api : api::QApi::instance())
    , m_openUrl(setup.openUrl ? std::move(setup.openUrl) : [](const QUrl &url) { QDesktopServices::openUrl(url); })
{
    // The widgets come first, because the controller is given this window as its LoginForm and
    // start() below may fill the fields and call showState at once.
    buildForm();

    // The controller is a child of the window and goes with it; the private LoginForm base is
    // reachable here as *this.
    m_controller = new LoginController(*m_api, *this, std::move(setup.createMainWindow), this);
    m_controller->setTimeoutMs(setup.timeoutMs);
    // Both connections are made before start(), which can log the remembered account in at once
    // and emit loginRequested during the call.
    connect(m_controller, &LoginController::loginRequested, this, &LoginPanel::sendLogin);
    connect(m_controller, &LoginController::mainWindowCreated, this, &LoginPanel::connectMainWindow);

    // Single-shot: hideThis starts it with no delay and reShowThis stops it, so animationEnd runs
    // once per fold unless the login comes back first.
    m_handOver = new QTimer(this);
    m_handOver->setSingleShot(true);
    connect(m_handOver, &QTimer::timeout, this, &LoginPanel::animationEnd);

    m_controller->start();
}

LoginPanel::~LoginPanel() = default;

void LoginPanel::buildForm()
{
    setWindowTitle(QStringLiteral("Tarvo云客服 - 请登录"));
    setWindowIcon(QIcon(QStringLiteral(":/Icon/Resources/icon/icon-48.png")));
    setFixedSize(kWidth, kHeight);
    // Read once here; cutToCard masks the window only when this is set.
    m_plainDesktop = !platform::compositingActive();
    QFont font(QStringList{QLatin1String(ui::palette::kFontFamily), QStringLiteral("sans-serif")});
    font.setPixelSize(13);
    setFont(font);
    setStyleSheet(loginStyleSheet());

    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("MainFrame"));
    frame->setGeometry(0, 0, kWidth, kHeight);

    auto *small = flatButton(frame, "smallButton");
    small->setIcon(QIcon(QStringLiteral(":/Icon/Resources/icon/small-1.png")));
    small->setGeometry(265, 12, 24, 24);
    small->setToolTip(QStringLiteral("最小化"));
    auto *close = flatButton(frame, "closeButton");
    close->setIcon(QIcon(QStringLiteral(":/Icon/Resources/icon/close-1.png")));
    close->setGeometry(293, 12, 24, 24);
    close->setToolTip(QStringLiteral("关闭"));

    m_username = new QLineEdit(frame);
    m_username->setObjectName(QStringLiteral("username"));
    m_username->setPlaceholderText(QStringLiteral("请输入客服账号"));
    m_username->setGeometry(kLeft, kUsernameY, kFormWidth, kFieldHeight);
    m_password = new QLineEdit(frame);
    m_password->setObjectName(QStringLiteral("password"));
    m_password->setPlaceholderText(QStringLiteral("请输入密码"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setGeometry(kLeft, kPasswordY, kFormWidth, kFieldHeight);
    // Placeholder text takes the hint colour from the palette; the style sheet sets no placeholder
    // colour.
    for (QLineEdit *field : {m_username, m_password}) {
        QPalette palette = field->palette();
        palette.setColor(QPalette::PlaceholderText, QColor(QLatin1String(ui::palette::kTextHint)));
        field->setPalette(palette);
    }

    m_rember = new QCheckBox(QStringLiteral("记住密码"), frame);
    m_rember->setObjectName(QStringLiteral("rember")); // fixed name (sic)
    m_rember->setFocusPolicy(Qt::NoFocus);
    m_rember->setGeometry(kLeft, kRememberY, 120, 20);
    auto *forget = flatButton(frame, "forgetPassword", QStringLiteral("忘记密码?"));
    // Right-aligned: 40 + 253 - 64 = 229, so the link ends at x 293, the fields' right edge.
    forget->setGeometry(kLeft + kFormWidth - 64, kRememberY, 64, 20);
    forget->setStyleSheet(QStringLiteral("text-align: right;"));

    // The icon and the three message labels share one line at kMessageY; showState picks which of
    // them are visible.
    m_errorIcon = pictureLabel(frame, "loginErrIcon", ":/Icon/Resources/icon/loginErrorTips.png",
                               QRect(kLeft, kMessageY, 16, 16));
    // The order matters, because showState shows m_tips[0] for Password, [1] for Timeout and [2]
    // for Seats. All three labels share one rectangle, 22 pixels right of the icon.
    const char *tipNames[3] = {"tipsText", "tipsText_2", "tipsText_3"};
    const QString tipTexts[3] = {QStringLiteral("密码有误或已被锁定"), QStringLiteral("请求超时请重新登录"),
                                 QStringLiteral("登录失败或客服席位已满")};
    for (int i = 0; i < 3; ++i) {
        m_tips[i] = new QLabel(tipTexts[i], frame);
        m_tips[i]->setObjectName(QLatin1String(tipNames[i]));
        m_tips[i]->setGeometry(kLeft + 22, kMessageY - 2, kFormWidth - 22, 20);
    }

    // The real button keeps the default focus policy so giveFocus(Focus::Submit) can reach it; its
    // word and the progress are separate widgets laid over it.
    m_submit = new QPushButton(frame);
    m_submit->setObjectName(QStringLiteral("submit"));
    m_submit->setAutoDefault(false);
    m_submit->setCursor(Qt::PointingHandCursor);
    // Covers m_submit exactly and is raised above it while visible, so clicks on the idle button
    // reach this one; both buttons are connected to loginSubmit.
    m_loginWord = flatButton(frame, "loginWord", QStringLiteral("登 录"));
    m_loginWord2 = new QLabel(QStringLiteral("正在登录"), frame);
    m_loginWord2->setObjectName(QStringLiteral("loginWord_2"));
    m_loginLoading = new QLabel(frame);
    m_loginLoading->setObjectName(QStringLiteral("loginLoading"));
    // Played only while the label is on screen: the hidden login window kept it turning all day.
    m_loading = ui::showMovieWhileShown(m_loginLoading, QLatin1String(kLoadingPicture));
    // QMovie speed is a percentage: 300 plays the picture at three times its own rate.
    m_loading->setSpeed(300);
    m_loginLoading->resize(kLoadingSize, kLoadingSize);

    auto *concatMe =
        pictureLabel(frame, "concatMe", ":/Icon/Resources/icon/concatMe.png", QRect(kLeft, kLinksY + 2, 16, 16));
    Q_UNUSED(concatMe);
    auto *concant = flatButton(frame, "concant", QStringLiteral("没有账号?立即注册"));
    concant->setGeometry(kLeft + 22, kLinksY, 130, 20);
    auto *register_ = flatButton(frame, "registerButton", QStringLiteral("免费试用"));
    // 40 + 253 - 50 = 243, so this link ends at the form's right edge.
    register_->setGeometry(kLeft + kFormWidth - 50, kLinksY, 50, 20);
    // A picture only: its click goes nowhere.
    auto *tryTarvo = flatButton(frame, "tryTarvo_2");
    tryTarvo->setIcon(QIcon(QStringLiteral(":/Icon/Resources/icon/tryTarvo.png")));
    tryTarvo->setIconSize(QSize(16, 16));
    // At x 221 the 16-pixel picture ends at 237, six pixels left of registerButton at 243.
    tryTarvo->setGeometry(kLeft + kFormWidth - 72, kLinksY + 2, 16, 16);

    connect(m_submit, &QPushButton::clicked, this, &LoginPanel::loginSubmit);
    connect(m_loginWord, &QPushButton::clicked, this, &LoginPanel::loginSubmit);
    // passwrodInput does nothing; only reChangePassword passes the change on to the controller.
    connect(m_password, &QLineEdit::textChanged, this, &LoginPanel::passwrodInput);
    connect(m_password, &QLineEdit::textChanged, this, &LoginPanel::reChangePassword);
    connect(concant, &QPushButton::clicked, this, &LoginPanel::connectMe);
    connect(register_, &QPushButton::clicked, this, &LoginPanel::registerSlots);
    connect(forget, &QPushButton::clicked, this, &LoginPanel::forgetPasswordSlots);
    connect(close, &QPushButton::clicked, this, &LoginPanel::closeSelf);
    connect(small, &QPushButton::clicked, this, &LoginPanel::smallClick);

    // The default state (not busy, no message) places the button at kButtonY before the controller
    // shows anything.
    showState(FormState());
}

// ---- the form as the controller sees it --------------------------------------------------

QString LoginPanel::username() const
{
    return m_username->text();
}

QString LoginPanel::password() const
{
    return m_password->text();
}

bool LoginPanel::rememberTicked() const
{
    return m_rember->isChecked();
}

void LoginPanel::setUsername(const QString &username)
{
    m_username->setText(username);
}

void LoginPanel::setPassword(const QString &password)
{
    m_password->setText(password);
}

void LoginPanel::setRememberTicked(bool ticked)
{
    m_rember->setChecked(ticked);
}

void LoginPanel::giveFocus(Focus focus)
{
    switch (focus) {
    case Focus::Username:
        m_username->setFocus();
        break;
    case Focus::Password:
        m_password->setFocus();
        break;
    case Focus::Submit:
        m_submit->setFocus();
        break;
    }
}

void LoginPanel::showState(const FormState &state)
{
    // Read-only rather than disabled, so the fields keep their text and get the [readOnly] style;
    // only the button is disabled while busy.
    m_username->setReadOnly(state.busy);
    m_password->setReadOnly(state.busy);
    m_submit->setEnabled(!state.busy);
    // The progress shows on the button's own green (the spinner is drawn for it) and keeps the
    // white word readable; the pale disabled green is for a button that cannot be used.
    m_submit->setProperty("busy", state.busy);
    // A style sheet re-matches property selectors such as [busy] and [readOnly] only when a widget
    // is polished, so each changed widget is repolished here. Without this the button would keep
    // its previous colour.
    for (QWidget *widget :
         {static_cast<QWidget *>(m_username), static_cast<QWidget *>(m_password), static_cast<QWidget *>(m_submit)}) {
        widget->style()->unpolish(widget);
        widget->style()->polish(widget);
    }

    // Any error shows the icon, and each error value shows exactly one tip; None shows none.
    const bool message = state.error != LoginError::None;
    m_errorIcon->setVisible(message);
    m_tips[0]->setVisible(state.error == LoginError::Password);
    m_tips[1]->setVisible(state.error == LoginError::Timeout);
    m_tips[2]->setVisible(state.error == LoginError::Seats);

    // For example, an error moves the button from y 340 to 353; the word button follows it, and
    // placeProgress recentres the progress on the new rectangle.
    const QRect button(kLeft, kButtonY + (message ? kButtonDrop : 0), kFormWidth, kButtonHeight);
    m_submit->setGeometry(button);
    m_loginWord->setGeometry(button);
    m_loginWord->setVisible(!state.busy);
    m_loginWord2->setVisible(state.busy);
    m_loginLoading->setVisible(state.busy);
    placeProgress();
    // Raised in this order so that the word and the progress are drawn above m_submit, which
    // shares their rectangle.
    m_loginWord->raise();
    m_loginWord2->raise();
    m_loginLoading->raise();
}

// The spinner and "正在登录" stand together in the middle of the button, wherever it is.
void LoginPanel::placeProgress()
{
    // adjustSize comes first so that the width used below fits the label's current text and font.
    m_loginWord2->adjustSize();
    const QRect button = m_submit->geometry();
    const int width = kLoadingSize + kLoadingGap + m_loginWord2->width();
    // For example, with the label 56 pixels wide the pair is 20 + 8 + 56 = 84 wide, so left = 40 +
    // (253 - 84) / 2 = 124; with no message the spinner's top is 340 + (40 - 20) / 2 = 350.
    const int left = button.x() + (button.width() - width) / 2;
    m_loginLoading->move(left, button.y() + (button.height() - kLoadingSize) / 2);
    m_loginWord2->move(left + kLoadingSize + kLoadingGap, button.y() + (button.height() - m_loginWord2->height()) / 2);
}

// ---- slots -----------------------------------------------------------------------------------

void LoginPanel::loginSubmit()
{
    m_controller->submit();
}

void LoginPanel::loginFailed()
{
    m_controller->timedOut();
}

void LoginPanel::sendLogin(int attempt, const QUrl &url, const QByteArray &body)
{
    // Each attempt has its own manager; it goes with its answer.
    auto *network = new QNetworkAccessManager(this);
    connect(network, &QNetworkAccessManager::finished, this, &LoginPanel::Api_checkLogin_return);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    // The attempt number rides on the request's User attribute and comes back on the reply, so the
    // controller can tell answers to different attempts apart.
    request.setAttribute(QNetworkRequest::User, attempt);
    network->post(request, body);
}

void LoginPanel::Api_checkLogin_return(QNetworkReply *reply)
{
    // Everything needed is read before deleteLater, and the reply stays valid until control
    // returns to the event loop.
    const int attempt = reply->request().attribute(QNetworkRequest::User).toInt();
    const QByteArray body = reply->readAll();
    const bool failed = reply->error() != QNetworkReply::NoError;
    const QString why = reply->errorString();
    reply->deleteLater();
    // Only managers created by sendLogin, which are this window's children, are deleted here. Each
    // one serves a single attempt, so deleting it with its reply takes nothing from another
    // attempt.
    if (QNetworkAccessManager *network = reply->manager(); network && network->parent() == this)
        network->deleteLater();
    // A failed reply's body is read but dropped: the controller gets only the error text on
    // failure and only the body on success.
    if (failed)
        m_controller->requestFailed(attempt, why);
    else
        m_controller->answerReceived(attempt, body);
}

void LoginPanel::passwrodInput(const QString &text)
{
    Q_UNUSED(text);
}

void LoginPanel::reChangePassword(const QString &text)
{
    m_controller->passwordChanged(text);
}

void LoginPanel::loginConnectFail()
{
    // Reached through the main window's loadFail, connected in connectMainWindow.
    m_controller->connectFailed();
}

void LoginPanel::resizeEvent(QResizeEvent *event)
{
    ui::TarvoDesk_baseUi::resizeEvent(event);
    // The window is recut after every size change, because the mask scales with the window.
    cutToCard();
}

void LoginPanel::cutToCard()
{
    // Compositing desktops keep the full translucent picture with no mask.
    if (!m_plainDesktop)
        return;
    // The picture is stretched over the window; its card lies kCardInset pixels in at full size.
    const double sx = width() / double(kWidth);
    const double sy = height() / double(kHeight);
    // For example, at 333 by 487 the scale is 1 and the card is (8, 8, 317, 471); at half height
    // the vertical inset halves to 4.
    const QRectF card(kCardInset * sx, kCardInset * sy, width() - 2 * kCardInset * sx, height() - 2 * kCardInset * sy);
    // A window folded to zero height gives a card with no height, so the mask is cleared rather
    // than set to an empty region.
    if (card.isEmpty()) {
        clearMask();
        return;
    }
    QPainterPath shape;
    // QRegion holds whole pixels only, so the rounded outline is flattened to a polygon first.
    shape.addRoundedRect(card, ui::palette::kRadiusCard, ui::palette::kRadiusCard);
    setMask(QRegion(shape.toFillPolygon().toPolygon()));
}

void LoginPanel::hideThis()
{
    // The controller is told first, even when the window is already hidden, so the attempt ends
    // either way.
    m_controller->mainWindowReady();
    // A hidden window does not start the hand-over timer, so in that case endMyHide is not emitted
    // from here.
    if (!isVisible())
        return;
    // Gone from the screen at once and left folded to nothing; the main window follows as soon as
    // the event loop turns. (A fold animated on the hidden window only held the main window back.)
    hide();
    // The fixed size set in buildForm or reShowThis is lifted; otherwise the height could not be
    // set to zero below.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setGeometry(QRect(geometry().topLeft(), QSize(width(), 0)));
    // With no delay, animationEnd runs once control returns to the event loop, after the hide has
    // been handled.
    m_handOver->start(0);
}

void LoginPanel::animationEnd()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // With no primary screen the controller gets an empty rectangle.
    m_controller->placeMainWindow(screen ? screen->geometry() : QRect());
    // Connected to MainWindowLink::show in connectMainWindow, so this is where the main window
    // appears.
    emit endMyHide();
}

void LoginPanel::reShowThis()
{
    // Stops a hand-over still queued, so a fold cut short by a return does not show the main
    // window afterwards.
    m_handOver->stop();
    m_controller->reShow();
    // The size is fixed again, at kReShowHeight rather than kHeight; the width is whatever the
    // window has now.
    setFixedSize(width(), kReShowHeight);
    showFadeIn();
}

void LoginPanel::connectMainWindow(MainWindowLink *mainWindow)
{
    // mainWindowCreated comes once per main window, so each main window gets exactly one set of
    // these connections.
    connect(mainWindow, &MainWindowLink::loadFail, this, &LoginPanel::loginConnectFail);
    connect(mainWindow, &MainWindowLink::showLoginUi, this, &LoginPanel::reShowThis);
    connect(mainWindow, &MainWindowLink::hideLoginUi, this, &LoginPanel::hideThis);
    connect(this, &LoginPanel::endMyHide, mainWindow, &MainWindowLink::show);
}

void LoginPanel::smallClick()
{
    showMinimized();
}

void LoginPanel::closeSelf()
{
    // Ends the whole application's event loop with code 0, not only this window.
    QCoreApplication::exit(0);
}

void LoginPanel::connectMe()
{
    // Opens the same address as registerSlots, so both links lead to registration.
    m_openUrl(QUrl(m_api->getRegisterUrl()));
}

void LoginPanel::registerSlots()
{
    m_openUrl(QUrl(m_api->getRegisterUrl()));
}

void LoginPanel::forgetPasswordSlots()
{
    m_openUrl(QUrl(m_api->getFindPasswordUrl()));
}

void LoginPanel::keyPressEvent(QKeyEvent *event)
{
    // Return or Enter in the password field logs in; no key reaching the window does anything
    // else (Escape does not close it).
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Return in the username field does nothing; a login starts from the button or from Return in
    // the password field.
    if (enter && m_password->hasFocus())
        loginSubmit();
    // Every key is accepted and the base class's handler is never called, so no key reaches the
    // parent or the base window's own handling.
    event->accept();
}

} // namespace tarvo::login
