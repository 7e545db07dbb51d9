#include "workstation/ChatInputBox.h"

#include "workstation/ChatInputText.h"

#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

namespace tarvo::workstation {

ChatInputBox::ChatInputBox(QWidget *parent)
    : QTextEdit(parent)
{}

QMimeData *ChatInputBox::createMimeDataFromSelection() const
{
    QMimeData *data = QTextEdit::createMimeDataFromSelection();
    QTextDocument selected;
    QTextCursor(&selected).insertFragment(textCursor().selection());
    data->setText(chatinput::text(selected));
    return data;
}

} // namespace tarvo::workstation
