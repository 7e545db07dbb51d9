#include "common/Json.h"

#include <cstring>

namespace Json {

Value::Value(const char *s) : kind_(s ? Kind::String : Kind::Null)
{
    if (s)
        new (&string_) std::string(s);
}

Value::Value(const QString &s) : Value(s.toStdString()) {}
Value::Value(const QByteArray &bytes) : Value(bytes.toStdString()) {}
Value::Value(const Array &a) : kind_(Kind::Array) { array_ = new Array(a); }
Value::Value(Array &&a) : kind_(Kind::Array) { array_ = new Array(std::move(a)); }
Value::Value(const Object &o) : kind_(Kind::Object) { object_ = new Object(o); }
Value::Value(Object &&o) : kind_(Kind::Object) { object_ = new Object(std::move(o)); }

Value::Value(const Value &other) : kind_(other.kind_)
{
    switch (kind_) {
    case Kind::Number: number_ = other.number_; break;
    case Kind::Boolean: boolean_ = other.boolean_; break;
    case Kind::String: new (&string_) std::string(other.string_); break;
    case Kind::Array: array_ = new Array(*other.array_); break;
    case Kind::Object: object_ = new Object(*other.object_); break;
    case Kind::Null:
    case Kind::Invalid: break;
    }
}

Value::Value(Value &&other) noexcept : kind_(other.kind_)
{
    switch (kind_) {
    case Kind::Number: number_ = other.number_; break;
    case Kind::Boolean: boolean_ = other.boolean_; break;
    case Kind::String: new (&string_) std::string(std::move(other.string_)); break;
    case Kind::Array: array_ = other.array_; other.kind_ = Kind::Invalid; break;
    case Kind::Object: object_ = other.object_; other.kind_ = Kind::Invalid; break;
    case Kind::Null:
    case Kind::Invalid: break;
    }
}

Value &Value::operator=(const Value &other)
{
    if (this != &other) {
        Value copy(other);  // copy first: other may live inside this value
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
        new (this) Value(std::move(taken));
    }
    return *this;
}

void Value::reset() noexcept
{
    switch (kind_) {
    case Kind::String: string_.~basic_string(); break;
    case Kind::Array: delete array_; break;
    case Kind::Object: delete object_; break;
    default: break;
    }
    kind_ = Kind::Invalid;
}

const Value &Array::at(std::size_t i) const
{
    static const Value invalid;
    return i < values_.size() ? values_[i] : invalid;
}

const Value *Object::find(const std::string &key) const
{
    auto it = members_.find(key);
    return it == members_.end() ? nullptr : &it->second;
}

Object &Object::operator<<(Value v)
{
    if (hasPendingKey_) {
        members_.insert_or_assign(std::move(pendingKey_), std::move(v));
        pendingKey_.clear();
        hasPendingKey_ = false;
    } else if (v.is<String>()) {
        pendingKey_ = std::move(v.get<String>());
        hasPendingKey_ = true;
    }
    return *this;
}

} // namespace Json
