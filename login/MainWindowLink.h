#pragma once

#include "api/AgentRecord.h"

#include <QMap>
#include <QObject>
#include <QSize>
#include <QString>

namespace tarvo::login {

// What the login sees of the workstation's main window: the login hands the agent over to it, and
// it tells the login when its pages and the real-time service are ready (hideLoginUi), when the
// service refused the agent (loadFail) and when it wants the login back (showLoginUi). The program
// entry supplies the implementation; the login creates it once, on its first accepted answer.
class MainWindowLink : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void setLoginData(const QString &socketHost, const QString &socketPort, const api::AgentRecord &agent) = 0;
    virtual void setFeatureRights(const QMap<QString, QString> &featureRights) = 0;
    // Grows (or shrinks) the main window by the given differences.
    virtual void setWindowSize(int widthDelta, int heightDelta) = 0;
    virtual QSize size() const = 0;
    virtual void move(int x, int y) = 0;

public slots:
    virtual void show() = 0;

signals:
    void loadFail();
    void showLoginUi();
    void hideLoginUi();
};

} // namespace tarvo::login
