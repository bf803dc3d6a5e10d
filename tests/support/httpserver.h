#pragma once

// A small HTTP server for tests, on 127.0.0.1 and a port of the system's
// choosing. Each request gets the reply set for its path (the query left
// out); a path without one gets 404. A reply may also never come.

#include <QHash>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

class TestHttpServer {
public:
    struct Reply {
        int status = 200;
        QByteArray body;
        bool never = false; // the connection stays open and silent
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
            socket->write("HTTP/1.1 " + QByteArray::number(reply.status) + " X\r\nContent-Type: "
                          "application/json\r\nContent-Length: "
                          + QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n\r\n" + reply.body);
            socket->disconnectFromHost();
        });
    }

    QTcpServer m_server;
    QHash<QString, Reply> m_replies;
    QHash<QTcpSocket *, QByteArray> m_pending;
};
