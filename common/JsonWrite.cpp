#include "common/Json.h"

#include <charconv>
#include <cmath>
#include <cstring>

// The written layout is fixed byte for byte (pages and tests compare texts): one tab per level,
// one member or element per line, each followed by "," and a line feed, the last comma of a
// non-empty list turned into a space, and the same rule once more for the whole text.

namespace tarvo::Json {
namespace {

// %.16g in every locale. Whole numbers below 1e16 (times, ids, counts: most numbers of the
// protocol) print as their digits under %.16g, so they skip the costly general conversion.
std::size_t formatNumberInto(double n, char (&buffer)[32])
{
    if (!std::isfinite(n)) {
        std::memcpy(buffer, "null", 4);
        return 4;
    }
    // Near the largest double, 16 digits round up past it to a text no reader can take back;
    // those few numbers get a 17th digit.
    constexpr double kLargestReadable16 = 1.797693134862315e308;
    std::to_chars_result result;
    if (n > -1e16 && n < 1e16 && n == double(static_cast<long long>(n)) && !(n == 0 && std::signbit(n)))
        result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(n));
    else
        result = std::to_chars(buffer, buffer + sizeof buffer, n, std::chars_format::general,
                               std::fabs(n) > kLargestReadable16 ? 17 : 16);
    return std::size_t(result.ptr - buffer);
}

// Every entry ends ",\n"; the last one of a list, and the whole text, get a space instead.
void replaceLastComma(std::string &out)
{
    out[out.size() - 2] = ' ';
}

class Writer {
public:
    explicit Writer(std::string &out)
        : out_(out)
    {}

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
        case Value::Kind::Number:
            writeNumber(value.get<Number>());
            break;
        case Value::Kind::String:
            out_.push_back('"');
            writeEscaped(value.get<String>());
            out_.push_back('"');
            break;
        case Value::Kind::Boolean:
            value.get<Boolean>() ? out_.append("true", 4) : out_.append("false", 5);
            break;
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
        case Value::Kind::Invalid:
            out_.append("null", 4);
            break;
        }
    }

    void closeList(bool empty, int depth, char bracket)
    {
        if (!empty)
            replaceLastComma(out_);
        out_.append(std::size_t(depth), '\t');
        out_.push_back(bracket);
    }

    void writeNumber(double n)
    {
        char buffer[32];
        out_.append(buffer, formatNumberInto(n, buffer));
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
            case '"':
                out_.append("\\\"", 2);
                break;
            case '\\':
                out_.append("\\\\", 2);
                break;
            case '/':
                out_.append("\\/", 2);
                break;
            case '\b':
                out_.append("\\b", 2);
                break;
            case '\f':
                out_.append("\\f", 2);
                break;
            case '\n':
                out_.append("\\n", 2);
                break;
            case '\r':
                out_.append("\\r", 2);
                break;
            case '\t':
                out_.append("\\t", 2);
                break;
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

// Growing a megabyte text by doubling costs more in copies and fresh pages than the writing
// itself. A buffer kept per thread grows once; each result is then one exact copy of it.
template <class Fill>
std::string writeBuffered(Fill &&fill)
{
    constexpr std::size_t kKeptCapacity = std::size_t(8) << 20;
    static thread_local std::string buffer;
    buffer.clear();
    fill(buffer);
    std::string out(buffer);
    if (buffer.capacity() > kKeptCapacity) {
        buffer.clear();
        buffer.shrink_to_fit();
    }
    return out;
}

} // namespace

std::string formatNumber(double n)
{
    char buffer[32];
    return std::string(buffer, formatNumberInto(n, buffer));
}

std::string compact(std::string_view writerText)
{
    std::string out;
    out.reserve(writerText.size());
    bool inString = false;
    bool escaped = false;
    for (const char c : writerText) {
        if (inString) {
            out.push_back(c);
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        // Carriage returns too: a writer text that went through a line-end conversion compacts the same.
        if (c == '\t' || c == '\n' || c == '\r' || c == ' ')
            continue;
        if (c == '"')
            inString = true;
        out.push_back(c);
    }
    return out;
}

std::string Value::write() const
{
    return writeBuffered([this](std::string &out) {
        Writer(out).writeEntry(*this, 0, nullptr);
        replaceLastComma(out);
    });
}

// Wrapping in a Value would copy the whole tree; writing the list here gives the same text.
std::string Array::write() const
{
    return writeBuffered([this](std::string &out) {
        out.append("[\n", 2);
        Writer writer(out);
        for (const Value &element : m_values)
            writer.writeEntry(element, 1, nullptr);
        if (!m_values.empty())
            replaceLastComma(out);
        out.append("] \n", 3);
    });
}

std::string Object::write() const
{
    return writeBuffered([this](std::string &out) {
        out.append("{\n", 2);
        Writer writer(out);
        for (const auto &[name, member] : m_members)
            writer.writeEntry(member, 1, &name);
        if (!m_members.empty())
            replaceLastComma(out);
        out.append("} \n", 3);
    });
}

} // namespace tarvo::Json
