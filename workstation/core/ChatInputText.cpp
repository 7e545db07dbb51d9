/*
 * Maps face numbers to and from the image names that face pictures carry in the chat input's
 * document, and flattens that document into the text that is sent. text walks each block and each
 * of its fragments. Plain fragments lose the editor's line separators and non-breaking spaces.
 * Picture fragments become "[s:N]" when their name is a face picture, or U+FFFC otherwise.
 */
#include "workstation/core/ChatInputText.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>

namespace tarvo::workstation::chatinput {

namespace {

const QString kFacePrefix = QStringLiteral("qrc:/Icon/Resources/icon/face/");
const QString kFaceSuffix = QStringLiteral(".jpg");

QString faceCode(int face)
{
    // Face 7 gives "[s:7]".
    return QStringLiteral("[s:") + QString::number(face) + QLatin1Char(']');
}

// The text of one fragment without the editor's own characters.
QString plainOf(QString text)
{
    // A Shift+Return inside one paragraph is stored by QTextDocument as U+2028, so it has to
    // become "\n" here.
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    text.replace(QChar::Nbsp, QLatin1Char(' '));
    return text;
}

} // namespace

QString faceImageName(int face)
{
    return kFacePrefix + QString::number(face) + kFaceSuffix;
}

int faceOfImageName(const QString &name)
{
    if (!name.startsWith(kFacePrefix) || !name.endsWith(kFaceSuffix))
        return -1;
    // The middle of the name goes to faceOfText, so "…/face/12.jpg" gives 12 and "…/face/x.jpg"
    // gives -1.
    return faceOfText(name.mid(kFacePrefix.size(), name.size() - kFacePrefix.size() - kFaceSuffix.size()));
}

int faceOfText(const QString &text)
{
    // Signs, spaces and longer numbers fail this check, while "007" passes and reads as face 7.
    static const QRegularExpression digits(QStringLiteral("^\\d{1,3}$"));
    if (!digits.match(text).hasMatch())
        return -1;
    const int face = text.toInt();
    // "104" passes the digit check but is not below kFaceCount, so it gives -1.
    return face < kFaceCount ? face : -1;
}

QString text(const QTextDocument &document)
{
    QString out;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // The newline goes between paragraphs only, so there is never a trailing "\n".
        if (block != document.begin())
            out += QLatin1Char('\n');
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (!format.isImageFormat()) {
                out += plainOf(fragment.text());
                continue;
            }
            // Neighbouring pictures of the same format share one fragment, one character each.
            const int face = faceOfImageName(format.toImageFormat().name());
            for (int i = 0; i < fragment.length(); ++i)
                out += face >= 0 ? faceCode(face) : QString(QChar::ObjectReplacementCharacter);
        }
    }
    return out;
}

} // namespace tarvo::workstation::chatinput
