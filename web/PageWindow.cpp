/*
 * Base of a one-page window: it builds the frame, creates the PageHost that owns the page's view,
 * and listens for the host's ready signal. Work for the page before readiness is deferred:
 * refreshPage() lets pageReady() run later, and callWhenReady() keeps one call. onReady() then
 * runs pageReady() followed by the kept call.
 */
#include "web/PageWindow.h"

#include "web/PageHost.h"

#include <QLayout>
#include <QPushButton>
#include <QUrl>
#include <QWebEngineView>

namespace tarvo::web {

PageWindow::PageWindow(const ui::ChromeOptions &chrome, QWidget *parent, Place place)
    : ui::TarvoDesk_baseUi(parent)
{
    m_chrome = ui::WindowChrome::build(this, chrome);
    connect(m_chrome.closeButton, &QPushButton::clicked, this, &PageWindow::closeWindow);
    m_host = new PageHost(m_chrome.body);
    // With Place::Window the view stays a child of the chrome's body until the subclass moves it
    // into its own layout.
    if (place == Place::Body)
        m_chrome.setBodyWidget(m_host->view());
    connect(m_host, &PageHost::ready, this, &PageWindow::onReady);
}

PageWindow::PageWindow(const Frame &frame, QWidget *parent)
    : ui::TarvoDesk_baseUi(parent)
{
    QWidget *holder = frame ? frame(this) : nullptr;
    m_host = new PageHost(holder ? holder : this);
    // The frame's widget must already have a layout, because the view is added to it here.
    if (holder)
        holder->layout()->addWidget(m_host->view());
    connect(m_host, &PageHost::ready, this, &PageWindow::onReady);
}

void PageWindow::pageLoadEnd()
{
    // A page reporting its end before the host has seen it ready gets it all on ready.
    if (m_host->isReady())
        onReady();
}

void PageWindow::closeWindow()
{
    hide();
}

void PageWindow::publish(QObject *bridge)
{
    m_host->publish(bridge);
}

void PageWindow::loadPage(const QString &address)
{
    m_host->load(QUrl(address));
}

void PageWindow::refreshPage()
{
    if (m_host->isReady())
        pageReady();
}

void PageWindow::callWhenReady(const PageCall &call)
{
    if (m_host->isReady()) {
        m_host->call(call);
        return;
    }
    m_heldBack = call;
}

void PageWindow::reject()
{
    closeWindow();
}

void PageWindow::onReady()
{
    pageReady();
    if (!m_heldBack)
        return;
    // The call is copied and cleared before it is made, so a held call runs only once.
    const PageCall call = *m_heldBack;
    m_heldBack.reset();
    m_host->call(call);
}

} // namespace tarvo::web
