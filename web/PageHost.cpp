#include "web/PageHost.h"

#include "common/Json.h"
#include "web/LockedWebPage.h"
#include "web/PageCall.h"
#include "web/PageHostChannel.h"
#include "web/PageHttp.h"
#include "web/QMyWebPage.h"
#include "web/QtWebViewForUA.h"
#include "web/WorkViewChannelScript.h"

#include <QTimer>
#include <QWebChannel>
#include <QWebEngineProfile>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace tarvo::web {

const char *const PageHost::bridgeName = "mainWindowObject";
const char *const PageHost::hostName = "tarvoPageHost";

namespace {

LockedWebPage *newPage(PageHost::Kind kind, QObject *parent)
{
    switch (kind) {
    case PageHost::Kind::Protocol:
        return new QtWebViewForUA(parent);
    case PageHost::Kind::Chat:
        return new QMyWebPage(parent);
    case PageHost::Kind::Default:
        break;
    }
    return new LockedWebPage(parent);
}

// The page sends its form fields as a JSON array of [name, value] pairs: an array, because the
// back end's paths take their fields in a fixed order.
bool readFields(const QString &fieldsJson, FormFields *fields)
{
    Json::Array pairs;
    if (!pairs.parse(Json::utf8(fieldsJson)))
        return false;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        if (!pairs.has<Json::Array>(i))
            return false;
        const Json::Array &pair = pairs.get<Json::Array>(i);
        if (pair.size() != 2 || !pair.has<Json::String>(0) || !pair.has<Json::String>(1))
            return false;
        fields->append({Json::qstr(pair.get<Json::String>(0)), Json::qstr(pair.get<Json::String>(1))});
    }
    return true;
}

} // namespace

PageHost::PageHost(QWidget *parent, Kind kind)
    : m_view(new QWebEngineView(parent))
    , m_channel(new QWebChannel(this))
    , m_hostChannel(new PageHostChannel(this))
{
    setParent(m_view);
    m_view->setObjectName(QStringLiteral("webView"));
    m_channel->registerObject(QString::fromLatin1(hostName), m_hostChannel);
    connect(m_hostChannel, &PageHostChannel::pageReady, this, &PageHost::onPageConnected);
    connect(m_hostChannel, &PageHostChannel::postRequested, this, &PageHost::onPostRequested);
    attachPage(newPage(kind, m_view));
}

PageHost::~PageHost()
{
    if (m_page)
        m_page->setWebChannel(nullptr);
}

void PageHost::attachPage(LockedWebPage *page)
{
    LockedWebPage *old = m_page;
    m_page = page;
    page->setNavigationLock(m_lock);
    page->setWebChannel(m_channel);
    connect(page, &QWebEnginePage::loadStarted, this, &PageHost::onLoadStarted);
    connect(page, &QWebEnginePage::loadFinished, this, &PageHost::onLoadFinished);
    m_view->setPage(page);
    m_connectedToken.clear();
    m_readyToken.clear();
    ++m_document;
    applySettings();
    if (m_workView)
        page->scripts().insert(workViewChannelScript());
    onLoadStarted(); // whatever the old page had shown is gone
    if (old) {
        disconnect(old, nullptr, this, nullptr);
        old->setWebChannel(nullptr);
        old->deleteLater();
    }
}

void PageHost::useFreshProtocolPage()
{
    attachPage(new QtWebViewForUA(m_view));
}

void PageHost::publish(QObject *bridge)
{
    if (m_bridge == bridge)
        return;
    if (m_bridge)
        m_channel->deregisterObject(m_bridge);
    m_bridge = bridge;
    // A document sees the objects published when it connected; a change reaches the next load.
    if (bridge)
        m_channel->registerObject(QString::fromLatin1(bridgeName), bridge);
}

void PageHost::applySettings()
{
    QWebEngineSettings *settings = m_page->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, true);
    if (m_remoteAccess)
        settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
}

void PageHost::setRemoteAccess(bool on)
{
    m_remoteAccess = on;
    m_page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, on);
}

void PageHost::setNavigationLock(const NavigationLock &lock)
{
    m_lock = lock;
    m_page->setNavigationLock(lock);
}

void PageHost::setWorkView(const QUrl &portalBase)
{
    setNavigationLock(NavigationLock::within(portalBase));
    if (!m_workView)
        m_page->scripts().insert(workViewChannelScript());
    m_workView = true;
}

void PageHost::setPageHttp(PageHttp *http)
{
    m_http = http;
}

bool PageHost::load(const QUrl &url)
{
    if (!m_lock.allows(url))
        return false;
    // The engine reports the start later; until then calls would still reach the old document.
    onLoadStarted();
    m_page->load(url);
    return true;
}

void PageHost::onLoadStarted()
{
    m_loaded = false;
    m_connected = false;
    m_readyEmitted = false;
    ++m_loadsStarted;
}

void PageHost::onLoadFinished(bool ok)
{
    m_loaded = true;
    emit loaded(ok);
    if (!ok && !m_connected && !m_readyToken.isEmpty())
        keepReadyIfDocumentStayed();
    emitReadyIfComplete();
}

// A navigation the lock refuses (a link, a script setting location) is reported as a load that
// started and failed, yet the document stays and keeps its channel. Left not ready, the window
// could never reach its page again; so when the document that was ready is still shown, it is
// ready again, without a second ready(): its initial calls were made already.
void PageHost::keepReadyIfDocumentStayed()
{
    QPointer<PageHost> self(this);
    QPointer<LockedWebPage> page = m_page;
    const quint64 loads = m_loadsStarted;
    const QString token = m_readyToken;
    m_page->runJavaScript(QStringLiteral("String(window.__tarvoChannelStarted || '')"),
                          [self, page, loads, token](const QVariant &shown) {
                              if (!self || !page || page != self->m_page || loads != self->m_loadsStarted ||
                                  page->isLoading() || self->m_connected || shown.toString() != token)
                                  return;
                              self->m_connectedToken = token;
                              self->m_connected = true;
                              self->m_readyEmitted = true;
                          });
}

void PageHost::onPageConnected(const QString &documentToken)
{
    if (documentToken.isEmpty() || documentToken != m_connectedToken)
        ++m_document;
    m_connectedToken = documentToken;
    m_connected = true;
    emitReadyIfComplete();
}

void PageHost::emitReadyIfComplete()
{
    if (m_loaded && m_connected && !m_readyEmitted) {
        m_readyEmitted = true;
        m_readyToken = m_connectedToken;
        emit ready();
    }
}

void PageHost::call(const PageCall &pageCall)
{
    if (isReady() && pageCall.isValid())
        m_page->runJavaScript(pageCall.script());
}

void PageHost::call(const PageCall &pageCall, std::function<void(const QString &)> onResult)
{
    if (!isReady() || !pageCall.isValid()) {
        QTimer::singleShot(0, this, [onResult] { onResult(QString()); });
        return;
    }
    m_page->runJavaScript(pageCall.script(), [onResult](const QVariant &result) { onResult(result.toString()); });
}

void PageHost::onPostRequested(int requestId, const QString &path, const QString &fieldsJson, int timeoutMs)
{
    PageHostChannel *channel = m_hostChannel;
    if (!m_http) {
        emit channel->postFinished(requestId, false, QStringLiteral("refused: this page has no service connection"));
        return;
    }
    FormFields fields;
    if (!readFields(fieldsJson, &fields)) {
        emit channel->postFinished(requestId, false, QStringLiteral("refused: the fields are not name/value texts"));
        return;
    }
    const quint64 document = m_document;
    m_http->post(path, fields, timeoutMs, m_page->profile()->httpUserAgent(), this,
                 [this, channel, requestId, document](bool ok, const QString &text) {
                     if (document == m_document)
                         emit channel->postFinished(requestId, ok, text);
                 });
}

} // namespace tarvo::web
