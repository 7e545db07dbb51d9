#pragma once

// The one JSON library of the program: a value tree, a lenient reader and a writer with a fixed
// indented layout. Every JSON text of the protocol, the pages and the configuration files goes
// through it, so its rules are the program's rules.
//
// Model: Value is one of Number (double), String (UTF-8 bytes), Boolean, Null, Array, Object, or
// invalid (a value never read; written as null). Values, arrays and objects copy deeply; moves are
// cheap. Object keeps its members in ascending byte order of the keys, each key once.
//
// Typed access: is<T>() / has<T>() test the kind, get<T>() returns it. Reading a missing member or
// one of another kind is a caller error; it never crashes: the const forms return an empty default
// (0, "", false, empty array or object), the non-const forms a throw-away scratch value whose
// changes go nowhere.
//
// Reading: parse() of Object or Array clears it, needs "{" or "[" as the first token and does not
// read beyond the closing bracket; a failed parse returns false and keeps what was read before
// the failure. The reader accepts single-quoted strings, "//" line comments before a token,
// trailing commas, a missing value before a comma (null), and numbers the way stream extraction
// of a double reads them ("+1", ".5", "1."). Nesting deeper than kMaxDepth fails the read.
// A failed Value::parse leaves the value invalid.
//
// Writing: write() gives the indented layout (a tab per level, one member or element per line,
// the last comma of a list replaced by a space, "} \n" or "] \n" at the end). Numbers are printed
// like %.16g in every locale; a number that is not finite is written as null, since no reader
// could take it back. compact() gives the compact layout of a written text: the same text without
// its tab indentation, line breaks and the spaces left where last commas were dropped; every
// character inside a string value stays. Page arguments and the one-line files use it.
//
// Additions beyond the value model:
//   Object::find / contains / set / erase / members, Array::at / push_back / iteration.
//   Value::kind() for code that dispatches on the kind (the writer, diagnostics in tests).
//   formatNumber(double)  the writer's text of a number.
//   qstr / utf8 / view    conversions between the byte strings here and Qt's texts.
//   text(obj, key, fallback)     a String member, or a Number member as formatNumber prints it.
//   number(obj, key, fallback)   a Number member, or a String member that is wholly a number.
//   boolean(obj, key, fallback)  a Boolean member, a Number member (non-zero is true), or the
//                                String members "true"/"false"/"1"/"0".
// The three readers return the fallback when the member is missing or of another kind; back-end
// answers send some members as a string in one answer and as a number in another.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <initializer_list>
#include <map>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::Json {

using Number = double;
using String = std::string;
using Boolean = bool;
struct Null {};
class Array;
class Object;

// Deeper input is refused instead of exhausting the stack of the recursive reader.
inline constexpr int kMaxDepth = 512;

class Value {
public:
    enum class Kind : unsigned char {
        Number = 0,
        String = 1,
        Boolean = 2,
        Null = 3,
        Array = 4,
        Object = 5,
        Invalid = 6
    };

    Value() noexcept
        : m_kind(Kind::Invalid)
    {}
    Value(double n) noexcept
        : m_kind(Kind::Number)
    {
        m_number = n;
    }
    Value(int n) noexcept
        : Value(static_cast<double>(n))
    {}
    Value(unsigned n) noexcept
        : Value(static_cast<double>(n))
    {}
    Value(long n) noexcept
        : Value(static_cast<double>(n))
    {}
    Value(unsigned long n) noexcept
        : Value(static_cast<double>(n))
    {}
    Value(long long n) noexcept
        : Value(static_cast<double>(n))
    {}
    Value(unsigned long long n) noexcept
        : Value(static_cast<double>(n))
    {}
    Value(bool b) noexcept
        : m_kind(Kind::Boolean)
    {
        m_boolean = b;
    }
    Value(Null) noexcept
        : m_kind(Kind::Null)
    {}
    Value(std::nullptr_t) noexcept
        : m_kind(Kind::Null)
    {}                    // would otherwise pick const char*
    Value(const char *s); // a null pointer gives null
    Value(std::string s) noexcept
        : m_kind(Kind::String)
    {
        new (&m_string) std::string(std::move(s));
    }
    Value(std::string_view s)
        : Value(std::string(s))
    {}
    Value(const QString &s);        // stored as UTF-8
    Value(const QByteArray &bytes); // the bytes as they are (e.g. Base64)
    Value(const Array &a);
    Value(Array &&a);
    Value(const Object &o);
    Value(Object &&o);

    Value(const Value &other);
    Value(Value &&other) noexcept;
    Value &operator=(const Value &other);
    Value &operator=(Value &&other) noexcept;
    ~Value() { reset(); }

    Kind kind() const noexcept { return m_kind; }
    bool isValid() const noexcept { return m_kind != Kind::Invalid; }
    template <class T>
    bool is() const noexcept;
    template <class T>
    const T &get() const;
    template <class T>
    T &get();

    void reset() noexcept;             // back to invalid
    bool parse(std::string_view text); // reads one value of any kind
    std::string write() const;         // the value's text with the top-level last-comma rule

private:
    friend class Reader;
    Kind m_kind;
    union {
        double m_number;
        bool m_boolean;
        std::string m_string;
        Array *m_array;
        Object *m_object;
    };
};

class Array {
public:
    using const_iterator = std::vector<Value>::const_iterator;

    Array() = default;
    Array(std::initializer_list<Value> values)
        : m_values(values)
    {}

    bool parse(std::string_view text);
    std::size_t size() const noexcept { return m_values.size(); }
    bool empty() const noexcept { return m_values.empty(); }
    void clear() noexcept { m_values.clear(); }
    void reserve(std::size_t n) { m_values.reserve(n); }

    template <class T>
    bool has(std::size_t i) const noexcept
    {
        return i < m_values.size() && m_values[i].is<T>();
    }
    template <class T>
    const T &get(std::size_t i) const;
    template <class T>
    T &get(std::size_t i);
    const Value &at(std::size_t i) const; // an invalid value when out of range

    Array &operator<<(Value v)
    {
        m_values.push_back(std::move(v));
        return *this;
    }
    void push_back(Value v) { m_values.push_back(std::move(v)); }

    const_iterator begin() const noexcept { return m_values.begin(); }
    const_iterator end() const noexcept { return m_values.end(); }
    const std::vector<Value> &values() const noexcept { return m_values; }

    std::string write() const;

private:
    friend class Reader;
    std::vector<Value> m_values;
};

class Object {
public:
    using Members = std::map<std::string, Value>;

    bool parse(std::string_view text);

    template <class T>
    bool has(const std::string &key) const;
    template <class T>
    const T &get(const std::string &key) const;
    template <class T>
    T &get(const std::string &key);
    bool contains(const std::string &key) const { return m_members.find(key) != m_members.end(); }
    const Value *find(const std::string &key) const;

    // Two-step insertion: a String value names the key, the next value is stored under it
    // (replacing an earlier one). A key that is not a String is ignored.
    Object &operator<<(Value v);
    void set(const std::string &key, Value v) { m_members.insert_or_assign(key, std::move(v)); }
    void erase(const std::string &key) { m_members.erase(key); }

    std::size_t size() const noexcept { return m_members.size(); }
    bool empty() const noexcept { return m_members.empty(); }
    void clear() noexcept
    {
        m_members.clear();
        m_pendingKey.clear();
        m_hasPendingKey = false;
    }
    const Members &members() const noexcept { return m_members; }

    std::string write() const;

private:
    friend class Reader;
    Members m_members;
    std::string m_pendingKey;
    bool m_hasPendingKey = false;
};

// ---- typed access ---------------------------------------------------------------------------

namespace detail {
template <class T>
const T &emptyDefault()
{
    static const T value{};
    return value;
}
// Writes through a violated precondition land here and are dropped on the next use.
template <class T>
T &scratch()
{
    static thread_local T value;
    value = T{};
    return value;
}
} // namespace detail

template <>
inline bool Value::is<Number>() const noexcept
{
    return m_kind == Kind::Number;
}
template <>
inline bool Value::is<String>() const noexcept
{
    return m_kind == Kind::String;
}
template <>
inline bool Value::is<Boolean>() const noexcept
{
    return m_kind == Kind::Boolean;
}
template <>
inline bool Value::is<Null>() const noexcept
{
    return m_kind == Kind::Null;
}
template <>
inline bool Value::is<Array>() const noexcept
{
    return m_kind == Kind::Array;
}
template <>
inline bool Value::is<Object>() const noexcept
{
    return m_kind == Kind::Object;
}

template <>
inline const Number &Value::get<Number>() const
{
    return is<Number>() ? m_number : detail::emptyDefault<Number>();
}
template <>
inline const String &Value::get<String>() const
{
    return is<String>() ? m_string : detail::emptyDefault<String>();
}
template <>
inline const Boolean &Value::get<Boolean>() const
{
    return is<Boolean>() ? m_boolean : detail::emptyDefault<Boolean>();
}
template <>
inline const Null &Value::get<Null>() const
{
    return detail::emptyDefault<Null>();
}
template <>
inline const Array &Value::get<Array>() const
{
    return is<Array>() ? *m_array : detail::emptyDefault<Array>();
}
template <>
inline const Object &Value::get<Object>() const
{
    return is<Object>() ? *m_object : detail::emptyDefault<Object>();
}

template <>
inline Number &Value::get<Number>()
{
    return is<Number>() ? m_number : detail::scratch<Number>();
}
template <>
inline String &Value::get<String>()
{
    return is<String>() ? m_string : detail::scratch<String>();
}
template <>
inline Boolean &Value::get<Boolean>()
{
    return is<Boolean>() ? m_boolean : detail::scratch<Boolean>();
}
template <>
inline Null &Value::get<Null>()
{
    return detail::scratch<Null>();
}
template <>
inline Array &Value::get<Array>()
{
    return is<Array>() ? *m_array : detail::scratch<Array>();
}
template <>
inline Object &Value::get<Object>()
{
    return is<Object>() ? *m_object : detail::scratch<Object>();
}

template <class T>
const T &Array::get(std::size_t i) const
{
    return i < m_values.size() ? m_values[i].get<T>() : detail::emptyDefault<T>();
}
template <class T>
T &Array::get(std::size_t i)
{
    return i < m_values.size() ? m_values[i].get<T>() : detail::scratch<T>();
}

template <class T>
bool Object::has(const std::string &key) const
{
    const Value *v = find(key);
    return v && v->is<T>();
}
template <class T>
const T &Object::get(const std::string &key) const
{
    const Value *v = find(key);
    return v ? v->get<T>() : detail::emptyDefault<T>();
}
template <class T>
T &Object::get(const std::string &key)
{
    auto it = m_members.find(key);
    return it != m_members.end() ? it->second.get<T>() : detail::scratch<T>();
}

// ---- helpers ------------------------------------------------------------------------------

std::string formatNumber(double n);

// The compact layout of a text in the writer's layout (see Writing above). Only layout outside
// string values is removed, so a text that is not the writer's keeps whatever it holds.
std::string compact(std::string_view writerText);

inline QString qstr(const std::string &s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}
inline QString qstr(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}
inline QString qstr(const char *s)
{
    return QString::fromUtf8(s);
}
inline std::string utf8(const QString &s)
{
    return s.toStdString();
}
inline std::string_view view(const QByteArray &bytes)
{
    return {bytes.constData(), std::size_t(bytes.size())};
}

QString text(const Object &object, const std::string &key, const QString &fallback = {});
double number(const Object &object, const std::string &key, double fallback = 0);
bool boolean(const Object &object, const std::string &key, bool fallback = false);

} // namespace tarvo::Json
