#pragma once

#include "workstation/core/WorkViewsShell.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace tarvo::workstation {

class WorkViewsController;

// "mainWindowObject" of one work view. The portal's pages are remote content: they get these two
// slots and nothing else of the main window.
class WorkViewBridge : public QObject {
    Q_OBJECT
public:
    WorkViewBridge(WorkViewsController *views, WorkView view, QObject *parent = nullptr);

public slots:
    // "1" while the page loads its data, anything else when it is done.
    void showWaitStatus(const QString &status);
    // The page contacts a player (a player uid; anything else is ignored).
    void concatPlayFromGongdan(const QString &playerUid);

private:
    QPointer<WorkViewsController> m_views;
    WorkView m_view;
};

} // namespace tarvo::workstation
