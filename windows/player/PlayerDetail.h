#pragma once

#include "api/DataFolder.h"
#include "web/PageWindow.h"
#include "windows/player/PlayerDetailData.h"

#include <QPoint>

class QLabel;
class QPushButton;

namespace tarvo::web {
class PageHttp;
}

namespace tarvo::windows {

class ElidedLabel;

// The player's account, visits, job orders, roles, games and payments, looked up by the page
// "playerDetail.html" from the back end. Built once, then shown for the selected player: open()
// reloads the page with that player's data and re-selects the tab the agent last opened. The
// agent can grow or shrink the window with the grip in its bottom-right corner.
class PlayerDetail : public web::PageWindow {
    Q_OBJECT
public:
    static constexpr int kWidth = 526;
    static constexpr int kHeight = 588;
    static constexpr int kGripSize = 20;
    static constexpr int kGripInset = 30; // the grip's top-left corner, from the bottom-right one

    explicit PlayerDetail(const api::DataFolder &dataFolder, QWidget *parent = nullptr);

    // Where the page's requests go.
    void setPageHttp(web::PageHttp *http);

    // Shows the player of data: nothing for a colleague or the group chat (returns false).
    // Otherwise copies the data, shows the name and the product's icon, reloads the page and
    // fades the window in when it is hidden.
    bool open(const PlayerDetailData &data);

    void setPlayerName(const QString &roleName, const QString &productCode);
    const PlayerDetailData &playerData() const { return m_data; }
    const QString &lastTagName() const { return m_lastTag; }
    bool isDragging() const { return m_dragging; }

    // What the page and the grip reach.
    void lastTag(const QString &str);
    void closeSelf() { closeWindow(); }
    void clickDragWindow();

protected:
    void pageReady() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeGrip();
    void finishDrag(const QPoint &cursor);

    api::DataFolder m_dataFolder;
    PlayerDetailData m_data;
    QString m_lastTag;
    QPoint m_dragStart;
    bool m_dragging = false;
    QLabel *m_avatar;
    ElidedLabel *m_name;
    QPushButton *m_grip = nullptr;
};

// Published to the detail page as "mainWindowObject"; its public slots are exactly what the page
// may call, each forwarding to the window.
class PlayerDetailBridge : public QObject, web::BridgeTo<PlayerDetail> {
    Q_OBJECT
public:
    explicit PlayerDetailBridge(PlayerDetail *window)
        : QObject(window)
        , BridgeTo(window)
    {}

public slots:
    void webViewLoadEnd(bool) { forward(&PlayerDetail::pageLoadEnd); }
    void lastTag(const QString &str) { forward(&PlayerDetail::lastTag, str); }
    void closeSelf() { forward(&PlayerDetail::closeWindow); }
    void clickDragWindow() { forward(&PlayerDetail::clickDragWindow); }
};

} // namespace tarvo::windows
