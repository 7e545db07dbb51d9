#pragma once

#include "ui/TarvoDesk_baseUi.h"
#include "ui/WindowChrome.h"

class QPlainTextEdit;
class QPushButton;

namespace tarvo::windows {

// The away window: the agent types why they go away. The reason stays for the next time.
class LeaveRequest : public ui::TarvoDesk_baseUi {
    Q_OBJECT
public:
    static constexpr int kWidth = 420;
    static constexpr int kHeight = 323;

    explicit LeaveRequest(QWidget *parent = nullptr);

    // The presence menu: modal, faded in.
    void openModal();

    QPlainTextEdit *editor() const { return m_editor; }
    QPushButton *submitButton() const { return m_submit; }

public slots:
    void closeClick();
    // The button is usable exactly while there is a reason (blanks count as one).
    void inputEnd();
    void submitClick();

signals:
    void submit_toChangeAfk(const QString &content);

protected:
    void reject() override;

private:
    ui::WindowChrome m_chrome;
    QPlainTextEdit *m_editor;
    QPushButton *m_submit;
};

} // namespace tarvo::windows
