#pragma once

#include <QLabel>

namespace tarvo::windows {

// A one-line label that cuts its text at its right edge with an ellipsis; the whole text stays
// readable in the tool tip once it is cut.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget *parent = nullptr);

    void setFullText(const QString &text);
    const QString &fullText() const { return m_fullText; }
    bool isElided() const { return m_elided; }

    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void elide();

    QString m_fullText;
    bool m_elided = false;
};

} // namespace tarvo::windows
