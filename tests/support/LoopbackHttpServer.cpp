/*
 * Serves canned HTTP answers on a loopback port that the system picks. Each accepted socket gets
 * its own byte buffer. Once a whole request has arrived, it is parsed, added to m_requests and
 * handed to respond(). respond() looks up the Answer for the path and writes it, at once or after
 * its delay, then closes the connection. Answers are looked up when the reply is made, so a test
 * can change them between requests.
 */
#include "LoopbackHttpServer.h"

#include "TestFiles.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

LoopbackHttpServer::LoopbackHttpServer(QObject *parent)
    : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &LoopbackHttpServer::onConnection);
}

bool LoopbackHttpServer::start()
{
    // Port 0 lets the system pick a free port; url() reads it back with serverPort().
    return m_server.listen(QHostAddress::LocalHost, 0);
}

QUrl LoopbackHttpServer::url(const QString &path) const
{
    const QString relative = path.startsWith(QLatin1Char('/')) ? path.mid(1) : path;
    return QUrl(QStringLiteral("http://127.0.0.1:%1/%2").arg(m_server.serverPort()).arg(relative));
}

void LoopbackHttpServer::answer(const QByteArray &path, int status, const QByteArray &body)
{
    Answer a;
    a.status = status;
    a.body = body;
    setAnswer(path, a);
}

void LoopbackHttpServer::stayQuiet(const QByteArray &path)
{
    Answer a;
    // Only silent is set, so respond() returns before writing. The connection stays open until the
    // client gives up.
    a.silent = true;
    setAnswer(path, a);
}

void LoopbackHttpServer::serveFile(const QByteArray &path, const QString &file, const QByteArray &contentType)
{
    Answer a;
    a.contentType = contentType;
    // An unreadable file gives an empty body, which is still served with status 200.
    a.body = fileBytes(file);
    setAnswer(path, a);
}

QList<LoopbackHttpServer::Request> LoopbackHttpServer::requestsFor(const QByteArray &pathPrefix) const
{
    QList<Request> matching;
    // The prefix is matched against the path with its query, as it was received.
    for (const Request &r : m_requests)
        if (r.path.startsWith(pathPrefix))
            matching << r;
    return matching;
}

void LoopbackHttpServer::onConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        // The readyRead handler and the destroyed hook share this buffer on the heap. It is freed
        // when the socket is destroyed.
        auto *buffer = new QByteArray;
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QObject::destroyed, socket, [buffer] { delete buffer; });
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            *buffer += socket->readAll();
            // Nothing is parsed until the blank line that ends the headers has arrived. Partial
            // data waits in the buffer for the next readyRead.
            const qsizetype headerEnd = buffer->indexOf("\r\n\r\n");
            if (headerEnd < 0)
                return;
            Request request;
            // Lines are split on \n alone, and trimming removes each \r. For example, the request
            // line "GET /a?x=1 HTTP/1.1" gives the method GET and the path /a?x=1.
            const QList<QByteArray> lines = buffer->left(headerEnd).split('\n');
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            request.method = first.value(0);
            request.path = first.value(1);
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const qsizetype colon = lines[i].indexOf(':');
                // Lines with no name before the colon are skipped. Names are stored in lower case,
                // so "Content-Length" is found as content-length.
                if (colon > 0)
                    request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
            }
            // Without Content-Length the length is 0, so the request is complete at the end of the
            // headers. Example: with the headers ending at 100 and a length of 10, 114 bytes must
            // be buffered (4 for the blank line).
            const qsizetype length = request.headers.value("content-length").toLongLong();
            if (buffer->size() < headerEnd + 4 + length)
                return;
            request.body = buffer->mid(headerEnd + 4, length);
            // Clearing empties the whole buffer, so any bytes past this body are dropped as well.
            buffer->clear();
            m_requests << request;
            respond(socket, request);
        });
    }
}

void LoopbackHttpServer::respond(QTcpSocket *socket, const Request &request)
{
    // The query is cut before the lookup: /a?x=1 uses the answer for /a.
    const QByteArray path =
        request.path.left(request.path.indexOf('?') < 0 ? request.path.size() : request.path.indexOf('?'));
    const bool known = m_answers.contains(path);
    Answer a = m_answers.value(path);
    // An unknown path gets 404 with the default content type and no delay.
    if (!known) {
        a.status = 404;
        a.body = "not found";
    }
    if (a.silent)
        return;
    // A delayed send can fire after the client has gone and the socket has been deleted; the
    // QPointer then makes it do nothing.
    QPointer<QTcpSocket> target(socket);
    auto send = [target, a] {
        if (!target)
            return;
        // The reason phrase is OK for 200 and Other for every other status.
        QByteArray head = "HTTP/1.1 " + QByteArray::number(a.status) + (a.status == 200 ? " OK" : " Other") + "\r\n";
        head += "Content-Type: " + a.contentType + "\r\n";
        // Without a length, the client reads the body until the disconnect below closes the
        // connection.
        if (!a.withoutLength)
            head += "Content-Length: " + QByteArray::number(a.body.size()) + "\r\n";
        if (!a.location.isEmpty())
            head += "Location: " + a.location + "\r\n";
        head += "Cache-Control: no-store\r\nConnection: close\r\n\r\n";
        target->write(head + a.body);
        target->disconnectFromHost();
    };
    // The timer is parented to the socket, so it is dropped if the socket is deleted before it
    // fires.
    if (a.delayMs > 0)
        QTimer::singleShot(a.delayMs, socket, send);
    else
        send();
}
