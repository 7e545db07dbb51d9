/*
 * Checks a picture that travelled through the service: blocks() draws a test picture of four flat
 * coloured quarters, differs() compares a received picture with it at the centre of each quarter,
 * shownAddress() finds the address of the first image in a page's HTML, and download() fetches a
 * picture with a time limit. differs() returns an empty string on a match and a reason otherwise.
 */
#include "SentPicture.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QRegularExpression>
#include <QTimer>

namespace sentpicture {

namespace {

const QColor kColours[4] = {QColor(220, 30, 30), QColor(30, 200, 40), QColor(40, 60, 220), QColor(240, 220, 30)};
// JPEG at the pasted picture's quality moves a flat block's colour by a few steps only.
constexpr int kTolerance = 24;

QString attribute(const QString &tag, const QString &name)
{
    // The name must follow whitespace or "/", so looking for "src" does not match inside
    // "truesrc"; an absent attribute gives an empty string.
    const QRegularExpression pattern(QStringLiteral("[\\s/]") + name + QStringLiteral("\\s*=\\s*\"([^\"]*)\""),
                                     QRegularExpression::CaseInsensitiveOption);
    return pattern.match(tag).captured(1);
}

} // namespace

QImage blocks(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    QPainter painter(&picture);
    // Odd sizes give the right and bottom blocks the extra pixel: 101 wide makes blocks of 50 and
    // 51.
    const int w = size.width() / 2, h = size.height() / 2;
    painter.fillRect(0, 0, w, h, kColours[0]);
    painter.fillRect(w, 0, size.width() - w, h, kColours[1]);
    painter.fillRect(0, h, w, size.height() - h, kColours[2]);
    painter.fillRect(w, h, size.width() - w, size.height() - h, kColours[3]);
    return picture;
}

QString differs(const QImage &picture, const QImage &expected)
{
    if (picture.isNull())
        return QStringLiteral("no picture");
    if (picture.size() != expected.size())
        return QStringLiteral("size %1x%2, expected %3x%4")
            .arg(picture.width())
            .arg(picture.height())
            .arg(expected.width())
            .arg(expected.height());
    const int w = expected.width(), h = expected.height();
    // Quarter points are the block centres, away from the edges that compression blurs: for
    // 200x100 they are (50, 25), (150, 25), (50, 75) and (150, 75).
    for (const QPoint at :
         {QPoint(w / 4, h / 4), QPoint(3 * w / 4, h / 4), QPoint(w / 4, 3 * h / 4), QPoint(3 * w / 4, 3 * h / 4)}) {
        const QColor got = picture.pixelColor(at), want = expected.pixelColor(at);
        if (qAbs(got.red() - want.red()) > kTolerance || qAbs(got.green() - want.green()) > kTolerance ||
            qAbs(got.blue() - want.blue()) > kTolerance)
            return QStringLiteral("pixel (%1, %2) is %3, expected %4")
                .arg(at.x())
                .arg(at.y())
                .arg(got.name(), want.name());
    }
    return QString();
}

QString shownAddress(const QString &html)
{
    const QRegularExpression tags(QStringLiteral("<img[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    const QString tag = tags.match(html).captured(0);
    // truesrc wins when present, otherwise src; a page without an img tag gives an empty string.
    const QString deferred = attribute(tag, QStringLiteral("truesrc"));
    return deferred.isEmpty() ? attribute(tag, QStringLiteral("src")) : deferred;
}

QImage download(const QUrl &url, int timeoutMs)
{
    QNetworkAccessManager network;
    QNetworkReply *reply = network.get(QNetworkRequest(url));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Either the reply or the timer ends the loop; on a timeout or an error the body is empty, the
    // image is null, and differs() reports "no picture".
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    const QByteArray body = reply->isFinished() && reply->error() == QNetworkReply::NoError ? reply->readAll() : "";
    reply->deleteLater();
    return QImage::fromData(body);
}

} // namespace sentpicture
