// Every message box of the program goes through here: questions, warnings,
// errors and plain notices, with Chinese titles and captions. The dialog is
// shown by the registered message service, so tests (and the crash path) can
// put their own in its place.
#pragma once

#include <QDialog>
#include <QFlags>
#include <QString>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;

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

// ---------------------------------------------------------------------------
// The program's message dialog

// The message dialog: laid out like the platform's standard message box, with
// Chinese titles and captions. Its children carry their design names: the
// text label "Message", the icon "Image" (only for kinds with an icon) and
// one button per requested button, named "Yes", "No", "OK", "Cancel",
// "Abort", "Retry", "Ignore", "All", "NoToAll", "YesToAll", "Help", "Close"
// and created in that order. A button ends the dialog with its modal result;
// "Help" shows the help topic instead. Escape answers with the cancel button
// (Cancel, else No, else OK) and does nothing when that button is absent.
// Ctrl+C beeps and copies the dialog's text as plain text.
class TMessageForm : public QDialog
{
    Q_OBJECT
public:
    TMessageForm();

    int HelpContext() const { return FHelpContext; }
    void SetHelpContext(int value) { FHelpContext = value; }
    QString HelpFile() const { return FHelpFile; }
    void SetHelpFile(const QString &value) { FHelpFile = value; }

    // The button that answers Escape; null when the dialog has none.
    QPushButton *CancelButton() const { return FCancelButton; }
    // The text that Ctrl+C puts on the clipboard.
    QString GetFormText() const;

    // Closing through the window frame answers cancel (2).
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    friend std::unique_ptr<TMessageForm> CreateMessageDlgForm(const QString &, TMsgDlgType, TMsgDlgButtons);
    void HelpButtonClick();

    QLabel *FMessage = nullptr;
    QPushButton *FCancelButton = nullptr;
    int FHelpContext = 0;
    QString FHelpFile;
};

// A new message dialog, laid out and placed in the middle of the screen but
// not shown; the caller owns it.
std::unique_ptr<TMessageForm> CreateMessageDlgForm(const QString &message, TMsgDlgType type, TMsgDlgButtons buttons);

// Shows help for the dialog's help context (the shell registers its help
// viewer here); with nothing registered the help button only logs.
using TVtHelpHandler = std::function<void(int helpContext, const QString &helpFileName)>;
void SetVtHelpHandler(TVtHelpHandler handler);

// The caption of a message without a kind of its own (mtCustom): the
// program's name, set once at start-up. Empty gives the application name.
void SetVtProgramCaption(const QString &caption);
QString VtProgramCaption();

// Qt's own texts (calendars, numbers, context menus) follow Chinese (China).
// The theme calls it at start-up, and the test main, so both share it.
void VtApplyLocale();

// Makes the message dialog the message service when no service is set.
// The program calls it once at start-up, after creating the application.
void VtInstallDefaultMessageService();
