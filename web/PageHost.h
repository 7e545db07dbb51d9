#pragma once

#include "web/LockedWebPage.h"
#include "web/NavigationLock.h"
#include "web/PageSink.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>

class QWebChannel;
class QWebEngineView;
class QWidget;

namespace tarvo::web {

class PageCall;
class PageHostChannel;
class PageHttp;

// Hosts one page of a window: the view, its page, and the web channel through which the page
// reaches the window's bridge object ("mainWindowObject").
//
// A page is ready once it has loaded AND the shared page script has connected the channel and set
// window.mainWindowObject; ready() is emitted then, once per loaded document, and that is where a
// window makes its first page calls. Calls made while the page is not ready are dropped: a
// document that is loading would lose them anyway, and queueing would replay them into a page
// whose state they no longer match.
class PageHost : public QObject, public PageSink {
    Q_OBJECT
public:
    enum class Kind {
        Default,  // the engine's page with our navigation lock
        Protocol, // QtWebViewForUA: every request carries the product's user agent
        Chat,     // QMyWebPage: confirm and prompt return at once
    };

    static const char *const bridgeName; // "mainWindowObject"
    static const char *const hostName;   // "tarvoPageHost"

    // The view is created as a child of parent and is named "webView"; this host lives as long
    // as the view.
    explicit PageHost(QWidget *parent, Kind kind = Kind::Default);
    ~PageHost() override;

    QWebEngineView *view() const { return m_view; }
    LockedWebPage *page() const { return m_page; }

    // Gives the view a fresh QtWebViewForUA page (the protocol page gets one after each login).
    // The old page is deleted; the bridge, settings and lock carry over.
    void useFreshProtocolPage();

    // Publishes bridge as "mainWindowObject". A window publishes a bridge object of its own, never
    // itself: every public slot and property of the object becomes callable by the page.
    void publish(QObject *bridge);
    QObject *bridge() const { return m_bridge; }

    void setRemoteAccess(bool on); // local content may reach remote URLs
    void setNavigationLock(const NavigationLock &lock);
    // Work view: the page comes from the web portal and may navigate only within portalBase. The
    // host injects the channel connection, since portal pages lack our shared page script. The
    // window publishes its restricted bridge as usual.
    void setWorkView(const QUrl &portalBase);

    // Where the page's service.post requests go (one shared instance per process is fine).
    void setPageHttp(PageHttp *http);

    // Loads url if the navigation lock allows it; returns whether it was started.
    bool load(const QUrl &url);

    bool isReady() const { return m_loaded && m_connected; }

    // Runs the call when the page is ready; otherwise drops it. Invalid calls are never run.
    void call(const PageCall &call);
    // The same, reading the script's result as text. onResult always runs once, later; with an
    // empty text when the call was dropped or the page gave no answer.
    void call(const PageCall &call, std::function<void(const QString &)> onResult);
    void callPage(const PageCall &pageCall) override { call(pageCall); }

signals:
    void ready();
    // The engine's load-finished notice, for windows that also want failed loads.
    void loaded(bool ok);

private:
    void attachPage(LockedWebPage *page);
    void applySettings();
    void onLoadStarted();
    void onLoadFinished(bool ok);
    void keepReadyIfDocumentStayed();
    void onPageConnected(const QString &documentToken);
    void onPostRequested(int requestId, const QString &path, const QString &fieldsJson, int timeoutMs);
    void emitReadyIfComplete();

    QWebEngineView *m_view;
    QPointer<LockedWebPage> m_page;
    QWebChannel *m_channel;
    PageHostChannel *m_hostChannel;
    QPointer<QObject> m_bridge;
    QPointer<PageHttp> m_http;
    NavigationLock m_lock = NavigationLock::resourcesOnly();
    bool m_remoteAccess = false;
    bool m_workView = false;
    bool m_loaded = false;
    bool m_connected = false;
    bool m_readyEmitted = false;
    quint64 m_loadsStarted = 0;
    QString m_connectedToken; // the document that reported ready last
    QString m_readyToken;     // the document ready() was emitted for
    quint64 m_document = 0;   // counts connected documents, so answers meant for an earlier one are dropped
};

} // namespace tarvo::web
