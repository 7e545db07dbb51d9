#pragma once

#include "api/AgentRecord.h"
#include "web/PageWindow.h"

namespace tarvo::web {
class PageHttp;
}

namespace tarvo::windows {

// The form picker of the chat input: the company's forms, fetched by the page, with a search field.
class SelectForm : public web::PageWindow {
    Q_OBJECT
public:
    static constexpr int kWidth = 212;
    static constexpr int kHeight = 192;

    // http carries the page's form-list request.
    SelectForm(const api::AgentRecord &agent, web::PageHttp *http, QWidget *parent = nullptr);

    // The agent the list is for. Another agent (a later login) gets the list loaded again.
    void setAgentRecord(const api::AgentRecord &agent);
    // The chat's form button: hides a shown picker, otherwise shows it for agent at x, y.
    void toggleAt(const api::AgentRecord &agent, int x, int y);

    // The page's choice.
    void sendPlayerForm(const QString &formId, const QString &formName);

signals:
    void requestSendForm(const QString &formId, const QString &formName);

protected:
    void pageReady() override;

private:
    api::AgentRecord m_agent;
};

// Published to "selectForm.html" as "mainWindowObject".
class SelectFormBridge : public QObject, web::BridgeTo<SelectForm> {
    Q_OBJECT
public:
    explicit SelectFormBridge(SelectForm *window)
        : QObject(window)
        , BridgeTo(window)
    {}

public slots:
    void loadEnd(bool) { forward(&SelectForm::pageLoadEnd); }
    void sendPlayerForm(const QString &formId, const QString &formName)
    {
        forward(&SelectForm::sendPlayerForm, formId, formName);
    }
};

} // namespace tarvo::windows
