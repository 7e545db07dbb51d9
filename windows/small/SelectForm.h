#pragma once

#include "api/AgentRecord.h"
#include "ui/TarvoDesk_baseUi.h"

#include <QObject>
#include <QPointer>

namespace tarvo::web {
class PageHost;
class PageHttp;
} // namespace tarvo::web

namespace tarvo::windows {

class SelectFormBridge;

// The form picker of the chat input: the company's forms, fetched by the page, with a search field.
class SelectForm : public ui::TarvoDesk_baseUi {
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

    web::PageHost *pageHost() const { return m_host; }

    // What the page reaches through the bridge.
    void loadEnd(bool ok);
    void sendPlayerForm(const QString &formId, const QString &formName);

signals:
    void requestSendForm(const QString &formId, const QString &formName);

private:
    api::AgentRecord m_agent;
    web::PageHost *m_host;
    SelectFormBridge *m_bridge;
};

// Published to "selectForm.html" as "mainWindowObject".
class SelectFormBridge : public QObject {
    Q_OBJECT
public:
    explicit SelectFormBridge(SelectForm *window);

public slots:
    void loadEnd(bool ok);
    void sendPlayerForm(const QString &formId, const QString &formName);

private:
    QPointer<SelectForm> m_window;
};

} // namespace tarvo::windows
