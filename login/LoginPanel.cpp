#include "login/LoginPanel.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tarvo::login {

LoginPanel::LoginPanel(QWidget *parent, Qt::WindowFlags flags)
    : ui::TarvoDesk_baseUi(parent, flags)
{
    setWindowTitle(QStringLiteral("Tarvo云客服 - 请登录"));
    resize(333, 487);
    auto *frame = new QLabel(this);
    frame->setObjectName(QStringLiteral("MainFrame"));
    frame->setStyleSheet(QStringLiteral("background:#27c799;border-radius:6px;"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
}

} // namespace tarvo::login
