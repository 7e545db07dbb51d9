/*
 * Builds the messages the agent sends and their JSON form for the protocol page. build encodes the
 * text as Base64 first and then derives md5Key from that encoded body, so the key matches the
 * exact bytes that are sent. htmlOfTypedText is the step that turns editor text into message HTML
 * before build.
 */
#include "workstation/core/OutgoingMessage.h"

#include "api/RequestSigning.h"
#include "common/Base64.h"
#include "common/Json.h"

namespace tarvo::workstation {

QString OutgoingMessage::keyOf(qint64 sendTime, const QString &toUid, const QString &messageBase64)
{
    // The parts are joined with no separator. With send time 42, receiver "p" and body "M", the
    // hashed text is "42pM".
    return api::md5Hex(QString::number(sendTime) + toUid + messageBase64);
}

QString OutgoingMessage::htmlOfTypedText(const QString &text)
{
    QString plain = text;
    plain.remove(QChar::ObjectReplacementCharacter);
    // CR LF pairs are reduced to a single LF before the Unicode separators are mapped, so every
    // line break reaches the last step as one LF and becomes one <br>.
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    plain.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    plain.replace(QChar::LineSeparator, QLatin1Char('\n'));
    // Escaping runs before <br> is inserted. Otherwise the inserted tags would be escaped too.
    return plain.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>"));
}

OutgoingMessage OutgoingMessage::build(const QString &type, qint64 sendTime, const QString &agentUid,
                                       const QString &groupId, const QString &toUid, const QString &text)
{
    OutgoingMessage message;
    message.type = type;
    message.sendTime = sendTime;
    message.uid = agentUid;
    message.groupId = groupId;
    message.toUid = toUid;
    // The key is computed from this encoded form, not from text, so it changes with any change to
    // the body.
    message.message = base64EncodeText(text);
    message.md5Key = keyOf(sendTime, toUid, message.message);
    return message;
}

std::string OutgoingMessage::json() const
{
    Json::Object object;
    object.set("type", Json::Value(type));
    object.set("sendTime", Json::Value(sendTime));
    object.set("uid", Json::Value(uid));
    object.set("toUid", Json::Value(toUid));
    object.set("md5Key", Json::Value(md5Key));
    object.set("groupId", Json::Value(groupId));
    object.set("message", Json::Value(message));
    // showType is written as well, even though build leaves it at its default "1".
    object.set("showType", Json::Value(showType));
    return object.write();
}

} // namespace tarvo::workstation
