#pragma once

#include "web/PageWindow.h"

namespace tarvo::windows {

// The target-language picker of the translation mode.
class SetLanguage : public web::PageWindow {
    Q_OBJECT
public:
    static constexpr int kWidth = 626;
    static constexpr int kHeight = 421;

    explicit SetLanguage(QWidget *parent = nullptr);

    // The page's choice.
    void selectLanguage(const QString &lang);

signals:
    // The translation service's language code.
    void selectDefaultLanguage(const QString &lang);
};

// Published to "language.html" as "mainWindowObject".
class SetLanguageBridge : public QObject, web::BridgeTo<SetLanguage> {
    Q_OBJECT
public:
    explicit SetLanguageBridge(SetLanguage *window)
        : QObject(window)
        , BridgeTo(window)
    {}

public slots:
    void closeClick() { forward(&SetLanguage::closeWindow); }
    void loadEnd(bool) { forward(&SetLanguage::pageLoadEnd); }
    void selectLanguage(const QString &lang) { forward(&SetLanguage::selectLanguage, lang); }
};

} // namespace tarvo::windows
