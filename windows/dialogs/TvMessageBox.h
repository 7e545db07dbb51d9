#pragma once

#include "ui/TarvoDesk_baseUi.h"
#include "ui/WindowChrome.h"

class QLabel;
class QPushButton;
class QTimer;

namespace tarvo::windows {

class ElidedLabel;

// The workstation's one message box: short notices, timed notices and questions whose answer is
// a callback code (MessageCallbackType). It holds one message and one code at a time; every show
// replaces both. A code of 0 is never reported.
class TvMessageBox : public ui::TarvoDesk_baseUi {
    Q_OBJECT
public:
    static TvMessageBox *instance();

    // The picture beside the text: a warning for notices and questions, a tick for a reported success.
    enum class Look { Warning, Success };

    // A notice: stops a countdown, drops any waiting code.
    void showMessage(const QString &text);
    // A notice that closes itself after intervalMs, reporting nothing.
    void showTimedMessage(const QString &text, int intervalMs, Look look = Look::Warning);
    // A question: stays until the agent answers; the answer reports callbackType.
    void showCallbackMessage(const QString &text, int callbackType);

    int callbackType() const { return m_callbackType; }
    Look look() const { return m_look; }
    QString message() const;
    bool isCountingDown() const;

    static constexpr int kWidth = 340;
    static constexpr int kHeight = 155;

public slots:
    // Hides the box and reports the waiting code through okButtonClick.
    void okClick();
    // Hides the box (title-bar button, countdown, Escape); reports the waiting code through
    // closeButtonClick (the main window acts on it only for codes that act on either button).
    void closeClick();

signals:
    void okButtonClick(int callbackType);
    void closeButtonClick(int callbackType);

protected:
    void reject() override;

private:
    explicit TvMessageBox(QWidget *parent = nullptr);
    void present(const QString &text, Look look = Look::Warning);

    ui::WindowChrome m_chrome;
    ElidedLabel *m_messageLabel;
    QPushButton *m_okButton;
    QLabel *m_lookIcon;
    Look m_look = Look::Warning;
    QTimer *m_timer;
    int m_callbackType = 0;
};

} // namespace tarvo::windows
