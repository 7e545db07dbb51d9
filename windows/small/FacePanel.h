#pragma once

#include "web/PageWindow.h"

namespace tarvo::windows {

// The face picker of the chat input: a grid of faces; a click chooses one and closes the panel.
class FacePanel : public web::PageWindow {
    Q_OBJECT
public:
    static constexpr int kWidth = 445;
    static constexpr int kHeight = 275;

    // parent: the main window, which owns the panel.
    explicit FacePanel(QWidget *parent = nullptr);

    // The chat's face button: hides a shown panel, otherwise shows it with its top left at x, y.
    void toggleAt(int x, int y);

    // The page's choice.
    void selectFaceSlot(const QString &uid);

signals:
    // The face number, as text.
    void selectFace(const QString &face);
};

// Published to "facePanel.html" as "mainWindowObject".
class FacePanelBridge : public QObject, web::BridgeTo<FacePanel> {
    Q_OBJECT
public:
    explicit FacePanelBridge(FacePanel *window)
        : QObject(window)
        , BridgeTo(window)
    {}

public slots:
    void userListLoadEnd(bool) { forward(&FacePanel::pageLoadEnd); }
    void selectFaceSlot(const QString &uid) { forward(&FacePanel::selectFaceSlot, uid); }
};

} // namespace tarvo::windows
