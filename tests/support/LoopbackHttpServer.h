#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QTcpServer>
#include <QUrl>

// A small HTTP/1.1 server on 127.0.0.1 (free port) for every test that needs one: it serves fixed
// answers per path, can keep silent or answer late, and records every request it gets, so a test
// can see exactly what the engine or the program sent.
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
        QByteArray location;        // for redirects
        bool silent = false;        // take the request and never answer it
        bool withoutLength = false; // no Content-Length: the body ends where the connection does
    };

    explicit LoopbackHttpServer(QObject *parent = nullptr);
    bool start();
    // The address of path ("a/b" and "/a/b" alike).
    QUrl url(const QString &path = QString()) const;

    // Paths are matched without their query; a path without an answer gets 404.
    void setAnswer(const QByteArray &path, const Answer &answer) { m_answers.insert(path, answer); }
    void answer(const QByteArray &path, int status, const QByteArray &body);
    void stayQuiet(const QByteArray &path);
    // Serves the file's bytes (a fixture, usually: see sourcePath in TestFiles.h).
    void serveFile(const QByteArray &path, const QString &file, const QByteArray &contentType);

    const QList<Request> &requests() const { return m_requests; }
    QList<Request> requestsFor(const QByteArray &pathPrefix) const;

private:
    void onConnection();
    void respond(QTcpSocket *socket, const Request &request);

    QTcpServer m_server;
    QHash<QByteArray, Answer> m_answers;
    QList<Request> m_requests;
};
