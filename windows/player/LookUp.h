#pragma once

#include <QString>

namespace tarvo::web {
class PageSink;
}

namespace tarvo::windows {

// What the look-up window explains, and how: the title it shows and the call that switches its
// page ("showPhone.html") to the view. Kept apart from the window so the choice can be checked
// without a page.
class LookUp {
public:
    // The chat page's link types.
    static constexpr int kPhone = 1;
    static constexpr int kOrder = 2;
    static constexpr int kEmail = 3;

    explicit LookUp(web::PageSink &page);

    // Each returns the window's new title.
    QString showPhone(const QString &phone);
    QString showEmail(const QString &email);
    QString showOrder(const QString &uid, const QString &token, const QString &productCode, const QString &order);

    // A link the agent clicked in the chat: type "1", "2" or "3" with its text. The order look-up
    // needs the agent's identity and the session's product. An unknown type changes nothing and
    // gives an empty title.
    QString showTipTag(const QString &type, const QString &value, const QString &agentUid, const QString &agentToken,
                       const QString &productCode);

private:
    web::PageSink &m_page;
};

} // namespace tarvo::windows
