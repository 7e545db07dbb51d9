#pragma once

#include "ui/TarvoDesk_baseUi.h"

#include <QRect>

#include <functional>
#include <memory>

class QPropertyAnimation;
class QPushButton;
class QTimer;

namespace tarvo::windows {

class ReturningWindow;

// The toast that slides in at the bottom right of the screen when a player is assigned while the
// main window is out of sight. A click on it selects that player and brings the main window back.
class TipsPush : public ui::TarvoDesk_baseUi {
    Q_OBJECT
public:
    static constexpr int kWidth = 274;
    static constexpr int kHeight = 81;
    static constexpr int kSlideMs = 500;

    // The shared toast, created on first use, kept until the program ends.
    static TipsPush *instance();

    explicit TipsPush(QWidget *parent = nullptr);
    ~TipsPush() override;

    // The window a click brings back (the main window).
    void setMainWindow(ui::TarvoDesk_baseUi *window);
    void setMainWindow(std::unique_ptr<ReturningWindow> window);
    // Where the toast may go; the primary screen's available area unless set (tests set it).
    void setAvailableArea(std::function<QRect()> area);

    // Announces player uid with text; the toast leaves by itself after timeMs.
    void slideIn(const QString &uid, const QString &text, int timeMs);
    // Hides the toast at once and forgets its countdown (going back to the login window).
    void dismiss();

    const QString &playerUid() const { return m_uid; }
    // The text as shown (the button's own text doubles "&").
    QString tipText() const;
    bool isCountingDown() const;
    QPushButton *button(const char *name) const;

public slots:
    void closeButtonClick();
    void animationEnd();
    void clickFrame();

signals:
    void tipsSelectPlayer(const QString &uid);

private:
    void slideTo(const QPoint &from, const QPoint &to, bool leaving);

    QString m_uid;
    QString m_text;
    std::unique_ptr<ReturningWindow> m_mainWindow;
    std::function<QRect()> m_area;
    QTimer *m_timer;
    QPropertyAnimation *m_slide;
    bool m_leaving = false;
    QPushButton *m_frame;
    QPushButton *m_icon;
    QPushButton *m_tips;
    QPushButton *m_close;
};

} // namespace tarvo::windows
