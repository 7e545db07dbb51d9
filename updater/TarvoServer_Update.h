#pragma once

#include "platform/WindowMove.h"
#include "updater/UpdaterView.h"

#include <QWidget>

class QLabel;
class QMenu;
class QNetworkReply;
class QPropertyAnimation;
class QPushButton;
class QSystemTrayIcon;

namespace tarvo::updater {

class UpdaterController;

// The updater's panel and tray icon. It only shows what the controller decides; its slots keep
// their fixed names and hand the work on.
class TarvoServer_Update : public QWidget, public UpdaterView {
    Q_OBJECT
public:
    static constexpr int kWidth = 280;
    static constexpr int kHeight = 130;
    static constexpr int kSlideMs = 500;

    explicit TarvoServer_Update(QWidget *parent = nullptr);
    ~TarvoServer_Update() override;

    // Connects the buttons and the tray menu to the controller's work.
    void attach(UpdaterController *controller);

    // UpdaterView
    void showOutcome(bool ready) override;
    void slideIn() override;
    void showWhereItStands() override;
    void hidePanel() override;
    void showBalloon(const QString &text) override;
    void setTrayToolTip(const QString &text) override;

    QSystemTrayIcon *trayIcon() const { return m_tray; }

public slots:
    void tryAgain();
    void webViewLoadend(bool);
    bool closeApplication(bool);
    void downLoadEnd(QNetworkReply *reply);
    void downloadProgressSlot(qint64 received, qint64 total);
    void closeSelf();
    void replaceFile();
    void restart();
    void animateTimeout();

signals:
    void quitRequested(int exitCode);

protected:
    // The panel moves once a left press has become a drag; a click leaves it where it is.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void buildForm();
    void setUpTray();

    platform::PressToMove m_drag;
    UpdaterController *m_controller = nullptr;
    QLabel *m_successLine;
    QLabel *m_failureLine;
    QPushButton *m_restartButton;
    QPushButton *m_retryButton;
    QPushButton *m_closeButton;
    QPropertyAnimation *m_slide;
    QSystemTrayIcon *m_tray;
    QMenu *m_trayMenu;
};

} // namespace tarvo::updater
