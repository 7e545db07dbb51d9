/*
 * Serves canned HTTP answers on loopback. Each accepted socket's readyRead calls serve, which
 * counts the request by path, writes the reply set with answer or stayQuiet, and closes the
 * connection. A path never set up gets a default Reply: a 404 with an empty body.
 */
#include "ApiTestServer.h"

#include <QHostAddress>
#include <QTcpSocket>

ApiTestServer::ApiTestServer(QObject *parent)
    : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
        }
    });
}

bool ApiTestServer::start()
{
    // Port 0 lets the system pick a free port, which url reads back.
    return m_server.listen(QHostAddress::LocalHost, 0);
}

QString ApiTestServer::url(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
}

void ApiTestServer::answer(const QString &path, int status, const QByteArray &body)
{
    m_replies.insert(path, Reply{status, body, false});
}

void ApiTestServer::stayQuiet(const QString &path)
{
    m_replies.insert(path, Reply{0, {}, true});
}

void ApiTestServer::serve(QTcpSocket *socket)
{
    // A request header split over several reads is kept on the socket until the blank line
    // arrives; bytes after it are not looked at.
    QByteArray request = socket->property("pending").toByteArray() + socket->readAll();
    if (!request.contains("\r\n\r\n")) {
        socket->setProperty("pending", request);
        return;
    }
    socket->setProperty("pending", QByteArray());
    // The path is the second word of the request line, so GET /a HTTP/1.1 counts under /a.
    const QList<QByteArray> requestLine = request.left(request.indexOf("\r\n")).split(' ');
    const QString path = requestLine.size() > 1 ? QString::fromLatin1(requestLine.at(1)) : QString();
    ++m_requests[path];
    const Reply reply = m_replies.value(path);
    if (reply.silent)
        return;
    const QByteArray reason = reply.status == 200 ? "OK" : "Not Found";
    socket->write("HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reason + "\r\nContent-Length: " +
                  QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n\r\n" + reply.body);
    socket->disconnectFromHost();
}
