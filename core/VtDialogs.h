// Every message box of the program goes through here: questions, warnings,
// errors and plain notices, with Chinese titles and captions. The dialog is
// shown by the registered message service, so tests (and the crash path) can
// put their own in its place.
#pragma once

#include <QFlags>
#include <QString>

enum TMsgDlgType : int { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

enum TMsgDlgBtn : int {
    mbYes = 0x1,
    mbNo = 0x2,
    mbOK = 0x4,
    mbCancel = 0x8,
    mbAbort = 0x10,
    mbRetry = 0x20,
    mbIgnore = 0x40,
    mbAll = 0x80,
    mbNoToAll = 0x100,
    mbYesToAll = 0x200,
    mbHelp = 0x400,
    mbClose = 0x800
};
Q_DECLARE_FLAGS(TMsgDlgButtons, TMsgDlgBtn)
Q_DECLARE_OPERATORS_FOR_FLAGS(TMsgDlgButtons)

// Modal results.
enum : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrClose = 8,
    mrAll = 12,
    mrNoToAll = 13,
    mrYesToAll = 14
};

class TVtMessageService
{
public:
    virtual ~TVtMessageService();
    // Shows the message modally and returns the modal result. X or Y below 0
    // leave that coordinate as laid out; both below 0 centre on the screen.
    virtual int ShowMessageDlgPosHelp(const QString &message, TMsgDlgType type, TMsgDlgButtons buttons,
                                      int helpCtx, int x, int y, const QString &helpFileName) = 0;
};

// The service in use; null until one is registered.
TVtMessageService *VtMessageService();
// Installs a service (not owned); returns the previous one.
TVtMessageService *SetVtMessageService(TVtMessageService *service);

int ShowMessageDlgPosHelp(const QString &message, TMsgDlgType type, TMsgDlgButtons buttons, int helpCtx,
                          int x, int y, const QString &helpFileName);
int ShowMessageDlgPos(const QString &message, TMsgDlgType type, TMsgDlgButtons buttons, int helpCtx, int x, int y);
int ShowMessageDlg(const QString &message, TMsgDlgType type, TMsgDlgButtons buttons, int helpCtx = 0);
void ShowPlainMessagePos(const QString &message, int x, int y);
void ShowPlainMessage(const QString &message);
