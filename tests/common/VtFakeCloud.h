// The cloud-disk service on the fake HTTP server, for the tests and the
// gallery: every signed request is checked as the service would (401
// otherwise), the sign-in goes through a form page and a check page, uploads
// are kept and a download serves the archive it is given. Constructing it
// points the program's "Cloud/..." settings at the server.
#pragma once

#include "VtFakeHttpServer.h"
#include "VtOAuth.h"
#include "VtSettings.h"

#include <QCryptographicHash>
#include <QHash>
#include <QMessageAuthenticationCode>
#include <algorithm>

// The service keeps no session: the fixed tokens alone tell how far a client has come, first none,
// then rt1, then at1. The handlers hold a pointer to this object, so it must stay alive and in
// place for as long as the server can still receive requests.
class TFakeCloud
{
public:
    static constexpr const char *Key = "ck16letters0001";
    static constexpr const char *Secret = "cs16letters0001";
    static constexpr const char *Verifier = "AbC123";

    explicit TFakeCloud(VtFakeHttpServer &server) : m_server(server)
    {
        const QString base = server.BaseAddress();
        VtSetSettingValue(QStringLiteral("Cloud/OAuthServer"), base);
        VtSetSettingValue(QStringLiteral("Cloud/ContentServer"), base + QStringLiteral("/"));
        VtSetSettingValue(QStringLiteral("Cloud/WebServer"), base);
        VtSetSettingValue(QStringLiteral("Cloud/SignUpPage"), base + QStringLiteral("/signup"));
        VtSetSettingValue(QStringLiteral("Cloud/ConsumerKey"), QString::fromLatin1(Key));
        VtSetSettingValue(QStringLiteral("Cloud/ConsumerSecret"), QString::fromLatin1(Secret));
        // A handler wins over a canned reply, so SetReply has no effect on these paths; use
        // Overrides. ClearReplies on the server would remove the handlers as well.
        for (const char *path : {"/open/requestToken", "/open/accessToken", "/1/account_info", "/1/metadata/app_folder",
                                 "/1/fileops/upload_locate", "/up/1/fileops/upload_file", "/1/fileops/download_file",
                                 "/api.php"})
            server.SetHandler(QString::fromLatin1(path), [this](const VtFakeHttpServer::Request &request) {
                return Answer(request);
            });
        // SignIn pastes this into an HTML attribute, hence the &amp;. The client has to turn it
        // back into "ac=open&op=login" or its post matches no page.
        FormAction = QStringLiteral("/api.php?ac=open&amp;op=login");
    }

    // A reply put in the place of the service's for a path.
    QHash<QString, VtFakeHttpServer::Reply> Overrides;
    QString FormAction;
    QByteArray FilesReply = R"({"files":[]})";
    QByteArray Uploaded;       // the part "file" of the last upload
    QByteArray UploadTarget;   // the target of the last upload
    QByteArray Download;       // the archive served
    bool DownloadCut = false;  // the connection drops half-way through it
    // The target of the last download as sent, query included.
    QByteArray DownloadTarget;
    QString UserPassword = QStringLiteral("secret-pass");
    // Counts refusals by the signature check, a request without a query among them. A well-signed
    // request with the wrong token gets 401 too but is not counted.
    int BadSignatures = 0;

private:
    // Takes any body, the HTML pages too; no content type is sent.
    static VtFakeHttpServer::Reply Json(const QByteArray &body, int status = 200)
    {
        VtFakeHttpServer::Reply reply;
        reply.Status = status;
        reply.Body = body;
        return reply;
    }

    // Plus signs go first: "a%2Bb" then decodes to "a+b", where the other order would turn that
    // plus into a space.
    static QString Decode(const QByteArray &text) { return QUrl::fromPercentEncoding(QByteArray(text).replace('+', ' ')); }

    // The signature check of the service, over the query exactly as sent.
    bool SignatureOk(const VtFakeHttpServer::Request &request, QString *token, QString *verifier) const
    {
        const int q = int(request.Target.indexOf('?'));
        if (q < 0)
            return false;
        const QByteArray path = request.Target.left(q);
        QList<QPair<QString, QString>> parameters;
        QString signature;
        // Names and values stay encoded as they came, because OAuth 1.0 signs the encoded forms
        // and encodes the joined list once more.
        for (const QByteArray &item : request.Target.mid(q + 1).split('&')) {
            const int eq = int(item.indexOf('='));
            const QString name = QString::fromLatin1(item.left(eq));
            const QString value = QString::fromLatin1(item.mid(eq + 1));
            // The signature cannot sign itself, so it stays out of the list. Plain
            // percent-decoding keeps a "+" of its base64 text, which Decode would make a space.
            if (name == QLatin1String("oauth_signature"))
                signature = QUrl::fromPercentEncoding(item.mid(eq + 1));
            else
                parameters.append({name, value});
            if (name == QLatin1String("oauth_token"))
                *token = value;
            if (name == QLatin1String("oauth_verifier"))
                *verifier = value;
        }
        // Sorted by name, then by value, so the order in which the client sent them does not
        // matter.
        std::sort(parameters.begin(), parameters.end());
        QStringList pairs;
        for (const auto &[name, value] : parameters)
            pairs << name + QLatin1Char('=') + value;
        const QString base = QString::fromLatin1(request.Method) + QLatin1Char('&')
            + VtOAuthEncode(m_server.BaseAddress() + QString::fromLatin1(path)) + QLatin1Char('&')
            + VtOAuthEncode(pairs.join(QLatin1Char('&')));
        // The token picks the second half of the key. Without a token that half is empty, but the
        // "&" after the consumer secret stays.
        const QString tokenSecret = *token == QLatin1String("rt1") ? QStringLiteral("rs1")
            : *token == QLatin1String("at1")                      ? QStringLiteral("as1")
                                                                  : QString();
        const QString key = QString::fromLatin1(Secret) + QLatin1Char('&') + tokenSecret;
        const QByteArray expected =
            QMessageAuthenticationCode::hash(base.toUtf8(), key.toUtf8(), QCryptographicHash::Sha1).toBase64();
        return !signature.isEmpty() && signature.toLatin1() == expected;
    }

    VtFakeHttpServer::Reply Answer(const VtFakeHttpServer::Request &request)
    {
        const QString path = request.Path();
        const QString query = request.Query();
        // The sign-in pages share one path, so their key adds the second query item:
        // "ac=open&op=login" gives "/api.php?op=login".
        const QString key = path == QLatin1String("/api.php") ? path + QLatin1Char('?') + query.section(QLatin1Char('&'), 1, 1)
                                                               : path;
        // Looked up before the signature check, so an overridden path answers unsigned requests
        // too and leaves BadSignatures alone.
        if (Overrides.contains(key))
            return Overrides.value(key);
        // These are the pages a browser opens, which carry no signature; they must be answered
        // before the check.
        if (path == QLatin1String("/api.php"))
            return SignIn(request, query);
        QString token, verifier;
        if (!SignatureOk(request, &token, &verifier)) {
            ++BadSignatures;
            return Json("bad signature", 401);
        }
        if (path == QLatin1String("/open/requestToken"))
            return token.isEmpty() ? Json(R"({"oauth_token":"rt1","oauth_token_secret":"rs1"})") : Json("", 401);
        // The page shows the code in mixed case but the exchange wants it in lower case: a client
        // must send "abc123" for "AbC123".
        if (path == QLatin1String("/open/accessToken"))
            return token == QLatin1String("rt1") && verifier == QString::fromLatin1(Verifier).toLower()
                ? Json(R"({"oauth_token":"at1","oauth_token_secret":"as1","user_id":42})")
                : Json("", 401);
        // From here on a request needs the access token; rt1, however well signed, gets 401.
        if (token != QLatin1String("at1"))
            return Json("", 401);
        // The total is 2^31, one more than a signed 32-bit number holds, and half of it is used.
        if (path == QLatin1String("/1/account_info"))
            return Json(R"({"quota_total":2147483648,"quota_used":1073741824})");
        if (path == QLatin1String("/1/metadata/app_folder"))
            return Json(FilesReply);
        // A client that appends "1/fileops/upload_file" to this address reaches the upload path
        // handled below.
        if (path == QLatin1String("/1/fileops/upload_locate"))
            return Json("{\"url\":\"" + m_server.BaseAddress().toLatin1() + "/up/\"}");
        if (path == QLatin1String("/up/1/fileops/upload_file")) {
            if (request.Method != "POST")
                return Json("", 405);
            UploadTarget = request.Target;
            Uploaded = FilePart(request);
            return Json(R"({"file_id":"f1","size":1})");
        }
        if (path == QLatin1String("/1/fileops/download_file")) {
            DownloadTarget = request.Target;
            VtFakeHttpServer::Reply reply = Json(Download);
            // An archive of 1000 bytes is announced as 2000, and the connection closes after the
            // 1000. An empty Download doubles to 0, so nothing is cut.
            if (DownloadCut)
                reply.DeclaredLength = Download.size() * 2;
            return reply;
        }
        return Json("", 404);
    }

    VtFakeHttpServer::Reply SignIn(const VtFakeHttpServer::Request &request, const QString &query)
    {
        if (query.startsWith(QLatin1String("ac=open&op=authorise&")))
            return Json("<html><body><FORM id=\"authoriseform\" method=\"post\" action=\"" + FormAction.toUtf8()
                        + "\"><input type=hidden name=csrf value=\"c1\"><input name=username>"
                          "<input type=password name=userpwd><input type=submit value=\"go\"></FORM></body></html>");
        // The form's hidden csrf value has to come back as "c1" together with the password.
        if (query == QLatin1String("ac=open&op=login") && request.Method == "POST") {
            QString user, password, csrf;
            for (const QByteArray &item : request.Body.split('&')) {
                const int eq = int(item.indexOf('='));
                const QByteArray name = item.left(eq);
                const QString value = Decode(item.mid(eq + 1));
                if (name == "username")
                    user = value;
                else if (name == "userpwd")
                    password = value;
                else if (name == "csrf")
                    csrf = value;
            }
            // Status 303 makes the client fetch the next page with GET. The added "failed=1" keeps
            // the query from matching the check page, so a failed sign-in ends on the page without
            // a code.
            if (csrf == QLatin1String("c1") && password == UserPassword)
                return VtFakeHttpServer::Redirect("/api.php?ac=open&op=authorisecheck", 303);
            return VtFakeHttpServer::Redirect("/api.php?ac=open&op=authorisecheck&failed=1", 303);
        }
        if (query == QLatin1String("ac=open&op=authorisecheck"))
            return Json(QByteArray("<html><p>授权码：<STRONG class=x>") + Verifier + "</STRONG></p></html>");
        return Json("<html>wrong</html>");
    }

    static QByteArray FilePart(const VtFakeHttpServer::Request &request)
    {
        const QByteArray type = request.Header("content-type");
        const int b = int(type.indexOf("boundary="));
        if (b < 0)
            return QByteArray();
        // Takes the rest of the header after "boundary=" (9 characters), so the boundary must be
        // its last parameter. Qt sends it in quotes, which are not part of it.
        QByteArray boundary = type.mid(b + 9);
        if (boundary.startsWith('"'))
            boundary = boundary.mid(1, boundary.size() - 2);
        const int name = int(request.Body.indexOf("name=\"file\""));
        const int start = int(request.Body.indexOf("\r\n\r\n", name));
        // The line break before the boundary belongs to the boundary, so the part comes out byte
        // for byte, without a trailing CR LF.
        const int end = int(request.Body.indexOf("\r\n--" + boundary, start));
        if (name < 0 || start < 0 || end < 0)
            return QByteArray();
        return request.Body.mid(start + 4, end - start - 4);
    }

    VtFakeHttpServer &m_server;
};

