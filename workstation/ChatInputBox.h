#pragma once

#include <QTextEdit>

namespace tarvo::workstation {

// The chat input box: a rich-text box whose faces, copied out of it, read as their codes "[s:N]"
// wherever plain text is pasted; inside the box they stay pictures.
class ChatInputBox : public QTextEdit {
public:
    explicit ChatInputBox(QWidget *parent);

protected:
    QMimeData *createMimeDataFromSelection() const override;
};

} // namespace tarvo::workstation
