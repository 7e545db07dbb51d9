/*
 * Implements the out-of-line parts of the JSON value model. Value keeps its kind in m_kind and its
 * content in a union: a string is built in place, while arrays and objects are owned through heap
 * pointers. The constructors, copy, move and reset keep m_kind naming the live union member at
 * every step, and reset is the one place content is released. Array::at and Object::find give read
 * access without throwing, and Object::operator<< builds objects from alternating keys and values.
 */
#include "common/Json.h"

#include <cstring>

namespace tarvo::Json {

Value::Value(const char *s)
    : m_kind(s ? Kind::String : Kind::Null)
{
    if (s)
        new (&m_string) std::string(s);
}

Value::Value(const QString &s)
    : Value(s.toStdString())
{}
Value::Value(const QByteArray &bytes)
    : Value(bytes.toStdString())
{}
Value::Value(const Array &a)
    : m_kind(Kind::Array)
{
    // The array lives on the heap, owned by this value and deleted by reset.
    m_array = new Array(a);
}
Value::Value(Array &&a)
    : m_kind(Kind::Array)
{
    m_array = new Array(std::move(a));
}
Value::Value(const Object &o)
    : m_kind(Kind::Object)
{
    m_object = new Object(o);
}
Value::Value(Object &&o)
    : m_kind(Kind::Object)
{
    m_object = new Object(std::move(o));
}

Value::Value(const Value &other)
    : m_kind(other.m_kind)
{
    switch (m_kind) {
    case Kind::Number:
        m_number = other.m_number;
        break;
    case Kind::Boolean:
        m_boolean = other.m_boolean;
        break;
    case Kind::String:
        new (&m_string) std::string(other.m_string);
        break;
    case Kind::Array:
        // A deep copy: the whole array is duplicated, so the two values never share a pointer.
        m_array = new Array(*other.m_array);
        break;
    case Kind::Object:
        m_object = new Object(*other.m_object);
        break;
    case Kind::Null:
    case Kind::Invalid:
        break;
    }
}

Value::Value(Value &&other) noexcept
    : m_kind(other.m_kind)
{
    switch (m_kind) {
    case Kind::Number:
        m_number = other.m_number;
        break;
    case Kind::Boolean:
        m_boolean = other.m_boolean;
        break;
    case Kind::String:
        new (&m_string) std::string(std::move(other.m_string));
        break;
    case Kind::Array:
        m_array = other.m_array;
        // The pointer now belongs to this value, and marking other Invalid keeps its destructor
        // from deleting it. A moved string instead leaves other a String holding the moved-from
        // text.
        other.m_kind = Kind::Invalid;
        break;
    case Kind::Object:
        m_object = other.m_object;
        other.m_kind = Kind::Invalid;
        break;
    case Kind::Null:
    case Kind::Invalid:
        break;
    }
}

Value &Value::operator=(const Value &other)
{
    if (this != &other) {
        Value copy(other); // copy first: other may live inside this value
        *this = std::move(copy);
    }
    return *this;
}

Value &Value::operator=(Value &&other) noexcept
{
    if (this != &other) {
        // Take other's content before releasing ours: other may be a member of this value.
        Value taken(std::move(other));
        reset();
        // reset left no live union member, so the value can be rebuilt in place from taken.
        new (this) Value(std::move(taken));
    }
    return *this;
}

void Value::reset() noexcept
{
    switch (m_kind) {
    case Kind::String:
        m_string.~basic_string();
        break;
    case Kind::Array:
        delete m_array;
        break;
    case Kind::Object:
        delete m_object;
        break;
    default:
        break;
    }
    // Invalid afterwards, so the destructor after an explicit reset releases nothing twice.
    m_kind = Kind::Invalid;
}

const Value &Array::at(std::size_t i) const
{
    // The static lives for the whole program, so the returned reference never dangles.
    static const Value invalid;
    return i < m_values.size() ? m_values[i] : invalid;
}

const Value *Object::find(const std::string &key) const
{
    auto it = m_members.find(key);
    return it == m_members.end() ? nullptr : &it->second;
}

// Example: obj << "id" << 7 stores id = 7. A first value that is not a String is dropped and
// leaves no key pending.
Object &Object::operator<<(Value v)
{
    if (m_hasPendingKey) {
        m_members.insert_or_assign(std::move(m_pendingKey), std::move(v));
        m_pendingKey.clear();
        m_hasPendingKey = false;
    } else if (v.is<String>()) {
        m_pendingKey = std::move(v.get<String>());
        m_hasPendingKey = true;
    }
    return *this;
}

} // namespace tarvo::Json
