#pragma once

#include <QString>
#include <QtGlobal>

#include <string>

namespace tarvo::workstation {

// One message the agent sends: what the chat page shows as the agent's own line and what the
// protocol page turns into the socket event. Its key is fixed when it is built, before any picture
// upload, so the chat page, receipts and recalls all name the same message.
struct OutgoingMessage {
    static inline const QString kText = QStringLiteral("1");
    static inline const QString kWithPictures = QStringLiteral("2");

    QString type = kText;
    qint64 sendTime = 0; // seconds since 1970-01-01 UTC
    QString uid;         // the agent
    QString toUid;       // a player, a colleague or "system"
    QString md5Key;
    QString groupId;
    QString message; // Base64 of the UTF-8 text or HTML
    QString showType = QStringLiteral("1");

    // The message key: MD5 (hex, lower case) of the decimal send time, the receiver and the
    // Base64 message, joined without separators.
    static QString keyOf(qint64 sendTime, const QString &toUid, const QString &messageBase64);

    // What the agent typed as message HTML: the text escaped (so "<b>" typed arrives as those
    // characters), its line breaks as <br>, without the editor's stand-ins for pictures (U+FFFC).
    // Only the product's own markup (faces, pictures, font, line breaks) is markup in a message.
    static QString htmlOfTypedText(const QString &text);

    // A message with `text` (plain text or HTML) as its body and its key computed.
    static OutgoingMessage build(const QString &type, qint64 sendTime, const QString &agentUid, const QString &groupId,
                                 const QString &toUid, const QString &text);

    // The JSON writer text of the object (members in key order).
    std::string json() const;
};

} // namespace tarvo::workstation
