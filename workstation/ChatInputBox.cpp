#include "workstation/ChatInputBox.h"

#include "workstation/core/ChatInputText.h"

#include <QImage>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <memory>

namespace tarvo::workstation {

ChatInputBox::ChatInputBox(QWidget *parent)
    : QTextEdit(parent)
{}

QVariant ChatInputBox::loadResource(int type, const QUrl &name)
{
    // The document finds pictures in files by itself, but not in the program's resources.
    if (type == QTextDocument::ImageResource && name.scheme() == QLatin1String("qrc")) {
        const QImage picture(QLatin1Char(':') + name.path());
        if (!picture.isNull())
            return picture;
    }
    return QTextEdit::loadResource(type, name);
}

QMimeData *ChatInputBox::createMimeDataFromSelection() const
{
    // The box's own data fills its plain text late, from the editor's text with its stand-ins; a
    // copy of every format is taken first, so the plain text set here stays.
    std::unique_ptr<QMimeData> own(QTextEdit::createMimeDataFromSelection());
    auto *data = new QMimeData;
    for (const QString &format : own->formats())
        data->setData(format, own->data(format));
    QTextDocument selected;
    QTextCursor(&selected).insertFragment(textCursor().selection());
    data->setText(chatinput::text(selected));
    return data;
}

} // namespace tarvo::workstation
