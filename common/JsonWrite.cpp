#include "common/Json.h"

#include <charconv>
#include <cmath>

// The written layout is fixed byte for byte (pages and tests compare texts): one tab per level,
// one member or element per line, each followed by "," and a line feed, the last comma of a
// non-empty list turned into a space, and the same rule once more for the whole text.

namespace Json {
namespace {

class Writer {
public:
    explicit Writer(std::string &out) : out_(out) {}

    void writeEntry(const Value &value, int depth, const std::string *key)
    {
        out_.append(std::size_t(depth), '\t');
        if (key) {
            out_.push_back('"');
            writeEscaped(*key);
            out_.append("\":", 2);
        }
        writeValue(value, depth);
        out_.append(",\n", 2);
    }

private:
    void writeValue(const Value &value, int depth)
    {
        switch (value.kind()) {
        case Value::Kind::Number: writeNumber(value.get<Number>()); break;
        case Value::Kind::String:
            out_.push_back('"');
            writeEscaped(value.get<String>());
            out_.push_back('"');
            break;
        case Value::Kind::Boolean: value.get<Boolean>() ? out_.append("true", 4) : out_.append("false", 5); break;
        case Value::Kind::Array: {
            const Array &array = value.get<Array>();
            out_.append("[\n", 2);
            for (const Value &element : array)
                writeEntry(element, depth + 1, nullptr);
            closeList(array.empty(), depth, ']');
            break;
        }
        case Value::Kind::Object: {
            const Object &object = value.get<Object>();
            out_.append("{\n", 2);
            for (const auto &[name, member] : object.members())
                writeEntry(member, depth + 1, &name);
            closeList(object.empty(), depth, '}');
            break;
        }
        case Value::Kind::Null:
        case Value::Kind::Invalid: out_.append("null", 4); break;
        }
    }

    void closeList(bool empty, int depth, char bracket)
    {
        if (!empty)
            out_[out_.size() - 2] = ' ';  // the last entry's comma
        out_.append(std::size_t(depth), '\t');
        out_.push_back(bracket);
    }

    void writeNumber(double n)
    {
        if (!std::isfinite(n)) {
            out_.append("null", 4);
            return;
        }
        char buffer[32];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, n, std::chars_format::general, 16);
        out_.append(buffer, std::size_t(result.ptr - buffer));
    }

    void writeEscaped(const std::string &text)
    {
        static constexpr char kHex[] = "0123456789abcdef";
        const char *p = text.data();
        const char *end = p + text.size();
        while (p != end) {
            // Most bytes pass unchanged: copy them in runs.
            const char *run = p;
            while (p != end && !needsEscape(static_cast<unsigned char>(*p)))
                ++p;
            out_.append(run, std::size_t(p - run));
            if (p == end)
                break;
            const unsigned char c = static_cast<unsigned char>(*p++);
            switch (c) {
            case '"': out_.append("\\\"", 2); break;
            case '\\': out_.append("\\\\", 2); break;
            case '/': out_.append("\\/", 2); break;
            case '\b': out_.append("\\b", 2); break;
            case '\f': out_.append("\\f", 2); break;
            case '\n': out_.append("\\n", 2); break;
            case '\r': out_.append("\\r", 2); break;
            case '\t': out_.append("\\t", 2); break;
            default: {
                const char escaped[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
                out_.append(escaped, 6);
            }
            }
        }
    }

    static bool needsEscape(unsigned char c) { return c < 32 || c == '"' || c == '\\' || c == '/'; }

    std::string &out_;
};

std::string writeTopLevel(const Value &value)
{
    std::string out;
    out.reserve(256);
    Writer(out).writeEntry(value, 0, nullptr);
    out[out.size() - 2] = ' ';  // every entry ends ",\n"
    return out;
}

} // namespace

std::string formatNumber(double n)
{
    if (!std::isfinite(n))
        return "null";
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, n, std::chars_format::general, 16);
    return std::string(buffer, result.ptr);
}

std::string Value::write() const { return writeTopLevel(*this); }

// Wrapping in a Value would copy the whole tree; a borrowed view of it writes the same text.
std::string Array::write() const
{
    std::string out;
    out.reserve(256);
    out.append("[\n", 2);
    Writer writer(out);
    for (const Value &element : values_)
        writer.writeEntry(element, 1, nullptr);
    if (!values_.empty())
        out[out.size() - 2] = ' ';
    out.append("] \n", 3);
    return out;
}

std::string Object::write() const
{
    std::string out;
    out.reserve(256);
    out.append("{\n", 2);
    Writer writer(out);
    for (const auto &[name, member] : members_)
        writer.writeEntry(member, 1, &name);
    if (!members_.empty())
        out[out.size() - 2] = ' ';
    out.append("} \n", 3);
    return out;
}

} // namespace Json
