// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small HTTP/1.1 server for the loader's tests, on 127.0.0.1 only: one response
// per connection, chosen by the request path, then the connection is closed.
// Responses can leave out the length, come in timed pieces, or stop part-way.

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <optional>

class TestHttpServer : public QObject {
public:
    // Longer than the network layer's 100 ms between progress reports, so each piece is reported.
    static constexpr int kPieceGapMs = 150;
    // Well within those 100 ms.
    static constexpr int kQuickGapMs = 10;

    struct Response {
        QByteArray status = "200 OK";
        QByteArray headers;  // extra header lines, each ending in "\r\n"
        QByteArray body;
        bool sendLength = true;
        int pieces = 1;            // more than one: the body in this many pieces, kPieceGapMs apart
        // When >= 0: this many body bytes (after kPieceGapMs; in `pieces` writes kQuickGapMs
        // apart), then nothing until released.
        qsizetype holdAfter = -1;
        int headerLineGapMs = -1;  // when >= 0: header lines without end, this far apart (0: as fast as they go)
    };

    // With a TLS configuration the server speaks https.
    explicit TestHttpServer(const std::optional<QSslConfiguration>& tls = std::nullopt) {
        if (tls) {
            auto* server = new QSslServer(this);
            server->setSslConfiguration(*tls);
            m_server = server;
            connect(server, &QSslServer::startedEncryptionHandshake, this, [this] { ++connections; });
        } else {
            m_server = new QTcpServer(this);
            connect(m_server, &QTcpServer::pendingConnectionAvailable, this, [this] { ++connections; });
        }
        connect(m_server, &QTcpServer::pendingConnectionAvailable, this, &TestHttpServer::accept);
        m_server->listen(QHostAddress::LocalHost);
    }

    QString url(const QString& path) const {
        return QStringLiteral("%1://127.0.0.1:%2%3")
            .arg(qobject_cast<QSslServer*>(m_server) ? QStringLiteral("https") : QStringLiteral("http"))
            .arg(m_server->serverPort())
            .arg(path);
    }

    // The rest of a held body, then the end of the connection.
    void release() {
        if (!held) return;
        held->write(m_heldRest);
        held->disconnectFromHost();
    }
    bool heldClosed() const { return !held || held->state() == QAbstractSocket::UnconnectedState; }

    QHash<QByteArray, Response> routes;  // by request path; others get 404
    int connections = 0;
    QList<QByteArray> paths;  // request paths, in order
    QPointer<QTcpSocket> held;

private:
    void accept() {
        while (QTcpSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            auto request = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::readyRead, this, [this, socket, request] {
                request->append(socket->readAll());
                if (!request->contains("\r\n\r\n") || request->isEmpty()) return;
                const QByteArray path = request->split(' ').value(1);
                request->clear();
                paths.append(path);
                Response notFound;
                notFound.status = "404 Not Found";
                notFound.body = "nothing here";
                respond(socket, routes.value(path, notFound));
            });
        }
    }

    void respond(QTcpSocket* socket, const Response& r) {
        QByteArray head = "HTTP/1.1 " + r.status + "\r\nConnection: close\r\n" + r.headers;
        if (r.sendLength) head += "Content-Length: " + QByteArray::number(r.body.size()) + "\r\n";
        if (r.headerLineGapMs >= 0) {
            socket->write(head);
            held = socket;
            sendHeaderLines(socket, r.headerLineGapMs);
            return;
        }
        socket->write(head + "\r\n");
        if (r.holdAfter >= 0) {
            m_heldRest = r.body.mid(r.holdAfter);
            held = socket;
            const qsizetype piece = (r.holdAfter + r.pieces - 1) / std::max(r.pieces, 1);
            for (int k = 0; k < r.pieces; ++k)
                QTimer::singleShot(kPieceGapMs + k * kQuickGapMs, socket,
                                   [socket, part = r.body.left(r.holdAfter).mid(k * piece, piece)] { socket->write(part); });
            return;
        }
        const qsizetype piece = (r.body.size() + r.pieces - 1) / std::max(r.pieces, 1);
        QPointer<QTcpSocket> guard(socket);
        for (int k = 0; k < r.pieces; ++k) {
            QTimer::singleShot(r.pieces > 1 ? kPieceGapMs * (k + 1) : 0, socket, [guard, body = r.body, piece, k, last = k == r.pieces - 1] {
                if (!guard) return;
                guard->write(body.mid(k * piece, piece));
                if (last) guard->disconnectFromHost();
            });
        }
    }

    void sendHeaderLines(QTcpSocket* socket, int gapMs) {
        auto* timer = new QTimer(socket);
        timer->setInterval(std::max(gapMs, 1));
        connect(timer, &QTimer::timeout, socket, [socket, gapMs] {
            // Flooding, the socket's buffer is kept short rather than grown without end.
            if (gapMs == 0 && socket->bytesToWrite() > 64 * 1024) return;
            const QByteArray line = "X-Filler: " + QByteArray(gapMs == 0 ? 16 * 1024 : 100, 'f') + "\r\n";
            socket->write(line);
        });
        timer->start();
    }

    QTcpServer* m_server;
    QByteArray m_heldRest;
};
