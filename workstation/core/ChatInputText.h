#pragma once

#include <QString>

class QTextDocument;

namespace tarvo::workstation {

// The chat input shows a face as its picture, while a face travels as the text "[s:N]". A face
// picture in the input's document is known by its image name, so it survives copy and paste
// inside the input and the input's HTML kept for each session.
namespace chatinput {

// Faces 0 to kFaceCount - 1 exist.
constexpr int kFaceCount = 104;

// The image name of face n in the input's document (its still picture).
QString faceImageName(int face);
// The face an image name stands for, or -1 for any other picture.
int faceOfImageName(const QString &name);
// The face number of a face code's number text ("7"), or -1 when it names no face.
int faceOfText(const QString &text);

// The input's text as it travels: faces as "[s:N]", any other picture as U+FFFC, each paragraph
// and line break as "\n".
QString text(const QTextDocument &document);

} // namespace chatinput

} // namespace tarvo::workstation
