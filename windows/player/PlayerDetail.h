#pragma once

#include "api/DataFolder.h"
#include "ui/TarvoDesk_baseUi.h"
#include "ui/WindowChrome.h"
#include "windows/player/PlayerDetailData.h"

#include <QObject>
#include <QPoint>
#include <QPointer>

class QLabel;
class QPushButton;

namespace tarvo::web {
class PageHost;
class PageHttp;
} // namespace tarvo::web

namespace tarvo::windows {

class ElidedLabel;
class PlayerDetailBridge;

// The player's account, visits, job orders, roles, games and payments, looked up by the page
// "playerDetail.html" from the back end. Built once, then shown for the selected player: open()
// reloads the page with that player's data and re-selects the tab the agent last opened. The
// agent can grow or shrink the window with the grip in its bottom-right corner.
class PlayerDetail : public ui::TarvoDesk_baseUi {
    Q_OBJECT
public:
    static constexpr int kWidth = 526;
    static constexpr int kHeight = 588;
    static constexpr int kGripSize = 20;
    static constexpr int kGripInset = 30; // the grip's top-left corner, from the bottom-right one

    explicit PlayerDetail(const api::DataFolder &dataFolder, QWidget *parent = nullptr);

    web::PageHost *pageHost() const { return m_host; }
    PlayerDetailBridge *bridge() const { return m_bridge; }
    // Where the page's requests go.
    void setPageHttp(web::PageHttp *http);

    // Shows the player of data: nothing for a colleague or the group chat (returns false).
    // Otherwise copies the data, shows the name and the product's icon, reloads the page and
    // fades the window in when it is hidden.
    bool open(const PlayerDetailData &data);

    void setPlayerName(const QString &roleName, const QString &productCode);
    void loadPage();
    const PlayerDetailData &playerData() const { return m_data; }
    const QString &lastTagName() const { return m_lastTag; }
    bool isDragging() const { return m_dragging; }

    // What the page and the grip reach.
    void webViewLoadEnd(bool ok);
    void lastTag(const QString &str);
    void closeSelf();
    void clickDragWindow();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void reject() override;

private:
    void placeGrip();
    void finishDrag(const QPoint &cursor);

    api::DataFolder m_dataFolder;
    PlayerDetailData m_data;
    QString m_lastTag;
    QPoint m_dragStart;
    bool m_dragging = false;
    ui::WindowChrome m_chrome;
    QLabel *m_avatar;
    ElidedLabel *m_name;
    QPushButton *m_grip = nullptr;
    web::PageHost *m_host;
    PlayerDetailBridge *m_bridge;
};

// Published to the detail page as "mainWindowObject"; its public slots are exactly what the page
// may call, each forwarding to the window.
class PlayerDetailBridge : public QObject {
    Q_OBJECT
public:
    explicit PlayerDetailBridge(PlayerDetail *window);

public slots:
    void webViewLoadEnd(bool ok);
    void lastTag(const QString &str);
    void closeSelf();
    void clickDragWindow();

private:
    QPointer<PlayerDetail> m_window;
};

} // namespace tarvo::windows
