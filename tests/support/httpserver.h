#pragma once

// A small HTTP server for tests, on 127.0.0.1 and a port of the system's
// choosing. Each request gets the reply set for its path (the query left
// out); a path without one gets 404. A reply may also never come, or come
// in chunks without a length: a fixed number of them or without end, at
// once or dripping.

#include <QHash>
#include <QTimer>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <memory>

class TestHttpServer {
public:
    struct Reply {
        int status = 200;
        QByteArray body;
        bool never = false; // the connection stays open and silent
        // Sent with "Transfer-Encoding: chunked": the body is one chunk, sent
        // `chunks` times (0: without end), one every `drip` milliseconds
        // (0: as fast as the client takes them).
        bool chunked = false;
        int chunks = 0;
        int drip = 0;
    };

    TestHttpServer()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                Serve(socket);
        });
    }

    bool Listening() const { return m_server.isListening(); }
    QString Url(const QString &path = QStringLiteral("/")) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }
    void Set(const QString &path, const Reply &reply) { m_replies.insert(path, reply); }

    // An address on which nothing listens.
    static QString ClosedUrl()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const quint16 port = probe.serverPort();
        probe.close();
        return QStringLiteral("http://127.0.0.1:%1/").arg(port);
    }

    // The head of every request received: its request line and headers.
    QList<QByteArray> requests;
    // The bytes of chunked replies that clients have taken so far.
    qint64 chunkedSent = 0;

private:
    void Serve(QTcpSocket *socket)
    {
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            QByteArray &head = m_pending[socket];
            head += socket->readAll();
            const qsizetype end = head.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            requests.append(head.left(end));
            const QByteArray target = head.left(head.indexOf("\r\n")).split(' ').value(1);
            m_pending.remove(socket);
            const QString path = QString::fromLatin1(target.left(target.indexOf('?') < 0 ? target.size()
                                                                                          : target.indexOf('?')));
            const Reply reply = m_replies.value(path, Reply{404, "not found", false});
            if (reply.never)
                return;
            if (reply.chunked)
                return SendChunks(socket, reply);
            socket->write("HTTP/1.1 " + QByteArray::number(reply.status) + " X\r\nContent-Type: "
                          "application/json\r\nContent-Length: "
                          + QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n\r\n" + reply.body);
            socket->disconnectFromHost();
        });
    }

    void SendChunks(QTcpSocket *socket, const Reply &reply)
    {
        socket->write("HTTP/1.1 " + QByteArray::number(reply.status) + " X\r\nContent-Type: application/json\r\n"
                      "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n");
        const QByteArray chunk = QByteArray::number(reply.body.size(), 16) + "\r\n" + reply.body + "\r\n";
        auto left = std::make_shared<int>(reply.chunks ? reply.chunks : -1);
        // The next chunk, or the end; a chunk at a time while the client takes them.
        auto more = [socket, chunk, left] {
            if (*left == 0 || socket->state() != QAbstractSocket::ConnectedState)
                return;
            if (*left > 0 && --*left == 0) {
                socket->write(chunk + "0\r\n\r\n");
                socket->disconnectFromHost();
                return;
            }
            socket->write(chunk);
        };
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [this](qint64 bytes) { chunkedSent += bytes; });
        if (reply.drip) {
            auto *timer = new QTimer(socket);
            QObject::connect(timer, &QTimer::timeout, socket, more);
            timer->start(reply.drip);
        } else {
            QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [socket, more] {
                if (socket->bytesToWrite() == 0)
                    more();
            });
        }
        more();
    }

    QTcpServer m_server;
    QHash<QString, Reply> m_replies;
    QHash<QTcpSocket *, QByteArray> m_pending;
};
