/*
 * Shows the look-up window for a phone number, an order number or an e-mail address. The
 * constructor loads the page once. The show methods ask LookUp, which calls the page through this
 * window's PageSink side and returns the title to display. callPage queues each call until the
 * page is ready. showTipTag also fades the window in, and it keeps the old title when the type is
 * unknown.
 */
#include "windows/player/InputTag.h"

#include "web/PageHost.h"

#include <QLabel>

namespace tarvo::windows {

InputTag::InputTag(QWidget *parent)
    : web::PageWindow(ui::ChromeOptions(QString(), QStringLiteral("关闭")), parent)
    , m_lookUp(*this)
{
    setObjectName(QStringLiteral("InputTag"));
    setWindowTitle(QStringLiteral("InputTag"));
    setFixedSize(kWidth, kHeight);

    pageHost()->setRemoteAccess(true);
    publish(new InputTagBridge(this));

    setWindowFlags(ui::kSecondaryWindowFlags);
    // The page is loaded after the bridge has been published.
    loadPage(QStringLiteral("qrc:/Scripts/Resources/scripts/showPhone.html"));
}

void InputTag::setPageHttp(web::PageHttp *http)
{
    pageHost()->setPageHttp(http);
}

QString InputTag::title() const
{
    return chrome().titleLabel->text();
}

void InputTag::setTitle(const QString &title)
{
    chrome().titleLabel->setText(title);
}

void InputTag::showPhone(const QString &phone)
{
    setTitle(m_lookUp.showPhone(phone));
}

void InputTag::showEmail(const QString &email)
{
    setTitle(m_lookUp.showEmail(email));
}

void InputTag::showOrder(const QString &uid, const QString &token, const QString &productCode, const QString &order)
{
    setTitle(m_lookUp.showOrder(uid, token, productCode, order));
}

void InputTag::showTipTag(const QString &type, const QString &value, const QString &agentUid, const QString &agentToken,
                          const QString &productCode)
{
    const QString title = m_lookUp.showTipTag(type, value, agentUid, agentToken, productCode);
    // An empty title means the type was unknown, so the previous title stays.
    if (!title.isEmpty())
        setTitle(title);
    showFadeIn();
}

void InputTag::callPage(const web::PageCall &call)
{
    // The page is loaded when the window is built; a click that comes sooner waits for it.
    callWhenReady(call);
}

} // namespace tarvo::windows
