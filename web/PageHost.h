#pragma once

#include "web/LockedWebPage.h"
#include "web/base/NavigationLock.h"
#include "web/base/PageHttp.h"
#include "web/base/PageReadiness.h"
#include "web/base/PageSink.h"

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
class TranslationService;

// Hosts one page of a window: the view, its page, and the web channel through which the page
// reaches the window's bridge object ("mainWindowObject").
//
// Which page class the view uses is the window's choice: the host starts with a plain LockedWebPage
// unless the window hands it another (QtWebViewForUA, QMyWebPage, ...), at construction or later.
//
// A page is ready once it has loaded AND the shared page script has connected the channel and set
// window.mainWindowObject (PageReadiness holds the rules); ready() is emitted then, once per loaded
// document, and that is where a window makes its first page calls. Calls made while the page is
// not ready are dropped with a warning: a document that is loading would lose them anyway, and
// queueing would replay them into a page whose state they no longer match.
class PageHost : public QObject, public PageSink {
    Q_OBJECT
public:
    // The names the window's bridge and the host are published under. The channel script
    // (resources/scripts/pageChannel.js) spells them too.
    static const char *const bridgeName; // "mainWindowObject"
    static const char *const hostName;   // "tarvoPageHost"

    // The view is created as a child of parent and is named "webView"; this host lives as long
    // as the view. The view starts with a LockedWebPage of its own.
    explicit PageHost(QWidget *parent);
    // The same with the window's page instead (see usePage).
    PageHost(QWidget *parent, LockedWebPage *page);
    ~PageHost() override;

    QWebEngineView *view() const { return m_view; }
    LockedWebPage *page() const { return m_page; }

    // Gives the view this page, from now on (the protocol page gets a fresh QtWebViewForUA after
    // each login). The host takes the page over: it becomes a child of the view and gets the
    // host's navigation lock, settings and channel; the page it replaces is deleted. Nothing of
    // the old page counts any more: the new one is ready after it has loaded.
    void usePage(LockedWebPage *page);

    // Publishes bridge as "mainWindowObject". A window publishes a bridge object of its own, never
    // itself: every public slot and property of the object becomes callable by the page.
    void publish(QObject *bridge);
    QObject *bridge() const { return m_bridge; }

    void setRemoteAccess(bool on); // local content may reach remote URLs
    void setNavigationLock(const NavigationLock &lock);
    // Work view: the page comes from the web portal and may navigate only within portalBase. The
    // host injects the channel connection, since portal pages lack our shared page script, and
    // switches plug-ins off. The window publishes its restricted bridge as usual.
    void setWorkView(const QUrl &portalBase);

    // Where the page's service.post requests go (one shared instance per process is fine).
    void setPageHttp(PageHttp *http);
    // Who signs and sends the page's service.translate requests; none: they are refused.
    void setTranslation(TranslationService *translation);

    // Loads url if the navigation lock allows it; returns whether it was started.
    bool load(const QUrl &url);

    bool isReady() const { return m_readiness.isReady(); }

    // From now on the page's calls reach no object of ours: for a window being torn down, whose
    // objects the engine could otherwise still call while views are deleted.
    void stopListening();

    // Runs the call when the page is ready; otherwise drops it. Invalid calls are never run.
    void call(const PageCall &call);
    // The same, reading the script's result as text. onResult always runs once, later; with an
    // empty text when the call was dropped or the page gave no answer.
    void call(const PageCall &call, std::function<void(const QString &)> onResult);
    void callPage(const PageCall &pageCall) override { call(pageCall); }
    void askPage(const PageCall &pageCall, std::function<void(const QString &)> onResult) override
    {
        call(pageCall, std::move(onResult));
    }

signals:
    void ready();
    // The engine's load-finished notice, for windows that also want failed loads.
    void loaded(bool ok);

private:
    void attachPage(LockedWebPage *page);
    void applySettings();
    bool canCall(const PageCall &pageCall) const;
    void onLoadStarted();
    void onLoadFinished(bool ok);
    void askWhichDocumentIsShown(quint64 load);
    void onPageConnected(const QString &documentToken);
    void onPostRequested(int requestId, const QString &path, const QString &fieldsJson, int timeoutMs);
    void onTranslateRequested(int requestId, const QString &text, const QString &to, int timeoutMs);
    // The answer for the document that asked; dropped when another document is shown by now.
    PageHttp::Done answerTo(int requestId, const QString &what);
    void apply(PageReadiness::Outcome outcome);

    QWebEngineView *m_view;
    QPointer<LockedWebPage> m_page;
    QWebChannel *m_channel;
    PageHostChannel *m_hostChannel;
    QPointer<QObject> m_bridge;
    QPointer<PageHttp> m_http;
    QPointer<TranslationService> m_translation;
    NavigationLock m_lock = NavigationLock::resourcesOnly();
    bool m_remoteAccess = false;
    bool m_workView = false;
    PageReadiness m_readiness;
};

} // namespace tarvo::web
