#pragma once

#include "app/TarvoDesk_baseUi.h"

// The first window of the workstation. Its form and the login exchange come with the login
// work; until then it is an empty panel of the right size.
class LoginPanel : public TarvoDesk_baseUi
{
    Q_OBJECT
public:
    explicit LoginPanel(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
};
