#pragma once

#include <QString>

#include <optional>
#include <utility>

namespace tarvo {

// The one shape for an operation that can fail with a reason: either a value, or the text that
// says why there is none. The reason is for logs and for the person reading them; it never holds
// a secret. Result<void> carries success or a reason only.
template <typename T>
class Result {
public:
    static Result success(T value) { return Result(std::move(value), QString()); }
    static Result failure(QString reason) { return Result(std::nullopt, std::move(reason)); }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }

    const T &value() const & { return *m_value; }
    T &&value() && { return std::move(*m_value); }
    const T &operator*() const & { return *m_value; }
    const T *operator->() const { return &*m_value; }
    T valueOr(T fallback) const { return m_value ? *m_value : std::move(fallback); }

    // Empty when ok().
    const QString &error() const { return m_error; }

private:
    Result(std::optional<T> value, QString error)
        : m_value(std::move(value))
        , m_error(std::move(error))
    {}

    std::optional<T> m_value;
    QString m_error;
};

template <>
class Result<void> {
public:
    static Result success() { return Result(true, QString()); }
    static Result failure(QString reason) { return Result(false, std::move(reason)); }

    bool ok() const { return m_ok; }
    explicit operator bool() const { return m_ok; }
    const QString &error() const { return m_error; }

private:
    Result(bool ok, QString error)
        : m_ok(ok)
        , m_error(std::move(error))
    {}

    bool m_ok;
    QString m_error;
};

using Status = Result<void>;

} // namespace tarvo
