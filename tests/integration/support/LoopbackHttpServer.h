#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QTcpServer>
#include <QUrl>

// A small HTTP/1.1 server on 127.0.0.1 (free port) that serves fixed answers and records every
// request it gets, so a test can see exactly what the engine or the program sent.
class LoopbackHttpServer : public QObject {
    Q_OBJECT
public:
    struct Request {
        QByteArray method;
        QByteArray path;                       // with the query
        QHash<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };
    struct Answer {
        QByteArray contentType = "text/plain; charset=utf-8";
        QByteArray body;
        int delayMs = 0; // answer only after this long
        int status = 200;
        QByteArray location; // for redirects
    };

    explicit LoopbackHttpServer(QObject *parent = nullptr);
    bool start();
    QUrl url(const QString &path = QString()) const;

    void setAnswer(const QByteArray &path, const Answer &answer) { m_answers.insert(path, answer); }
    // Serves a file of tests/integration/fixtures under the same name.
    void serveFixture(const QByteArray &path, const QString &fixture, const QByteArray &contentType);

    const QList<Request> &requests() const { return m_requests; }
    QList<Request> requestsFor(const QByteArray &pathPrefix) const;

private:
    void onConnection();
    void answer(QTcpSocket *socket, const Request &request);

    QTcpServer m_server;
    QHash<QByteArray, Answer> m_answers;
    QList<Request> m_requests;
};
