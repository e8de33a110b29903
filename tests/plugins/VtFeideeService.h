// A stand-in 随手记 service on the loopback fake server: the login checks the
// four form variables in their order and sets a session cookie; every later
// request without the cookie is refused; the data page carries the export
// token; the export answers with the workbook, gzip-encoded.
#pragma once

#include "VtFakeHttpServer.h"

#include <QFile>

namespace plugintest {

inline QString PlugInTestData(const QString &name)
{
    return QStringLiteral(VT_PLUGIN_TEST_DATA "/") + name;
}

struct TFeideeService
{
    VtFakeHttpServer Server;
    QString User = QStringLiteral("zhang@example.com");
    QString Password = QStringLiteral("S3cret!密码");
    QByteArray Cookie = "FSID=c00k1e5e55";
    QByteArray Token = "T0K3Nf00d";
    // The data page's text; without "&token=" the export has no token.
    QByteArray DataPage;
    QByteArray Workbook;
    // What the export sends back: the workbook, gzip-encoded, unless set.
    std::optional<VtFakeHttpServer::Reply> ExportReply;
    // The variables the login request carried, in order.
    QList<QPair<QByteArray, QByteArray>> LoginVariables;
    int Refused = 0;

    TFeideeService()
    {
        DataPage = "<html><body><a href=\"/money/data/standard.do?m=exportAll&token=" + Token
                   + "\">导出</a></body></html>";
        QFile file(PlugInTestData(QStringLiteral("feidee.xls")));
        if (file.open(QIODevice::ReadOnly))
            Workbook = file.readAll();
        using Reply = VtFakeHttpServer::Reply;
        Server.SetHandler(QStringLiteral("/money/user/aj.rmi"), [this](const VtFakeHttpServer::Request &r) {
            LoginVariables = VtFakeHttpServer::FormVariables(r);
            const QList<QPair<QByteArray, QByteArray>> wanted{
                {"m", "l"}, {"email", User.toUtf8()}, {"pwd", Password.toUtf8()}, {"status", "0"}};
            Reply reply;
            if (r.Method != "POST" || r.Query() != QLatin1String("callback=jsonp1330849597383")
                || LoginVariables != wanted) {
                reply.Body = "jsonp1330849597383({\"status\":\"fail\"})";
                return reply;
            }
            reply.Body = "jsonp1330849597383({\"status\":\"ok\"})";
            reply.Headers.append({"Set-Cookie", Cookie + "; Path=/"});
            return reply;
        });
        const auto withCookie = [this](std::function<Reply(const VtFakeHttpServer::Request &)> inner) {
            return [this, inner](const VtFakeHttpServer::Request &r) {
                if (!r.Header("cookie").contains(Cookie)) {
                    ++Refused;
                    Reply refused;
                    refused.Status = 403;
                    refused.Body = "请先登录";
                    return refused;
                }
                return inner(r);
            };
        };
        Server.SetHandler(QStringLiteral("/money/report_index.do"), withCookie([](const VtFakeHttpServer::Request &) {
                              Reply reply;
                              reply.Body = "<html>report</html>";
                              return reply;
                          }));
        Server.SetHandler(QStringLiteral("/money/data/index.jsp"), withCookie([this](const VtFakeHttpServer::Request &) {
                              Reply reply;
                              reply.Body = DataPage;
                              return reply;
                          }));
        Server.SetHandler(QStringLiteral("/money/data/standard.do"),
                          withCookie([this](const VtFakeHttpServer::Request &r) {
                              if (ExportReply)
                                  return *ExportReply;
                              const bool asked = r.Method == "POST" && r.Body.isEmpty()
                                                 && r.Query() == QLatin1String("m=exportAll&bids=0&sids=0&pids=0&token=")
                                                                     + QString::fromLatin1(Token);
                              if (!asked) {
                                  Reply page;
                                  page.Body = "<html>导出失败</html>";
                                  return page;
                              }
                              return VtFakeHttpServer::Gzipped(Workbook);
                          }));
    }
};

} // namespace plugintest
