#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QUrl>

// What a picture sent from the workstation looks like where it arrives: a picture of known blocks
// of colour, the address a player shows for a picture tag, the picture behind that address, and
// whether it still shows the blocks.
namespace sentpicture {

// Four blocks of colour (red, green, blue, yellow from the top left, row by row), each half the
// size. Blocks of 32 pixels and more keep their colours through the pasted picture's JPEG.
QImage blocks(QSize size);
// "" when picture has the size of expected and shows its colour in the middle of each block;
// otherwise what differs.
QString differs(const QImage &picture, const QImage &expected);

// The address a player is shown for the first picture tag of html: the deferred address
// ("truesrc") the sending page put there, else its "src"; "" without a picture.
QString shownAddress(const QString &html);
// The picture at url, fetched over loopback; a null picture when it is none.
QImage download(const QUrl &url, int timeoutMs);

} // namespace sentpicture
