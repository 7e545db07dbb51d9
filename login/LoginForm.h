#pragma once

#include <QString>

namespace tarvo::login {

// Which message line the form shows; each failure of a login has its own.
enum class LoginError {
    None,
    Password, // wrong password, locked account, or an answer that cannot be used
    Timeout,  // no answer in time
    Seats,    // the real-time service refused the agent
};

// The look of the form at one moment. Busy means an attempt is pending: fields read-only, the
// button disabled, the progress shown instead of the button's word. A message may stay up while a
// new attempt runs (a submit straight from an error keeps it).
struct FormState {
    bool busy = false;
    LoginError error = LoginError::None;

    bool operator==(const FormState &other) const { return busy == other.busy && error == other.error; }
    bool operator!=(const FormState &other) const { return !(*this == other); }
};

// The login form as its controller sees it; the window implements it with its widgets.
class LoginForm {
public:
    enum class Focus { Username, Password, Submit };

    virtual ~LoginForm() = default;

    virtual QString username() const = 0;
    virtual QString password() const = 0;
    virtual bool rememberTicked() const = 0;

    virtual void setUsername(const QString &username) = 0;
    virtual void setPassword(const QString &password) = 0;
    virtual void setRememberTicked(bool ticked) = 0;
    virtual void giveFocus(Focus focus) = 0;
    virtual void showState(const FormState &state) = 0;
};

} // namespace tarvo::login
