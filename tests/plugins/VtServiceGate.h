// The login gate of the stand-in services: a request without the session
// cookie is refused with 403 "请先登录" and counted.
#pragma once

#include "VtFakeHttpServer.h"

namespace plugintest {

struct TSessionGate
{
    QByteArray Cookie;
    int Refused = 0;

    // True when the request carries the cookie; else the reply is the refusal.
    bool Allowed(const VtFakeHttpServer::Request &request, VtFakeHttpServer::Reply &reply)
    {
        if (request.Header("cookie").contains(Cookie))
            return true;
        ++Refused;
        reply.Status = 403;
        reply.Body = "请先登录";
        return false;
    }
};

} // namespace plugintest
