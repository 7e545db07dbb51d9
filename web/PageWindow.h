#pragma once

#include "ui/TarvoDesk_baseUi.h"
#include "ui/WindowChrome.h"
#include "web/base/PageCall.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>
#include <utility>

class QUrl;

namespace tarvo::web {

class PageHost;

// A secondary window whose content is one page: the frame around it, the page's host, the bridge
// the page reaches, and the moment the page is ready. A window built on it keeps only its own
// slots, texts, size and page address.
//
// The window's own slots reach the page through calls that may come before the page is ready:
// refreshPage() and callWhenReady() hold them back until then, so no window checks readiness
// itself. pageReady() is where the window hands the page what it needs; it runs on every ready
// page and again whenever the page reports its load end through the bridge.
class PageWindow : public ui::TarvoDesk_baseUi {
    Q_OBJECT
public:
    // Where the page goes in a window with the shared chrome.
    enum class Place {
        Body,   // it fills the chrome's body
        Window, // the window puts the view into its own layout (it starts as a child of the body)
    };
    // Builds the frame of a window without the shared chrome: a widget with a layout, which the
    // page fills.
    using Frame = std::function<QWidget *(QWidget *window)>;

    PageHost *pageHost() const { return m_host; }

    // The page's load end, as the bridge passes it on: the same as the page becoming ready, once
    // the host has seen it ready.
    void pageLoadEnd();
    // Hides the window: the close button, Escape and the page's own close all come here.
    virtual void closeWindow();

protected:
    // With the shared chrome (ui::WindowChrome); the close button calls closeWindow().
    explicit PageWindow(const ui::ChromeOptions &chrome, QWidget *parent = nullptr, Place place = Place::Body);
    // Without it: the page fills frame(this); with no frame, the page's view lies on the window
    // itself and the window places it.
    explicit PageWindow(const Frame &frame, QWidget *parent = nullptr);

    // The chrome's parts; all null for a window without it.
    const ui::WindowChrome &chrome() const { return m_chrome; }

    // Publishes the window's bridge to the page as "mainWindowObject" (see PageHost::publish).
    void publish(QObject *bridge);
    // Loads the page (qrc: address or other the navigation lock allows).
    void loadPage(const QString &address);

    // Hands the ready page what the window holds for it. Runs on each ready page and on the
    // page's own load end; a window whose page needs nothing leaves it empty.
    virtual void pageReady() {}
    // pageReady() now when the page is ready; otherwise it runs when the page gets there.
    void refreshPage();
    // Makes the call now when the page is ready; otherwise keeps it, replacing one kept before,
    // and makes it once the page is ready.
    void callWhenReady(const PageCall &call);

    void reject() override;

private:
    void onReady();

    ui::WindowChrome m_chrome;
    PageHost *m_host = nullptr;
    std::optional<PageCall> m_heldBack;
};

// What a window's bridge shares: the window it forwards to, for as long as that lives. A bridge is
// `class XBridge : public QObject, web::BridgeTo<X>` with the page's slots written inline, each
// one forward(&X::method, arguments). QObject stays its only meta-object base, so the page sees
// the bridge's own slots and nothing else.
template <class Window>
class BridgeTo {
protected:
    explicit BridgeTo(Window *window)
        : m_window(window)
    {}

    // Runs the window's method; nothing once the window is gone (the page may still call while
    // the window is torn down).
    template <class Method, class... Args>
    void forward(Method method, Args &&...args) const
    {
        if (Window *window = m_window.data())
            (window->*method)(std::forward<Args>(args)...);
    }
    // The window, or null once it is gone; for a slot that reaches past it.
    Window *window() const { return m_window.data(); }

private:
    QPointer<Window> m_window;
};

} // namespace tarvo::web
