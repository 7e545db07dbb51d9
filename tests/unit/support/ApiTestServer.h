#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QTcpServer>

// A minimal HTTP/1.1 server on loopback for download tests. Each path is given a status and a
// body up front; a path marked silent is accepted and never answered.
class ApiTestServer : public QObject {
    Q_OBJECT

public:
    explicit ApiTestServer(QObject *parent = nullptr);

    bool start(); // picks a free port on 127.0.0.1
    QString url(const QString &path) const;

    void answer(const QString &path, int status, const QByteArray &body);
    void stayQuiet(const QString &path);
    int requestsFor(const QString &path) const { return m_requests.value(path); }

private:
    void serve(class QTcpSocket *socket);

    struct Reply {
        int status = 404;
        QByteArray body;
        bool silent = false;
    };
    QTcpServer m_server;
    QHash<QString, Reply> m_replies;
    QHash<QString, int> m_requests;
};
