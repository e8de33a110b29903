// A small HTTP server on 127.0.0.1 for the tests of online features: canned
// replies per request target, replies computed from the request (a signature
// checked, a redirect, a form read), replies that come late or never, and a
// record of every request received. It runs on the test's own event loop, so a test
// waits for a client the way the program does (or with QTRY_*).
//
// Replies are HTTP/1.1 with "Connection: close"; the server closes each
// connection once its reply is written.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QtTest>
#include <functional>
#include <memory>

class VtFakeHttpServer
{
public:
    struct Reply
    {
        int Status = 200;
        QByteArray Body;
        // Extra header lines, such as {"Content-Type", "text/xml"}.
        QList<QPair<QByteArray, QByteArray>> Headers;
        // Milliseconds before the reply is written.
        int DelayMs = 0;
        // Accept the request and never answer it.
        bool Never = false;
        // A length above the body's declares more than is sent: the
        // connection closes half-way through the reply (-1: the body's).
        qint64 DeclaredLength = -1;
    };

    struct Request
    {
        QByteArray Method;
        // The request target as sent: path and query, percent-encoded.
        QByteArray Target;
        // Header names in lower case.
        QMap<QByteArray, QByteArray> Headers;
        QByteArray Body;

        QString Path() const { return QUrl::fromPercentEncoding(Target.left(PathLength())); }
        QString Query() const
        {
            const int q = int(Target.indexOf('?'));
            return q < 0 ? QString() : QUrl::fromPercentEncoding(Target.mid(q + 1));
        }
        QByteArray Header(const QByteArray &name) const { return Headers.value(name.toLower()); }

    private:
        int PathLength() const
        {
            const int q = int(Target.indexOf('?'));
            return q < 0 ? int(Target.size()) : q;
        }
    };

    VtFakeHttpServer() : m_server(std::make_unique<QTcpServer>())
    {
        m_default.Status = 404;
        m_default.Body = "not found";
        if (!m_server->listen(QHostAddress::LocalHost, 0))
            qFatal("the fake HTTP server cannot listen on 127.0.0.1: %s", qPrintable(m_server->errorString()));
        QObject::connect(m_server.get(), &QTcpServer::newConnection, m_server.get(), [this] { Accept(); });
    }
    ~VtFakeHttpServer()
    {
        m_server->close();
        m_server.reset(); // its sockets go with it
    }
    VtFakeHttpServer(const VtFakeHttpServer &) = delete;
    VtFakeHttpServer &operator=(const VtFakeHttpServer &) = delete;

    quint16 Port() const { return m_server->serverPort(); }
    // "http://127.0.0.1:<port>", the base address to put into a setting.
    QString BaseAddress() const { return QStringLiteral("http://127.0.0.1:%1").arg(Port()); }
    QUrl Url(const QString &target) const { return QUrl(BaseAddress() + target); }

    // The reply to a target: the exact target ("/a?b=1") first, then its
    // path alone ("/a"); anything else gets the default reply (404).
    void SetReply(const QString &target, const Reply &reply) { m_replies.insert(Key(target), reply); }
    void SetReply(const QString &target, const QByteArray &body, int status = 200)
    {
        Reply reply;
        reply.Status = status;
        reply.Body = body;
        SetReply(target, reply);
    }
    void SetNeverReply(const QString &target)
    {
        Reply reply;
        reply.Never = true;
        SetReply(target, reply);
    }
    void SetDefaultReply(const Reply &reply) { m_default = reply; }
    // The reply to every request on a path (without query) is computed from
    // the request; a computed reply wins over a canned one.
    using Handler = std::function<Reply(const Request &)>;
    void SetHandler(const QString &path, Handler handler) { m_handlers.insert(Key(path), std::move(handler)); }
    // A reply that sends the client on to Location (status 302 unless given).
    static Reply Redirect(const QByteArray &location, int status = 302)
    {
        Reply reply;
        reply.Status = status;
        reply.Headers.append({"Location", location});
        return reply;
    }
    // A reply whose body goes gzip-encoded ("Content-Encoding: gzip"), as a
    // server that compresses sends it; the client must inflate it.
    static Reply Gzipped(const QByteArray &body, int status = 200)
    {
        Reply reply;
        reply.Status = status;
        reply.Body = Gzip(body);
        reply.Headers.append({QByteArray("Content-Encoding"), QByteArray("gzip")});
        return reply;
    }
    // A gzip member of the bytes in stored (uncompressed) deflate blocks:
    // valid for every inflater, with no compression library needed here.
    static QByteArray Gzip(const QByteArray &data)
    {
        QByteArray out("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff", 10);
        qsizetype at = 0;
        do {
            const quint16 n = quint16(qMin<qsizetype>(data.size() - at, 65535));
            const bool last = at + n >= data.size();
            out += char(last ? 1 : 0);
            out += char(n & 0xff);
            out += char(n >> 8);
            out += char(~n & 0xff);
            out += char((~n >> 8) & 0xff);
            out += data.mid(at, n);
            at += n;
        } while (at < data.size());
        const auto le32 = [&out](quint32 v) {
            for (int i = 0; i < 4; ++i)
                out += char((v >> (8 * i)) & 0xff);
        };
        le32(Crc32(data));
        le32(quint32(data.size()));
        return out;
    }
    static quint32 Crc32(const QByteArray &data)
    {
        quint32 crc = 0xffffffffu;
        for (const char c : data) {
            crc ^= quint8(c);
            for (int k = 0; k < 8; ++k)
                crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
        return ~crc;
    }
    // The named parts of a "multipart/form-data" request, in the order sent.
    static QList<QPair<QByteArray, QByteArray>> FormVariables(const Request &request)
    {
        QList<QPair<QByteArray, QByteArray>> variables;
        const QByteArray type = request.Header("content-type");
        const int b = int(type.indexOf("boundary="));
        if (!type.startsWith("multipart/form-data") || b < 0)
            return variables;
        const QByteArray boundary = "--" + type.mid(b + 9);
        const QByteArray &all = request.Body;
        qsizetype at = all.indexOf(boundary);
        while (at >= 0) {
            const qsizetype next = all.indexOf(boundary, at + boundary.size());
            if (next < 0)
                break;
            const QByteArray part = all.mid(at + boundary.size() + 2, next - at - boundary.size() - 4);
            const qsizetype head = part.indexOf("\r\n\r\n");
            const qsizetype n = part.indexOf("name=\"");
            if (head >= 0 && n >= 0 && n < head) {
                const qsizetype end = part.indexOf('"', n + 6);
                variables.append({part.mid(n + 6, end - n - 6), part.mid(head + 4)});
            }
            at = next;
        }
        return variables;
    }
    void ClearReplies()
    {
        m_replies.clear();
        m_handlers.clear();
    }

    // Called for every request once it is read, before it is answered.
    void SetOnRequest(std::function<void(const Request &)> handler) { m_onRequest = std::move(handler); }

    const QList<Request> &Requests() const { return m_requests; }
    int RequestCount() const { return int(m_requests.size()); }
    // The decoded paths (with query) of the requests, in order.
    QStringList Targets() const
    {
        QStringList targets;
        for (const Request &request : m_requests)
            targets << QUrl::fromPercentEncoding(request.Target);
        return targets;
    }
    void ClearRequests() { m_requests.clear(); }

private:
    // Targets are compared as sent on the wire.
    static QByteArray Key(const QString &target) { return QUrl(target).toEncoded(); }

    void Accept()
    {
        while (QTcpSocket *socket = m_server->nextPendingConnection()) {
            auto buffer = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                *buffer += socket->readAll();
                Request request;
                if (!Parse(*buffer, request))
                    return;
                buffer->clear();
                QObject::disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
                Answer(socket, request);
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    // True once the whole request (header and body) is in the buffer.
    static bool Parse(const QByteArray &buffer, Request &request)
    {
        const int end = int(buffer.indexOf("\r\n\r\n"));
        if (end < 0)
            return false;
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.Method = first.value(0);
        request.Target = first.value(1);
        for (int i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const int colon = int(line.indexOf(':'));
            if (colon > 0)
                request.Headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
        }
        const int length = request.Headers.value("content-length").toInt();
        if (buffer.size() < end + 4 + length)
            return false;
        request.Body = buffer.mid(end + 4, length);
        return true;
    }

    Reply Find(const Request &request) const
    {
        const QByteArray &target = request.Target;
        const int query = int(target.indexOf('?'));
        const QByteArray path = query < 0 ? target : target.left(query);
        if (m_handlers.contains(path))
            return m_handlers.value(path)(request);
        if (m_replies.contains(target))
            return m_replies.value(target);
        const int q = int(target.indexOf('?'));
        if (q >= 0 && m_replies.contains(target.left(q)))
            return m_replies.value(target.left(q));
        return m_default;
    }

    void Answer(QTcpSocket *socket, const Request &request)
    {
        m_requests.append(request);
        const Reply reply = Find(request);
        QPointer<QTcpSocket> guard(socket);
        if (m_onRequest)
            m_onRequest(request);
        if (!guard || reply.Never)
            return;
        auto write = [guard, reply] {
            if (!guard || guard->state() != QAbstractSocket::ConnectedState)
                return;
            QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.Status) + " " + Reason(reply.Status) + "\r\n";
            head += "Content-Length: "
                    + QByteArray::number(reply.DeclaredLength >= 0 ? reply.DeclaredLength : reply.Body.size()) + "\r\n";
            head += "Connection: close\r\n";
            for (const auto &header : reply.Headers)
                head += header.first + ": " + header.second + "\r\n";
            head += "\r\n";
            guard->write(head + reply.Body);
            guard->disconnectFromHost();
        };
        if (reply.DelayMs > 0)
            QTimer::singleShot(reply.DelayMs, socket, write);
        else
            write();
    }

    static QByteArray Reason(int status)
    {
        switch (status) {
        case 200: return "OK";
        case 302: return "Found";
        case 303: return "See Other";
        case 401: return "Unauthorized";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default: return "Status";
        }
    }

    std::unique_ptr<QTcpServer> m_server;
    QHash<QByteArray, Reply> m_replies;
    QHash<QByteArray, Handler> m_handlers;
    Reply m_default;
    std::function<void(const Request &)> m_onRequest;
    QList<Request> m_requests;
};
