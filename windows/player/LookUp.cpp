/*
 * Turns a look-up request into a page call and a window title. It sends the call through the
 * PageSink it holds. showTipTag maps the type text to one of the three kinds, and returns an empty
 * title for anything else.
 */
#include "windows/player/LookUp.h"

#include "web/base/PageCall.h"
#include "web/base/PageSink.h"
#include "windows/Logging.h"

namespace tarvo::windows {

LookUp::LookUp(web::PageSink &page)
    : m_page(page)
{}

QString LookUp::showPhone(const QString &phone)
{
    m_page.callPage(web::PageCall(QStringLiteral("showPhone")).literal(phone));
    return QStringLiteral("电话往来显示");
}

QString LookUp::showEmail(const QString &email)
{
    m_page.callPage(web::PageCall(QStringLiteral("showEmail")).literal(email));
    return QStringLiteral("快捷小邮箱");
}

QString LookUp::showOrder(const QString &uid, const QString &token, const QString &productCode, const QString &order)
{
    m_page.callPage(
        web::PageCall(QStringLiteral("showOrder")).literal(uid).literal(token).literal(productCode).literal(order));
    return QStringLiteral("订单小助手");
}

QString LookUp::showTipTag(const QString &type, const QString &value, const QString &agentUid,
                           const QString &agentToken, const QString &productCode)
{
    bool isNumber = false;
    // Text that is not a number converts to 0 and falls to the default branch, as does any number
    // that is not one of the three kinds.
    switch (type.toInt(&isNumber)) {
    case kPhone:
        return showPhone(value);
    case kOrder:
        // The looked-up order number goes last, after the agent uid, the token and the product
        // code.
        return showOrder(agentUid, agentToken, productCode, value);
    case kEmail:
        return showEmail(value);
    default:
        break;
    }
    // Only the first 20 characters of the type are logged, which keeps a long value from filling
    // the log.
    qCWarning(lcWindows).noquote() << "look-up of an unknown kind ignored:" << type.left(20);
    return QString();
}

} // namespace tarvo::windows
