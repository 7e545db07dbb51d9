/*
 * Reads one member of a parsed object as a Qt string, a double or a bool, converting between
 * strings, numbers and booleans where the text allows. A missing key or a value that cannot be
 * converted returns the caller's fallback.
 */
#include "common/Json.h"

#include <charconv>

namespace tarvo::Json {

QString text(const Object &object, const std::string &key, const QString &fallback)
{
    const Value *value = object.find(key);
    if (!value)
        return fallback;
    if (value->is<String>())
        return qstr(value->get<String>());
    if (value->is<Number>())
        return QString::fromLatin1(formatNumber(value->get<Number>()));
    return fallback;
}

double number(const Object &object, const std::string &key, double fallback)
{
    const Value *value = object.find(key);
    if (!value)
        return fallback;
    if (value->is<Number>())
        return value->get<Number>();
    if (value->is<String>()) {
        const std::string &s = value->get<String>();
        double parsed = 0;
        const auto result = std::from_chars(s.data(), s.data() + s.size(), parsed);
        // The whole string must be a number: "12abc" stops before the end and gives the fallback,
        // as does a text out of range.
        if (!s.empty() && result.ec == std::errc() && result.ptr == s.data() + s.size())
            return parsed;
    }
    return fallback;
}

bool boolean(const Object &object, const std::string &key, bool fallback)
{
    const Value *value = object.find(key);
    if (!value)
        return fallback;
    if (value->is<Boolean>())
        return value->get<Boolean>();
    if (value->is<Number>())
        return value->get<Number>() != 0;
    if (value->is<String>()) {
        const std::string &s = value->get<String>();
        // Only these four exact spellings are read; "True" or "yes" give the fallback.
        if (s == "true" || s == "1")
            return true;
        if (s == "false" || s == "0")
            return false;
    }
    return fallback;
}

} // namespace tarvo::Json
