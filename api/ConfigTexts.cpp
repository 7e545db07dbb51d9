/*
 * Builds and reads the small JSON texts of the configuration files. The one-line writers assemble
 * their JSON by hand so the member order is fixed, and they pass each string value through quoted.
 * The readers parse through parseObject and give nothing, empty text or zero on any mismatch.
 * defaultSystemConfText builds the default system configuration from the defaultSettings table.
 */
#include "api/ConfigTexts.h"

#include "common/Json.h"

#include <cmath>
#include <limits>

namespace tarvo::api {

namespace {

// A JSON string literal for the one-line files, in the compact layout: the indented one adds a
// space and a line feed after the closing quote, which these files must not contain.
QString quoted(const QString &text)
{
    // Encoding through the JSON writer escapes quotes, backslashes and control characters, so the
    // value a"b becomes "a\"b" with its surrounding quotes.
    return Json::qstr(Json::compact(Json::Value(Json::utf8(text)).write()));
}

// Nothing when the text does not parse as a JSON object.
std::optional<Json::Object> parseObject(const QString &text)
{
    Json::Object object;
    if (!object.parse(Json::utf8(text)))
        return std::nullopt;
    return object;
}

struct DefaultSetting {
    const char *key;
    const char *value;
};

// Defaults for the system configuration, all held as strings so that systemConfValue, which reads
// only string members, finds every one of them.
constexpr DefaultSetting defaultSettings[] = {
    {"autoSelect", "1"},
    {"useKeyNoActive", "1"},
    {"autoTips", "0"},
    {"restartLastPlayer", "1"},
    {"autoRelyUsed", "1"},
    {"autoAfk", "1"},
    {"autoLogin", "0"},
    {"showNotice", "1"},
    {"autoSubmitOrder", "0"},
    {"autoLauther", "0"},
    {"closeSound", "1"},
    {"waringKeepTime", "0"},
    {"useKeyNoAction_liveTime", "5"},
    {"useKeyNoAction_action", "1"},
    {"useGetMessageHotKey", "1"},
    {"useGetMessageHotKeyVal", "Ctrl + Alt + X"},
    {"useSendMessageHotKey", "1"},
    {"useSendMessageHotKeyVal", "Enter"},
    {"closeSet", "2"},
    {"updateSet", "1"},
};

} // namespace

QString accountLine(const RememberedAccount &account)
{
    // Every value goes through quoted, so a user name or password that holds quotes or backslashes
    // cannot break the line.
    return QStringLiteral("{\"rember\":") + quoted(account.rember) + QStringLiteral(",\"autoLogin\":") +
           quoted(account.autoLogin) + QStringLiteral(",\"username\":") + quoted(account.username) +
           QStringLiteral(",\"password\":") + quoted(account.password) + QLatin1Char('}');
}

std::optional<RememberedAccount> parseAccountLine(const QString &text)
{
    const std::optional<Json::Object> object = parseObject(text);
    if (!object)
        return std::nullopt;
    // "rember" is the file's fixed member name, kept as spelled so stored accounts still read.
    for (const char *member : {"rember", "autoLogin", "username", "password"}) {
        if (!object->has<Json::String>(member))
            return std::nullopt;
    }
    RememberedAccount account;
    account.rember = Json::qstr(object->get<Json::String>("rember"));
    account.autoLogin = Json::qstr(object->get<Json::String>("autoLogin"));
    account.username = Json::qstr(object->get<Json::String>("username"));
    account.password = Json::qstr(object->get<Json::String>("password"));
    return account;
}

QString fontConfLine(const QString &name, const QString &size)
{
    return QStringLiteral("{\"name\":") + quoted(name) + QStringLiteral(",\"size\":") + quoted(size) + QLatin1Char('}');
}

QString toolsSizeLine(int width, int height)
{
    // The sizes are written as bare numbers, so 800 by 600 gives {"width":800,"height":600}, which
    // toolsSizeMember reads back as numbers.
    return QStringLiteral("{\"width\":%1,\"height\":%2}").arg(width).arg(height);
}

int toolsSizeMember(const QString &text, const char *member)
{
    const std::optional<Json::Object> object = parseObject(text);
    if (!object || !object->has<Json::Number>(member))
        return 0;
    // Truncation keeps the whole part: 812.9 gives 812, and -0.5 gives -0, which passes the range
    // check and becomes 0.
    const double value = std::trunc(object->get<Json::Number>(member));
    // A negative or absurdly large size would only confuse the window placement.
    if (!std::isfinite(value) || value < 0 || value > std::numeric_limits<int>::max())
        return 0;
    return int(value);
}

QString defaultSystemConfText()
{
    Json::Object object;
    // Members are set in table order and written in the indented layout; the system configuration
    // is not one of the one-line files.
    for (const DefaultSetting &setting : defaultSettings)
        object.set(setting.key, Json::Value(setting.value));
    return Json::qstr(object.write());
}

QString systemConfValue(const QString &text, const QString &key)
{
    const std::optional<Json::Object> object = parseObject(text);
    const std::string name = Json::utf8(key);
    if (!object || !object->has<Json::String>(name))
        return QString();
    return Json::qstr(object->get<Json::String>(name));
}

QString storeMarkerLine(int versionNumber)
{
    // The version number is stored as a string, so 127 gives {"createToolVersion":"127"}.
    return QStringLiteral("{\"createToolVersion\":") + quoted(QString::number(versionNumber)) + QLatin1Char('}');
}

} // namespace tarvo::api
