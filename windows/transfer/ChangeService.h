#pragma once

#include "web/PageWindow.h"

namespace tarvo::windows {

class LoadingCover;

// The transfer window in one of two modes. Request mode ("showChange"): the agent picks a
// colleague and writes a note; the request leaves through changeServiceRun. Confirmation mode
// (any other mode; the workstation uses "showChangeConfirm"): the receiving agent answers a
// colleague's request through changeServiceConfirmRun and cannot close the window otherwise.
class ChangeService : public web::PageWindow {
    Q_OBJECT
public:
    static const char *const kRequestMode; // "showChange"
    static const char *const kConfirmMode; // "showChangeConfirm"
    static constexpr int kWidth = 535;
    static constexpr int kHeight = 400;

    explicit ChangeService(const QString &mode, QWidget *parent = nullptr);

    bool isConfirmation() const { return m_confirmation; }
    // Shown over the page until it has loaded.
    LoadingCover *loadingCover() const { return m_loadingCover; }

    // The player to hand over; "system" (the agents' group chat) and an empty uid are refused.
    bool setPlayer(const QString &playerUid);
    void setSelfUid(const QString &selfUid);
    const QString &player() const { return m_playerUid; }
    const QString &selfUid() const { return m_selfUid; }

    // Hands the request page the colleague list (Base64 of its JSON array, passed on as received).
    void setServerList(const QString &colleaguesBase64);
    // Hands the confirmation page a colleague's request (its JSON text, as received).
    void setChangeConfirm(const QString &messageJson);

    void closeClick() { closeWindow(); }
    // The confirmation page's answer: passed on, then the window hides.
    void requestChangeServiceConfirm(const QString &answeredMessage);

signals:
    // player uid "|tvCut|" colleague uid "|tvCut|" note
    void changeServiceRun(const QString &request);
    // the colleague's request as JSON text, with recStatus "1" (accept) or "0" (refuse)
    void changeServiceConfirmRun(const QString &answeredMessage);

protected:
    void pageReady() override;
    void reject() override;

private:
    bool m_confirmation;
    QString m_playerUid = QStringLiteral("system");
    QString m_selfUid;
    LoadingCover *m_loadingCover;
};

// Published to the transfer pages as "mainWindowObject". Its public slots are exactly what the
// pages may call; each forwards to the window.
class ChangeServiceBridge : public QObject, web::BridgeTo<ChangeService> {
    Q_OBJECT
public:
    explicit ChangeServiceBridge(ChangeService *window)
        : QObject(window)
        , BridgeTo(window)
    {}

public slots:
    void closeClick() { forward(&ChangeService::closeWindow); }
    void loadEnd(bool) { forward(&ChangeService::pageLoadEnd); }
    void requestChangeService(const QString &str) { forward(&ChangeService::changeServiceRun, str); }
    // The argument is the answered confirmation message as JSON text; the name is the fixed one.
    void requestChangeServiceConfirm(const QString &toServiceUid)
    {
        forward(&ChangeService::requestChangeServiceConfirm, toServiceUid);
    }
};

} // namespace tarvo::windows
