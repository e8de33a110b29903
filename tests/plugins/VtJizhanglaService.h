// A stand-in 记账啦 on the loopback fake server: a login page that posts to
// itself and, for the right user and password, sets the login cookie and
// sends the browser on to "/welcome.aspx"; the two download pages answer
// only with the cookie, each visit as the service expects it (the year's
// page visited before its download). The pages served are settable, and
// the years asked for are recorded.
#pragma once

#include "VtFakeHttpServer.h"
#include "VtServiceGate.h"
#include "VtPlugInData.h"

#include <QUrlQuery>

namespace plugintest {

struct TJizhanglaService
{
    using Reply = VtFakeHttpServer::Reply;

    VtFakeHttpServer Server;
    QString User = QStringLiteral("wang");
    QString Password = QStringLiteral("记账&pw1");
    TSessionGate Gate{"JZLSESSION=j1zh4ngl4"};
    const QByteArray &Cookie = Gate.Cookie;
    QByteArray InExPage = vtplugin::ReadData(QStringLiteral("jizhanglaInex.html"));
    QByteArray DebtRightPage = vtplugin::ReadData(QStringLiteral("jizhanglaDebtRight.html"));
    // How long the first visit of the income and expense page takes to answer.
    int VisitDelayMs = 0;
    // The "year1" of each download of the income and expense table.
    QStringList YearsAsked;

    static QByteArray Html(const QString &body)
    {
        return (QStringLiteral("<html><head><meta charset=\"utf-8\"><title>记账啦</title></head><body>") + body
                + QStringLiteral("</body></html>"))
            .toUtf8();
    }

    static QByteArray LoginPage()
    {
        return Html(QStringLiteral("<h3>登录记账啦</h3><form id=\"loginform\" method=\"post\" action=\"/login.aspx\">"
                                   "<p>用户名 <input id=\"user\" name=\"user\"></p>"
                                   "<p>密码 <input id=\"pwd\" name=\"pwd\" type=\"password\"></p>"
                                   "<p><input type=\"submit\" value=\"登录\"></p></form>"));
    }

    TJizhanglaService()
    {
        Server.SetHandler(QStringLiteral("/login.aspx"), [this](const VtFakeHttpServer::Request &r) {
            Reply reply;
            reply.Headers.append({QByteArray("Content-Type"), QByteArray("text/html; charset=utf-8")});
            if (r.Method == "POST") {
                const QUrlQuery form(QString::fromUtf8(r.Body).replace(QLatin1Char('+'), QLatin1Char(' ')));
                if (form.queryItemValue(QStringLiteral("user"), QUrl::FullyDecoded) == User
                    && form.queryItemValue(QStringLiteral("pwd"), QUrl::FullyDecoded) == Password) {
                    reply = VtFakeHttpServer::Redirect("/welcome.aspx");
                    reply.Headers.append({"Set-Cookie", Cookie + "; Path=/; HttpOnly"});
                    return reply;
                }
            }
            reply.Body = LoginPage();
            return reply;
        });
        Server.SetHandler(QStringLiteral("/welcome.aspx"), [](const VtFakeHttpServer::Request &) {
            Reply reply;
            reply.Headers.append({QByteArray("Content-Type"), QByteArray("text/html; charset=utf-8")});
            reply.Body = Html(QStringLiteral("<p>欢迎回来！</p>"));
            return reply;
        });
        Server.SetHandler(QStringLiteral("/excel/zhangzhi.aspx"), [this](const VtFakeHttpServer::Request &r) {
            Reply reply;
            if (!Gate.Allowed(r, reply))
                return reply;
            const QUrlQuery query(r.Query());
            if (query.queryItemValue(QStringLiteral("action")) == QLatin1String("Down")) {
                YearsAsked << query.queryItemValue(QStringLiteral("year1"));
                reply.Body = InExPage;
            } else {
                reply.Body = Html(QStringLiteral("<p>收支明细</p>"));
                if (r.Query().isEmpty())
                    reply.DelayMs = VisitDelayMs;
            }
            return reply;
        });
        Server.SetHandler(QStringLiteral("/excel/jiedai.aspx"), [this](const VtFakeHttpServer::Request &r) {
            Reply reply;
            if (!Gate.Allowed(r, reply))
                return reply;
            reply.Body = QUrlQuery(r.Query()).queryItemValue(QStringLiteral("action")) == QLatin1String("Down")
                ? DebtRightPage
                : Html(QStringLiteral("<p>借贷</p>"));
            return reply;
        });
    }

    // The requests of the downloads, in order (the browser's own left out).
    QStringList DownloadTargets() const
    {
        QStringList targets;
        for (const QString &t : Server.Targets())
            if (t.startsWith(QLatin1String("/excel/")))
                targets << t;
        return targets;
    }
};

} // namespace plugintest
