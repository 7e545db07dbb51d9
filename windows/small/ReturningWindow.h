#pragma once

#include <QPointer>

namespace tarvo::ui {
class TarvoDesk_baseUi;
}

namespace tarvo::windows {

// What the toast needs of the main window: to bring it back when the agent clicks the toast.
class ReturningWindow {
public:
    virtual ~ReturningWindow() = default;
    virtual bool isShown() const = 0;
    virtual bool isMinimised() const = 0;
    virtual void showFadeIn() = 0;
    virtual void restore() = 0;
};

// The main window itself, or any window of ours.
class BaseWindowReturning : public ReturningWindow {
public:
    explicit BaseWindowReturning(ui::TarvoDesk_baseUi *window);
    bool isShown() const override;
    bool isMinimised() const override;
    void showFadeIn() override;
    void restore() override;

private:
    QPointer<ui::TarvoDesk_baseUi> m_window;
};

} // namespace tarvo::windows
