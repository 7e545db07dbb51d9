#include "web/PageHost.h"

#include "common/Json.h"
#include "common/Result.h"
#include "web/LockedWebPage.h"
#include "web/PageHostChannel.h"
#include "web/WorkViewChannelScript.h"
#include "web/base/Logging.h"
#include "web/base/PageCall.h"
#include "web/base/PageHttp.h"
#include "web/base/TranslationService.h"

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

// The token the channel script gave the document that is shown now; empty for a document without it.
const char shownDocumentScript[] = "String(window.__tarvoChannelStarted || '')";

// The page sends its form fields as a JSON array of [name, value] pairs: an array, because the
// back end's paths take their fields in a fixed order.
Result<FormFields> readFields(const QString &fieldsJson)
{
    const auto refused = [] {
        return Result<FormFields>::failure(QStringLiteral("refused: the fields are not name/value texts"));
    };
    Json::Array pairs;
    if (!pairs.parse(Json::utf8(fieldsJson)))
        return refused();
    FormFields fields;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        if (!pairs.has<Json::Array>(i))
            return refused();
        const Json::Array &pair = pairs.get<Json::Array>(i);
        if (pair.size() != 2 || !pair.has<Json::String>(0) || !pair.has<Json::String>(1))
            return refused();
        fields.append({Json::qstr(pair.get<Json::String>(0)), Json::qstr(pair.get<Json::String>(1))});
    }
    return Result<FormFields>::success(fields);
}

} // namespace

PageHost::PageHost(QWidget *parent)
    : PageHost(parent, nullptr)
{}

PageHost::PageHost(QWidget *parent, LockedWebPage *page)
    : m_view(new QWebEngineView(parent))
    , m_channel(new QWebChannel(this))
    , m_hostChannel(new PageHostChannel(this))
{
    setParent(m_view);
    m_view->setObjectName(QStringLiteral("webView"));
    m_channel->registerObject(QString::fromLatin1(hostName), m_hostChannel);
    connect(m_hostChannel, &PageHostChannel::pageReady, this, &PageHost::onPageConnected);
    connect(m_hostChannel, &PageHostChannel::postRequested, this, &PageHost::onPostRequested);
    connect(m_hostChannel, &PageHostChannel::translateRequested, this, &PageHost::onTranslateRequested);
    attachPage(page ? page : new LockedWebPage);
}

PageHost::~PageHost()
{
    if (m_page)
        m_page->setWebChannel(nullptr);
}

void PageHost::stopListening()
{
    if (m_page)
        m_page->setWebChannel(nullptr);
}

void PageHost::usePage(LockedWebPage *page)
{
    if (page && page != m_page)
        attachPage(page);
}

void PageHost::attachPage(LockedWebPage *page)
{
    LockedWebPage *old = m_page;
    m_page = page;
    page->setParent(m_view);
    page->setNavigationLock(m_lock);
    page->setWebChannel(m_channel);
    connect(page, &QWebEnginePage::loadStarted, this, &PageHost::onLoadStarted);
    connect(page, &QWebEnginePage::loadFinished, this, &PageHost::onLoadFinished);
    m_view->setPage(page);
    applySettings();
    if (m_workView)
        page->scripts().insert(workViewChannelScript());
    m_readiness.pageReplaced(); // whatever the old page had shown is gone
    if (old) {
        disconnect(old, nullptr, this, nullptr);
        old->setWebChannel(nullptr);
        old->deleteLater();
    }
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
    // Remote pages (work views) run no plug-ins.
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, !m_workView);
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
    applySettings();
}

void PageHost::setPageHttp(PageHttp *http)
{
    m_http = http;
}

void PageHost::setTranslation(TranslationService *translation)
{
    m_translation = translation;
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
    m_readiness.loadStarted();
}

void PageHost::onLoadFinished(bool ok)
{
    emit loaded(ok);
    askWhichDocumentIsShown(m_readiness.loadFinished());
}

// A load end does not say which document it belongs to (a navigation the lock refuses ends as a
// failed load while the old document stays), so the page is asked.
void PageHost::askWhichDocumentIsShown(quint64 load)
{
    QPointer<PageHost> self(this);
    QPointer<LockedWebPage> page = m_page;
    m_page->runJavaScript(QString::fromLatin1(shownDocumentScript), [self, page, load](const QVariant &token) {
        if (self && page && page == self->m_page)
            self->apply(self->m_readiness.documentShown(load, token.toString()));
    });
}

void PageHost::onPageConnected(const QString &documentToken)
{
    apply(m_readiness.channelConnected(documentToken));
}

void PageHost::apply(PageReadiness::Outcome outcome)
{
    if (outcome == PageReadiness::Outcome::BecameReady)
        emit ready();
}

bool PageHost::canCall(const PageCall &pageCall) const
{
    if (!pageCall.isValid()) {
        // The name itself is not logged: it is not a name, and could be anything.
        qCWarning(lcWeb) << "page call refused: the function name is not a script name";
        return false;
    }
    if (!isReady()) {
        qCWarning(lcWeb).noquote() << "page call" << pageCall.functionName() << "dropped: the page is not ready";
        return false;
    }
    return true;
}

void PageHost::call(const PageCall &pageCall)
{
    if (canCall(pageCall))
        m_page->runJavaScript(pageCall.script());
}

void PageHost::call(const PageCall &pageCall, std::function<void(const QString &)> onResult)
{
    if (!canCall(pageCall)) {
        QTimer::singleShot(0, this, [onResult] { onResult(QString()); });
        return;
    }
    // The engine answers calls still open with nothing while the page goes away with its window;
    // whoever asked is going too, so a host that is gone hands no answer on.
    QPointer<PageHost> self(this);
    m_page->runJavaScript(pageCall.script(), [onResult, self](const QVariant &result) {
        if (self)
            onResult(result.toString());
    });
}

void PageHost::onPostRequested(int requestId, const QString &path, const QString &fieldsJson, int timeoutMs)
{
    PageHostChannel *channel = m_hostChannel;
    if (!m_http) {
        emit channel->postFinished(requestId, false, QStringLiteral("refused: this page has no service connection"));
        return;
    }
    const Result<FormFields> fields = readFields(fieldsJson);
    if (!fields) {
        emit channel->postFinished(requestId, false, fields.error());
        return;
    }
    m_http->post(path, *fields, timeoutMs, m_page->profile()->httpUserAgent(), this,
                 answerTo(requestId, path.section(QLatin1Char('?'), 0, 0)));
}

void PageHost::onTranslateRequested(int requestId, const QString &text, const QString &to, int timeoutMs)
{
    if (!m_translation) {
        emit m_hostChannel->postFinished(requestId, false, QStringLiteral("refused: this page has no translation"));
        return;
    }
    m_translation->translate(text, to, timeoutMs, m_page->profile()->httpUserAgent(), this,
                             answerTo(requestId, QStringLiteral("the translation")));
}

PageHttp::Done PageHost::answerTo(int requestId, const QString &what)
{
    PageHostChannel *channel = m_hostChannel;
    const QString document = m_readiness.connectedDocument();
    return [this, channel, requestId, document, what](const Result<QString> &answer) {
        if (document != m_readiness.connectedDocument()) {
            qCWarning(lcWeb).noquote() << "answer to" << what << "dropped: the document that asked has been replaced";
            return;
        }
        emit channel->postFinished(requestId, answer.ok(), answer.ok() ? *answer : answer.error());
    };
}

} // namespace tarvo::web
