#pragma once

#include <QTextEdit>

namespace tarvo::workstation {

// The chat input box: a rich-text box that shows the program's own pictures (the faces), and whose
// faces, copied out of it, read as their codes "[s:N]" wherever plain text is pasted; inside the
// box they stay pictures.
class ChatInputBox : public QTextEdit {
public:
    explicit ChatInputBox(QWidget *parent);

    QVariant loadResource(int type, const QUrl &name) override;

protected:
    QMimeData *createMimeDataFromSelection() const override;
};

} // namespace tarvo::workstation
