#pragma once

#include "ui/TarvoDesk_baseUi.h"

#include <QObject>
#include <QPointer>

namespace tarvo::web {
class PageHost;
}

namespace tarvo::windows {

class FacePanelBridge;

// The face picker of the chat input: a grid of faces; a click chooses one and closes the panel.
class FacePanel : public ui::TarvoDesk_baseUi {
    Q_OBJECT
public:
    static constexpr int kWidth = 445;
    static constexpr int kHeight = 275;

    // parent: the main window, which owns the panel.
    explicit FacePanel(QWidget *parent = nullptr);

    // The chat's face button: hides a shown panel, otherwise shows it with its top left at x, y.
    void toggleAt(int x, int y);

    web::PageHost *pageHost() const { return m_host; }

    // What the page reaches through the bridge.
    void userListLoadEnd(bool ok);
    void selectFaceSlot(const QString &uid);

signals:
    // The face number, as text.
    void selectFace(const QString &face);

private:
    web::PageHost *m_host;
    FacePanelBridge *m_bridge;
};

// Published to "facePanel.html" as "mainWindowObject".
class FacePanelBridge : public QObject {
    Q_OBJECT
public:
    explicit FacePanelBridge(FacePanel *window);

public slots:
    void userListLoadEnd(bool ok);
    void selectFaceSlot(const QString &uid);

private:
    QPointer<FacePanel> m_window;
};

} // namespace tarvo::windows
