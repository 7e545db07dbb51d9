#pragma once

#include "api/AgentRecord.h"
#include "web/PageWindow.h"

class QLabel;

namespace tarvo::web {
class PageHttp;
}

namespace tarvo::windows {

// The notice window: the company notice, either handed over (HTML text) or, when there is none,
// fetched by its page from the back end. A loading frame over the page's centre shows while the
// page waits for the notice.
class CenterTips : public web::PageWindow {
    Q_OBJECT
public:
    static constexpr int kWidth = 750;
    static constexpr int kHeight = 520;
    static constexpr int kLoadingWidth = 120;
    static constexpr int kLoadingHeight = 80;

    // http carries the page's notice request; without one the page shows its failure link.
    CenterTips(const QString &text, web::PageHttp *http, QWidget *parent = nullptr);

    void setAgentRecord(const api::AgentRecord &agent);
    // Loads the page again without a notice text, so it fetches the current one.
    void reloadPage();

    // How the main window opens it. showNotice: the agent's "showNotice" setting; the window is
    // shown only when it is "1". A text other than the kept one replaces it.
    void showCenterTips(const QString &text, const api::AgentRecord &agent, const QString &showNotice);
    // The agent asked for the notice: always fetched again, always shown.
    void openSystemNotice(const api::AgentRecord &agent);

    const QString &noticeText() const { return m_text; }
    bool isLoadingShown() const;

    // The page's fetch: "1" while it waits for the notice.
    void showLoad(const QString &status);

protected:
    void pageReady() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeLoadingFrame();

    QString m_text;
    api::AgentRecord m_agent;
    QLabel *m_loading;
};

// Published to "centerTips.html" as "mainWindowObject".
class CenterTipsBridge : public QObject, web::BridgeTo<CenterTips> {
    Q_OBJECT
public:
    explicit CenterTipsBridge(CenterTips *window)
        : QObject(window)
        , BridgeTo(window)
    {}

public slots:
    void closeClick() { forward(&CenterTips::closeWindow); }
    void loadSuccess(bool) { forward(&CenterTips::pageLoadEnd); }
    void showLoad(const QString &status) { forward(&CenterTips::showLoad, status); }
};

} // namespace tarvo::windows
