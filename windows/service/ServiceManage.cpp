/*
 * Runs the session overview page in a resizable frameless window that has its own maximise button
 * and two resize grips. Service events go through call(), which sends them straight to the page
 * once it is ready. Before that, call() queues them behind the latest full overview, and
 * pageReady() replays them after the products and the page size. m_geometry computes the frames
 * for maximising, grip drags and drag-restore, and they are applied here with setGeometry().
 */
#include "windows/service/ServiceManage.h"

#include "common/Json.h"
#include "ui/Palette.h"
#include "web/PageHost.h"
#include "web/base/PageCall.h"
#include "windows/Logging.h"

#include <QCursor>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QWebEngineView>

#include <utility>

namespace tarvo::windows {

namespace {

const char *const kPage = "qrc:/Scripts/Resources/scripts/serviceManage.html";
const char *const kMaxIcon = ":/Icon/Resources/icon/max-1.png";
const char *const kAssignRight = "tools@assignPlayer";

// Falls back to the primary screen while the window has no screen yet, so the geometry code always
// gets a rectangle.
QScreen *screenOf(const QWidget *window)
{
    QScreen *screen = window->screen();
    return screen ? screen : QGuiApplication::primaryScreen();
}

} // namespace

ServiceManage::ServiceManage(QWidget *parent)
    : web::PageWindow(
          ui::ChromeOptions(QStringLiteral("会话总览"), QStringLiteral("关闭")).withMinimise(QStringLiteral("最小化")),
          parent)
{
    setObjectName(QStringLiteral("ServiceManage"));
    setWindowTitle(QStringLiteral("客服会话总览"));
    resize(m_geometry.rules().initialRestoreSize);
    setMinimumSize(m_geometry.rules().minimumSize);

    connect(chrome().minimiseButton, &QPushButton::clicked, this, &ServiceManage::smallSelf);

    // The maximise button sits between the other two and looks like them.
    m_maxButton = new QPushButton(chrome().title);
    m_maxButton->setObjectName(QStringLiteral("maxButton"));
    m_maxButton->setToolTip(QStringLiteral("最大化"));
    m_maxButton->setIcon(QIcon(QLatin1String(kMaxIcon)));
    m_maxButton->setIconSize(QSize(16, 16));
    m_maxButton->setFixedSize(ui::WindowChrome::kTitleButtonSize, ui::WindowChrome::kTitleButtonSize);
    m_maxButton->setFocusPolicy(Qt::NoFocus);
    m_maxButton->setCursor(Qt::PointingHandCursor);
    m_maxButton->setStyleSheet(
        QStringLiteral("QPushButton { background: transparent; border: none; border-radius: %1px; }"
                       " QPushButton:hover { background: %2; } QPushButton:pressed { background: %3; }")
            .arg(ui::palette::kRadius)
            .arg(QLatin1String(ui::palette::kTitleButtonHover), QLatin1String(ui::palette::kTitleButtonPressed)));
    // Searches the title's layout for the horizontal row that holds the close button and inserts
    // the maximise button just before it. If no such row exists, the button stays a child of the
    // title without a layout slot.
    if (auto *buttons = chrome().closeButton->parentWidget()->layout()) {
        for (int i = 0; i < buttons->count(); ++i) {
            auto *row = qobject_cast<QHBoxLayout *>(buttons->itemAt(i)->layout());
            if (row && row->indexOf(chrome().closeButton) >= 0) {
                row->insertWidget(row->indexOf(chrome().closeButton), m_maxButton);
                break;
            }
        }
    }
    connect(m_maxButton, &QPushButton::clicked, this, &ServiceManage::maxSlef);

    // Every resize of the web view reaches eventFilter(), which passes the new size to the page.
    pageHost()->view()->installEventFilter(this);
    publish(new ServiceManageBridge(this));

    // The grips take the press, so their release comes to them rather than to the window.
    m_grip = new QPushButton(this);
    m_grip->setObjectName(QStringLiteral("moveButton"));
    m_grip2 = new QPushButton(this);
    m_grip2->setObjectName(QStringLiteral("moveButton2"));
    for (QPushButton *grip : {m_grip, m_grip2}) {
        grip->setFixedSize(kGripSize, kGripSize);
        grip->setFlat(true);
        grip->setFocusPolicy(Qt::NoFocus);
        grip->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
        connect(grip, &QPushButton::released, this, &ServiceManage::releaseGrip);
    }
    // The bottom-right grip uses a falling diagonal cursor and the top-right one a rising one. A
    // press records which grip and where the cursor is, and the new size is applied on release.
    m_grip->setCursor(Qt::SizeFDiagCursor);
    m_grip2->setCursor(Qt::SizeBDiagCursor);
    connect(m_grip, &QPushButton::pressed, this, &ServiceManage::changeWindowSize);
    connect(m_grip2, &QPushButton::pressed, this, &ServiceManage::changeWindowSize2);
    placeGrips();

    loadPage(QLatin1String(kPage));
}

void ServiceManage::setAgent(const api::AgentRecord &agent, const QString &productListText)
{
    // Only the uid, the assignment right and the product text matter to the page, so other changes
    // in the record send nothing.
    const bool changed = agent.uid != m_agent.uid ||
                         agent.hasRight(QLatin1String(kAssignRight)) != m_agent.hasRight(QLatin1String(kAssignRight)) ||
                         productListText != m_productListText;
    m_agent = agent;
    m_productListText = productListText;
    // A page not ready yet gets them on ready.
    if (changed && pageHost()->isReady())
        sendProducts();
}

void ServiceManage::call(const web::PageCall &pageCall)
{
    // Example of queueing before ready: event A is dropped, then setManageInfo S and event B leave
    // the queue as [S, B]. A later overview S2 resets it to [S2].
    if (pageHost()->isReady()) {
        pageHost()->call(pageCall);
        return;
    }
    // The first overview is asked for as the window opens, before its page is up: it is kept
    // with the events after it and handed over once the page is ready. An event without a full
    // overview before it has nothing to apply to.
    if (pageCall.functionName() == QLatin1String("setManageInfo"))
        m_waitingCalls = {pageCall};
    else if (!m_waitingCalls.isEmpty())
        m_waitingCalls << pageCall;
    else
        qCDebug(lcWindows).noquote() << "overview page not ready, event before any overview dropped:"
                                     << pageCall.functionName();
}

void ServiceManage::setManageInfo(const QString &text)
{
    // All four event setters pass their text as the one literal argument of the same-named page
    // function. They share call(), so all four follow the same waiting rule.
    call(web::PageCall(QStringLiteral("setManageInfo")).literal(text));
}

void ServiceManage::updateWaitUserNum(const QString &text)
{
    call(web::PageCall(QStringLiteral("updateWaitUserNum")).literal(text));
}

void ServiceManage::serviceUserOnWait(const QString &text)
{
    call(web::PageCall(QStringLiteral("serviceUserOnWait")).literal(text));
}

void ServiceManage::updateServiceGetUser(const QString &text)
{
    call(web::PageCall(QStringLiteral("updateServiceGetUser")).literal(text));
}

void ServiceManage::sendProducts()
{
    // The rights reach the page as a JSON object with a single boolean, assignPlayer, encoded by
    // jsonBase64 next to the product text.
    Json::Object rights;
    rights.set("assignPlayer", m_agent.hasRight(QLatin1String(kAssignRight)));
    pageHost()->call(
        web::PageCall(QStringLiteral("setProductList")).literal(m_productListText).jsonBase64(rights.write()));
}

void ServiceManage::pageReady()
{
    // The products and size go first, then the queued overview and its events, which go directly
    // to pageHost() and not through call(). std::exchange leaves the queue empty before the
    // replay.
    sendProducts();
    announcePageSize();
    const QList<web::PageCall> waiting = std::exchange(m_waitingCalls, {});
    for (const web::PageCall &pageCall : waiting)
        pageHost()->call(pageCall);
}

void ServiceManage::wantServiceGetPlayer(const QString &request)
{
    // The page greys its menu without the right; the record decides.
    if (!m_agent.hasRight(QLatin1String(kAssignRight))) {
        qCWarning(lcWindows) << "assignment request without the right to assign, dropped";
        return;
    }
    // The request is emitted unchanged, and ServiceWindows forwards it through its own signal of
    // the same name.
    emit assignServiceGetPlayer(request);
}

void ServiceManage::smallSelf()
{
    showMinimized();
}

void ServiceManage::maxSlef()
{
    // toggleMaximized takes the current frame and the screen's available area and returns the
    // frame to apply. The tooltip then names what the next click will do.
    setGeometry(m_geometry.toggleMaximized(geometry(), screenOf(this)->availableGeometry()));
    m_maxButton->setToolTip(m_geometry.isMaximized() ? QStringLiteral("还原") : QStringLiteral("最大化"));
}

void ServiceManage::changeWindowSize()
{
    m_geometry.pressGrip(ui::FramelessGeometry::Grip::BottomRight, QCursor::pos());
}

void ServiceManage::changeWindowSize2()
{
    m_geometry.pressGrip(ui::FramelessGeometry::Grip::TopRight, QCursor::pos());
}

void ServiceManage::releaseGrip()
{
    // The release point, the current frame and the screen width go to m_geometry together with the
    // press it recorded. A frame is applied only when it returns one.
    if (const auto frame = m_geometry.releaseGrip(QCursor::pos(), geometry(), screenOf(this)->geometry().width()))
        setGeometry(*frame);
}

void ServiceManage::placeGrips()
{
    // Both grips sit on the right edge, one in the bottom corner and one in the top corner.
    // Raising them keeps them above the page view so they receive the press.
    m_grip->move(width() - kGripSize, height() - kGripSize);
    m_grip2->move(width() - kGripSize, 0);
    m_grip->raise();
    m_grip2->raise();
}

void ServiceManage::announcePageSize()
{
    // Before the page is ready there is nothing to tell, and pageReady() announces the size
    // instead.
    if (!pageHost()->isReady())
        return;
    const QSize size = pageHost()->view()->size();
    pageHost()->call(web::PageCall(QStringLiteral("resize")).literal(size.width()).literal(size.height()));
}

bool ServiceManage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == pageHost()->view() && event->type() == QEvent::Resize)
        announcePageSize();
    return web::PageWindow::eventFilter(watched, event);
}

void ServiceManage::windowMoveStarting()
{
    // When a drag begins, restoreForDrag may return a frame to restore. If it does, the frame is
    // applied and the tooltip goes back to the maximise text.
    if (const auto frame = m_geometry.restoreForDrag(screenOf(this)->availableGeometry())) {
        setGeometry(*frame);
        m_maxButton->setToolTip(QStringLiteral("最大化"));
    }
}

void ServiceManage::resizeEvent(QResizeEvent *event)
{
    web::PageWindow::resizeEvent(event);
    placeGrips();
}

void ServiceManage::changeEvent(QEvent *event)
{
    web::PageWindow::changeEvent(event);
    // Back from the task bar: draw again at once rather than showing a stale frame.
    if (event->type() == QEvent::WindowStateChange && !isMinimized())
        update();
}

} // namespace tarvo::windows
