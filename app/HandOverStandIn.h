#pragma once

#include "login/MainWindowLink.h"

#include <QPointer>
#include <QSize>

class QLabel;
class QWidget;

namespace tarvo::app {

// TODO: the workstation's main window as the login's hand-over target (its pages, joining the
// real-time service, reporting ready after both). This stand-in logs what the login hands over
// (never the token), reports itself ready at once, since there are no pages to load and no service
// to join, and shows a small window naming the agent with a way back to the login and out of the
// program.
class HandOverStandIn : public login::MainWindowLink {
    Q_OBJECT
public:
    explicit HandOverStandIn(QObject *parent = nullptr);
    ~HandOverStandIn() override;

    void setLoginData(const QString &socketHost, const QString &socketPort, const api::AgentRecord &agent) override;
    void setFeatureRights(const QMap<QString, QString> &featureRights) override;
    void setWindowSize(int widthDelta, int heightDelta) override;
    QSize size() const override;
    void move(int x, int y) override;

public slots:
    void show() override;

private:
    QWidget *m_window;
    QLabel *m_agent;
};

} // namespace tarvo::app
