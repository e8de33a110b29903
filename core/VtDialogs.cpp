#include "VtDialogs.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcDialogs, "vantrel.dialogs")

namespace {
TVtMessageService *g_service = nullptr;
}

TVtMessageService::~TVtMessageService() = default;

TVtMessageService *VtMessageService()
{
    return g_service;
}

TVtMessageService *SetVtMessageService(TVtMessageService *service)
{
    TVtMessageService *previous = g_service;
    g_service = service;
    return previous;
}

int ShowMessageDlgPosHelp(const QString &message, TMsgDlgType type, TMsgDlgButtons buttons, int helpCtx,
                          int x, int y, const QString &helpFileName)
{
    if (!g_service) {
        qCWarning(lcDialogs).noquote() << "no message service; message not shown:" << message;
        return mrNone;
    }
    return g_service->ShowMessageDlgPosHelp(message, type, buttons, helpCtx, x, y, helpFileName);
}

int ShowMessageDlgPos(const QString &message, TMsgDlgType type, TMsgDlgButtons buttons, int helpCtx, int x, int y)
{
    return ShowMessageDlgPosHelp(message, type, buttons, helpCtx, x, y, QString());
}

int ShowMessageDlg(const QString &message, TMsgDlgType type, TMsgDlgButtons buttons, int helpCtx)
{
    return ShowMessageDlgPos(message, type, buttons, helpCtx, -1, -1);
}

void ShowPlainMessagePos(const QString &message, int x, int y)
{
    ShowMessageDlgPos(message, mtCustom, mbOK, 0, x, y);
}

void ShowPlainMessage(const QString &message)
{
    ShowPlainMessagePos(message, -1, -1);
}
