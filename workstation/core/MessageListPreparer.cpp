/*
 * Rewrites a Base64 JSON array of history entries so that a message carrying an inline PNG data
 * picture points at a PNG file under the given folder instead. prepareMessageList decodes and
 * parses the array, passes each object's "message" that contains "<img" to cachePictures, and
 * writes the array back as Base64. cachePictures names the file after the MD5 of the whole
 * message, so the same message always maps to the same file, and a file already there is reused
 * without decoding anything. A failure to decode, parse, create the folder or save leaves the text
 * it concerns as it was.
 */
#include "workstation/core/MessageListPreparer.h"

#include "api/RequestSigning.h"
#include "common/Base64.h"
#include "common/Json.h"
#include "workstation/core/Logging.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QUrl>

namespace tarvo::workstation {

namespace {

// Greedy on purpose: the pages that send such messages put one picture in them, and the cached
// tag replaces the whole message (text around the picture included), as the senders expect.
const QRegularExpression &inlinePicture()
{
    // Group 1 is whatever sits between "<img" and src, group 2 the Base64 data, group 3 the rest
    // up to the last ">" on the line. Only group 1 is carried into the new tag.
    static const QRegularExpression pattern(QStringLiteral("<img(.*)src=\"data:image/png;base64,(.*)\"(.*)>"));
    return pattern;
}

// The message with its inline picture moved to a file; the message itself when that fails.
QString cachePictures(QString message, const QString &imageFolder)
{
    qsizetype from = 0;
    // After a replacement, from is set to the end of the new, shorter message, so the next match
    // finds nothing and the loop returns. After a failed picture, from moves past the whole match,
    // and the message is returned unchanged.
    for (;;) {
        const QRegularExpressionMatch match = inlinePicture().match(message, from);
        if (!match.hasMatch())
            return message;
        if (!QDir().mkpath(imageFolder)) {
            qCWarning(lcWorkstation) << "picture folder" << imageFolder << "cannot be created; message kept";
            return message;
        }
        // The hash is taken from the message before rewriting, so preparing the same history again
        // finds this file through QFileInfo::exists and skips decoding.
        const QString file = QDir(imageFolder).absoluteFilePath(api::md5Hex(message) + QStringLiteral(".png"));
        const QString address = QUrl::fromLocalFile(file).toString();
        const QString before = match.captured(1);
        if (QFileInfo::exists(file)) {
            message = QStringLiteral("<img") + before + QStringLiteral(" src=\"") + address + QStringLiteral("\">");
            from = message.size();
            continue;
        }
        // toLatin1 is enough because Base64 text is ASCII.
        const std::optional<QByteArray> bytes = base64Decode(match.captured(2).toLatin1());
        QImage picture;
        if (!bytes || !picture.loadFromData(*bytes) || !picture.save(file, "PNG")) {
            qCWarning(lcWorkstation) << "inline picture of a history entry not readable or not saved; message kept";
            from = match.capturedEnd(0);
            continue;
        }
        message = QStringLiteral("<img ") + before + QStringLiteral(" src=\"") + address + QStringLiteral("\"> ");
        from = message.size();
    }
}

} // namespace

QString prepareMessageList(const QString &messageListBase64, const QString &imageFolder)
{
    // The input itself comes back both here and on a parse failure, so a caller always gets text
    // it can pass on.
    const std::optional<QByteArray> bytes = base64Decode(messageListBase64.toLatin1());
    if (!bytes)
        return messageListBase64;
    Json::Array list;
    if (!list.parse(Json::view(*bytes)))
        return messageListBase64;

    Json::Array prepared;
    prepared.reserve(list.size());
    for (const Json::Value &entry : list) {
        // Entries that are not objects are kept as they are, so the output array has exactly as
        // many entries as the input.
        if (!entry.is<Json::Object>()) {
            prepared.push_back(entry);
            continue;
        }
        Json::Object object = entry.get<Json::Object>();
        const QString message = Json::text(object, "message");
        if (message.contains(QLatin1String("<img"))) {
            const QString cached = cachePictures(message, imageFolder);
            // The field is rewritten only when some picture was actually cached.
            if (cached != message)
                object.set("message", Json::Value(cached));
        }
        prepared.push_back(Json::Value(std::move(object)));
    }
    QByteArray text = QByteArray::fromStdString(prepared.write());
    // Tabs and line breaks are removed from the written JSON before encoding, so the Base64
    // carries the array on a single line.
    text.replace('\t', QByteArray()).replace('\n', QByteArray()).replace('\r', QByteArray());
    return QString::fromLatin1(base64Encode(text));
}

} // namespace tarvo::workstation
