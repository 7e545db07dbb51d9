#pragma once

#include "web/LockedWebPage.h"

namespace tarvo::web {

// The chat page: confirm and prompt never block the agent. confirm yields false and prompt
// null at once, and nothing is shown. Alerts stay as they are.
class QMyWebPage : public LockedWebPage {
public:
    explicit QMyWebPage(QObject *parent = nullptr);

protected:
    bool javaScriptConfirm(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptPrompt(const QUrl &securityOrigin, const QString &msg, const QString &defaultValue,
                          QString *result) override;
};

} // namespace tarvo::web
