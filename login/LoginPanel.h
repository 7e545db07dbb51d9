#pragma once

#include "ui/TarvoDesk_baseUi.h"

namespace tarvo::login {

// The first window of the workstation. Its form and the login exchange come with the login
// work; until then it is an empty panel of the right size.
class LoginPanel : public ui::TarvoDesk_baseUi {
    Q_OBJECT
public:
    explicit LoginPanel(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
};

} // namespace tarvo::login
