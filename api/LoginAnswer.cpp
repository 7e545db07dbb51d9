/*
 * Turns the body of the login answer into a LoginAnswer. readLoginAnswer first checks the
 * envelope: a true "result" and an object "data". A DataReader then pulls each member of "data" in
 * turn. The reader keeps the first fault and makes every later read return empty, so the function
 * reads all members without branching and checks only once at the end. Some members arrive
 * Base64-encoded and others plain, as each call chooses.
 */
#include "api/LoginAnswer.h"

#include "common/Base64.h"
#include "common/Json.h"

#include <optional>

namespace tarvo::api {

namespace {

// Reads the members of "data"; the first member that is not as expected stops the reading.
class DataReader {
public:
    explicit DataReader(const Json::Object &data)
        : m_data(data)
    {}

    const QString &fault() const { return m_fault; }
    bool ok() const { return m_fault.isEmpty(); }

    // A missing member or a non-string one records the fault. For example, "uid": 5 reports that
    // "uid" is missing or not a string.
    QString plain(const char *key)
    {
        if (!ok())
            return QString();
        if (!m_data.has<Json::String>(key)) {
            failAt(key, "is missing or not a string");
            return QString();
        }
        return Json::qstr(m_data.get<Json::String>(key));
    }

    // The member is read plainly first, so a missing member reports that it is missing rather than
    // a decoding error.
    QString base64(const char *key)
    {
        const QString encoded = plain(key);
        if (!ok())
            return QString();
        std::optional<QString> decoded = base64DecodeText(encoded);
        if (!decoded) {
            failAt(key, "is not Base64");
            return QString();
        }
        return *decoded;
    }

    QStringList strings(const char *key)
    {
        QStringList list;
        if (!ok())
            return list;
        if (!m_data.has<Json::Array>(key)) {
            failAt(key, "is missing or not an array");
            return list;
        }
        for (const Json::Value &value : m_data.get<Json::Array>(key)) {
            if (!value.is<Json::String>()) {
                failAt(key, "holds an entry that is not a string");
                // One bad entry empties the whole list, so the caller never gets a partial list of
                // rights.
                return QStringList();
            }
            list << Json::qstr(value.get<Json::String>());
        }
        return list;
    }

    // An array of {"code", "val"} objects; a later code replaces an earlier one.
    QMap<QString, QString> codes(const char *key)
    {
        QMap<QString, QString> map;
        if (!ok())
            return map;
        if (!m_data.has<Json::Array>(key)) {
            failAt(key, "is missing or not an array");
            return map;
        }
        for (const Json::Value &value : m_data.get<Json::Array>(key)) {
            // An entry that is not an object is treated like an object that lacks both members.
            const Json::Object *entry = value.is<Json::Object>() ? &value.get<Json::Object>() : nullptr;
            if (!entry || !entry->has<Json::String>("code") || !entry->has<Json::String>("val")) {
                failAt(key, "holds an entry without the strings \"code\" and \"val\"");
                return QMap<QString, QString>();
            }
            // insert replaces an earlier value: entries a="1" and then a="0" leave a mapped to
            // "0", which hasFeature treats as not granted.
            map.insert(Json::qstr(entry->get<Json::String>("code")), Json::qstr(entry->get<Json::String>("val")));
        }
        return map;
    }

private:
    void failAt(const char *key, const char *what)
    {
        m_fault = QStringLiteral("the member \"%1\" of \"data\" %2").arg(QLatin1String(key), QLatin1String(what));
    }

    // The reader holds a reference to the caller's object, so it must not outlive that object; in
    // readLoginAnswer, "answer" lives throughout.
    const Json::Object &m_data;
    QString m_fault;
};

} // namespace

int decimalOrZero(const QString &text)
{
    bool ok = false;
    // Only base-10 text counts: "7" gives 7, while "", "x" and "0x1" give 0.
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

Result<LoginAnswer> readLoginAnswer(QByteArrayView body)
{
    Json::Object answer;
    // The body is parsed as raw bytes; an array or text that is not JSON fails here with its own
    // message.
    if (!answer.parse(std::string_view(body.data(), std::size_t(body.size()))))
        return Result<LoginAnswer>::failure(QStringLiteral("the answer is not a JSON object"));
    if (!answer.has<Json::Boolean>("result"))
        return Result<LoginAnswer>::failure(QStringLiteral("the answer has no boolean \"result\""));
    if (!answer.get<Json::Boolean>("result"))
        return Result<LoginAnswer>::failure(QStringLiteral("the service refused the login"));
    if (!answer.has<Json::Object>("data"))
        return Result<LoginAnswer>::failure(QStringLiteral("the answer has no object \"data\""));

    DataReader data(answer.get<Json::Object>("data"));
    LoginAnswer login;
    // status is not in the answer and keeps the default that AgentRecord gives it.
    AgentRecord &agent = login.agent;
    agent.username = data.base64("username");
    agent.nickName = data.base64("nickName");
    agent.groupId = data.base64("groupId");
    agent.groupName = data.base64("groupName");
    agent.token = data.base64("token");
    agent.uid = data.base64("uid");
    agent.avatarUrl = data.base64("avatarUrl");
    agent.companyId = data.plain("companyId");
    agent.autoGetPlayerNum = data.plain("autoGetPlayerNum");
    agent.isTopUser = data.plain("isTopUser");
    agent.rightArray = data.strings("rightArray");
    agent.welcomeSay = data.base64("welcomeSay");
    agent.productList = data.plain("productList");
    // A present but malformed value becomes 0 instead of a fault, but a missing member still
    // faults through plain.
    agent.mustPutOrder = decimalOrZero(data.plain("mustPutOrder"));
    login.socketHost = data.base64("socketHost");
    login.socketPort = data.base64("socketPort");
    login.featureRights = data.codes("vipCodes");
    // This single check covers every read above, and the message names the first member that
    // failed.
    if (!data.ok())
        return Result<LoginAnswer>::failure(data.fault());
    return Result<LoginAnswer>::success(std::move(login));
}

} // namespace tarvo::api
