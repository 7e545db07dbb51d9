#pragma once

#include "ui/TarvoDesk_baseUi.h"
#include "ui/WindowChrome.h"

#include <QObject>
#include <QPointer>

namespace tarvo::web {
class PageHost;
}

namespace tarvo::windows {

class SetLanguageBridge;

// The target-language picker of the translation mode.
class SetLanguage : public ui::TarvoDesk_baseUi {
    Q_OBJECT
public:
    static constexpr int kWidth = 626;
    static constexpr int kHeight = 421;

    explicit SetLanguage(QWidget *parent = nullptr);

    web::PageHost *pageHost() const { return m_host; }

    // What the page reaches through the bridge.
    void closeClick();
    void loadEnd(bool ok);
    void selectLanguage(const QString &lang);

signals:
    // The translation service's language code.
    void selectDefaultLanguage(const QString &lang);

private:
    ui::WindowChrome m_chrome;
    web::PageHost *m_host;
    SetLanguageBridge *m_bridge;
};

// Published to "language.html" as "mainWindowObject".
class SetLanguageBridge : public QObject {
    Q_OBJECT
public:
    explicit SetLanguageBridge(SetLanguage *window);

public slots:
    void closeClick();
    void loadEnd(bool ok);
    void selectLanguage(const QString &lang);

private:
    QPointer<SetLanguage> m_window;
};

} // namespace tarvo::windows
