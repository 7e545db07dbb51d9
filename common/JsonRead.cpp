#include "common/Json.h"

#include <charconv>

// A recursive-descent reader over the byte buffer. It keeps the rules of the stream reader the
// program's inputs were written for: every token may be preceded by white space and "//" line
// comments, a token that does not match is put back, and numbers follow stream extraction of a
// double. It works on the buffer directly because answers and page texts reach a megabyte.

namespace tarvo::Json {

class Reader {
public:
    explicit Reader(std::string_view text)
        : pos_(text.data())
        , end_(text.data() + text.size())
    {}

    bool readValue(Value &value);
    bool readArray(Array &array);
    bool readObject(Object &object);

private:
    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
    void skipSpace()
    {
        while (pos_ != end_ && isSpace(*pos_))
            ++pos_;
    }
    bool skipComment();
    bool match(char expected);
    bool match(std::string_view literal);
    bool atChar(char c) const { return pos_ != end_ && *pos_ == c; }
    bool readString(std::string &out);
    bool readEscape(char quote, std::string &out);
    bool readNumber(double &out);

    const char *pos_;
    const char *end_;
    int depth_ = 0;
};

// A line comment runs up to, not including, the next CR or LF; the white space after it goes too.
bool Reader::skipComment()
{
    if (end_ - pos_ < 2 || pos_[0] != '/' || pos_[1] != '/')
        return false;
    pos_ += 2;
    while (pos_ != end_ && *pos_ != '\r' && *pos_ != '\n')
        ++pos_;
    skipSpace();
    return true;
}

// Skipped white space and comments stay consumed on a failed match; only the token is put back.
bool Reader::match(char expected)
{
    skipSpace();
    for (;;) {
        if (pos_ != end_ && *pos_ == expected) {
            ++pos_;
            return true;
        }
        if (!skipComment())
            return false;
    }
}

bool Reader::match(std::string_view literal)
{
    skipSpace();
    for (;;) {
        if (std::size_t(end_ - pos_) >= literal.size() && std::string_view(pos_, literal.size()) == literal) {
            pos_ += literal.size();
            return true;
        }
        if (!skipComment())
            return false;
    }
}

static int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

static void appendUtf8(std::string &out, char32_t cp)
{
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | cp >> 6));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(char(0xE0 | cp >> 12));
        out.push_back(char(0x80 | (cp >> 6 & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xF0 | cp >> 18));
        out.push_back(char(0x80 | (cp >> 12 & 0x3F)));
        out.push_back(char(0x80 | (cp >> 6 & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

static int readHex4(const char *p, const char *end)
{
    if (end - p < 4)
        return -1;
    int value = 0;
    for (int i = 0; i < 4; ++i) {
        const int d = hexDigit(p[i]);
        if (d < 0)
            return -1;
        value = value << 4 | d;
    }
    return value;
}

// pos_ stands after the backslash.
bool Reader::readEscape(char quote, std::string &out)
{
    if (pos_ == end_)
        return false;
    const char c = *pos_++;
    switch (c) {
    case '/':
    case '\\':
        out.push_back(c);
        return true;
    case 'b':
        out.push_back('\b');
        return true;
    case 'f':
        out.push_back('\f');
        return true;
    case 'n':
        out.push_back('\n');
        return true;
    case 'r':
        out.push_back('\r');
        return true;
    case 't':
        out.push_back('\t');
        return true;
    case 'u': {
        const int unit = readHex4(pos_, end_);
        if (unit < 0)
            break; // not an escape after all: kept as written
        pos_ += 4;
        if (unit >= 0xD800 && unit <= 0xDBFF && end_ - pos_ >= 6 && pos_[0] == '\\' && pos_[1] == 'u') {
            const int low = readHex4(pos_ + 2, end_);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                pos_ += 6;
                appendUtf8(out, 0x10000 + (char32_t(unit - 0xD800) << 10) + char32_t(low - 0xDC00));
                return true;
            }
        }
        // A surrogate without its partner has no UTF-8 form; the replacement character keeps the
        // text valid for every later conversion.
        appendUtf8(out, unit >= 0xD800 && unit <= 0xDFFF ? 0xFFFD : char32_t(unit));
        return true;
    }
    default:
        if (c == quote) {
            out.push_back(c);
            return true;
        }
        break;
    }
    out.push_back('\\');
    out.push_back(c);
    return true;
}

bool Reader::readString(std::string &out)
{
    char quote = '"';
    if (!match('"')) {
        if (!atChar('\''))
            return false;
        quote = '\'';
        ++pos_;
    }
    for (;;) {
        // Copy plain runs in one go; only the quote and the backslash need a look.
        const char *run = pos_;
        while (pos_ != end_ && *pos_ != quote && *pos_ != '\\')
            ++pos_;
        out.append(run, std::size_t(pos_ - run));
        if (pos_ == end_)
            return false; // the text ended before the closing quote
        if (*pos_++ == quote)
            return true;
        if (!readEscape(quote, out))
            return false;
    }
}

static bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The power of ten of the first significant digit, plus one; positive means the magnitude is at
// least 1. Saturates long before overflow, the exponent of real input being short.
static long decimalScale(const char *mantissa, const char *point, const char *exponent, const char *end)
{
    const char *first = mantissa;
    while (first != exponent && (*first == '0' || *first == '.'))
        ++first;
    long scale = first < point ? long(point - first) : -long(first - point - 1);
    if (exponent != end) {
        const char *e = exponent + 1;
        const bool negative = *e == '-';
        if (*e == '+' || *e == '-')
            ++e;
        long power = 0;
        for (; e != end && power < 1000000; ++e)
            power = power * 10 + (*e - '0');
        scale += negative ? -power : power;
    }
    return scale;
}

// Stream extraction of a double: leading white space, an optional sign, digits with an optional
// point, and an exponent only after a mantissa digit. Characters taken by a form that then turns
// out incomplete ("1e", "-", ".") make the whole number fail, as the stream does; the caller then
// stands where the number began.
bool Reader::readNumber(double &out)
{
    skipSpace();
    const char *p = pos_;
    bool negative = false;
    if (p != end_ && (*p == '+' || *p == '-'))
        negative = *p++ == '-';
    const char *mantissa = p;
    int digits = 0;
    while (p != end_ && isDigit(*p))
        ++p, ++digits;
    const char *point = p;
    if (p != end_ && *p == '.') {
        ++p;
        while (p != end_ && isDigit(*p))
            ++p, ++digits;
    }
    if (digits == 0)
        return false;
    const char *exponent = p;
    if (p != end_ && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p != end_ && (*p == '+' || *p == '-'))
            ++p;
        if (p == end_ || !isDigit(*p))
            return false;
        while (p != end_ && isDigit(*p))
            ++p;
    }
    double value = 0;
    const auto result = std::from_chars(mantissa, p, value);
    if (result.ptr != p)
        return false;
    if (result.ec == std::errc::result_out_of_range) {
        // Too small rounds to zero as the stream does; too large fails as it does.
        if (decimalScale(mantissa, point, exponent, p) > 0)
            return false;
        value = 0;
    } else if (result.ec != std::errc()) {
        return false;
    }
    out = negative ? -value : value;
    pos_ = p;
    return true;
}

bool Reader::readValue(Value &value)
{
    value.reset();
    std::string text;
    if (readString(text)) {
        new (&value.m_string) std::string(std::move(text));
        value.m_kind = Value::Kind::String;
        return true;
    }
    double number;
    if (readNumber(number)) {
        value.m_number = number;
        value.m_kind = Value::Kind::Number;
        return true;
    }
    if (match("true")) {
        value.m_boolean = true;
        value.m_kind = Value::Kind::Boolean;
        return true;
    }
    if (match("false")) {
        value.m_boolean = false;
        value.m_kind = Value::Kind::Boolean;
        return true;
    }
    if (match("null") || atChar(',')) {
        value.m_kind = Value::Kind::Null;
        return true;
    }
    // Once "[" stands here the value is an array or nothing: what a broken array left behind is
    // not read again as an object.
    if (atChar('[')) {
        value.m_array = new Array;
        value.m_kind = Value::Kind::Array;
        if (readArray(*value.m_array))
            return true;
        value.reset();
        return false;
    }
    if (!atChar('{'))
        return false; // white space and comments are already behind us
    value.m_object = new Object;
    value.m_kind = Value::Kind::Object;
    if (readObject(*value.m_object))
        return true;
    value.reset();
    return false;
}

bool Reader::readArray(Array &array)
{
    array.clear();
    if (depth_ >= kMaxDepth || !match('['))
        return false;
    if (match(']'))
        return true;
    ++depth_;
    std::vector<Value> &values = array.m_values;
    do {
        values.emplace_back();
        if (!readValue(values.back())) {
            values.pop_back();
            break;
        }
    } while (match(','));
    --depth_;
    return match(']');
}

bool Reader::readObject(Object &object)
{
    object.clear();
    if (depth_ >= kMaxDepth || !match('{'))
        return false;
    if (match('}'))
        return true;
    ++depth_;
    Object::Members &members = object.m_members;
    bool closed = true;
    do {
        std::string key;
        if (!readString(key)) {
            // A trailing comma: accepted only when the object closes right here.
            closed = atChar('}');
            break;
        }
        if (!match(':')) {
            closed = false;
            break;
        }
        Value member;
        if (!readValue(member))
            break; // the member is dropped and the object must close
        members.insert_or_assign(members.end(), std::move(key), std::move(member));
    } while (match(','));
    --depth_;
    return closed && match('}');
}

bool Value::parse(std::string_view text)
{
    Reader reader(text);
    if (reader.readValue(*this))
        return true;
    reset();
    return false;
}

bool Array::parse(std::string_view text)
{
    return Reader(text).readArray(*this);
}

bool Object::parse(std::string_view text)
{
    return Reader(text).readObject(*this);
}

} // namespace tarvo::Json
