#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace tarvo::ui {

// Makes a window behave as a pop-up of its owner window: while it is shown, a press anywhere on
// the owner outside the pop-up hides it, and so does the owner moving, being minimised or being
// hidden. Presses on the opener (the button that shows and hides the pop-up) are left to the
// opener, so its click closes the pop-up instead of reopening it. The pop-up owns this object.
class PopupDismissal : public QObject {
    Q_OBJECT
public:
    PopupDismissal(QWidget *popup, QWidget *owner);

    void setOpener(QWidget *opener);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool pressDismisses(QObject *watched) const;
    void watch(bool on);

    QPointer<QWidget> m_popup;
    QPointer<QWidget> m_owner;
    QPointer<QWidget> m_opener;
    bool m_watching = false;
};

} // namespace tarvo::ui
