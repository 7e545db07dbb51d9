#pragma once

#include "login/MainWindowLink.h"

#include <QPointer>

namespace tarvo::api {
class QApi;
}

namespace tarvo::workstation {

class TarvoDesk_Service;

// The main window as the login sees it: the login creates this once and hands every accepted
// agent to it; the window's ready, failure and back-to-login signals reach the login through it.
class WorkstationLink : public login::MainWindowLink {
    Q_OBJECT
public:
    explicit WorkstationLink(api::QApi &api, QObject *parent = nullptr);
    ~WorkstationLink() override;

    TarvoDesk_Service *window() const;

    void setLoginData(const QString &socketHost, const QString &socketPort, const api::AgentRecord &agent) override;
    void setFeatureRights(const QMap<QString, QString> &featureRights) override;
    void setWindowSize(int widthDelta, int heightDelta) override;
    QSize size() const override;
    void move(int x, int y) override;

public slots:
    void show() override;

private:
    QPointer<TarvoDesk_Service> m_window;
};

} // namespace tarvo::workstation
