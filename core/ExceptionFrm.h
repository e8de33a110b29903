// The error report: shown after an unhandled failure, just before the program
// ends. The user may add a contact and a description and post the report to
// the maker's report endpoint.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QUrl>
#include <functional>

class QLabel;
class QLineEdit;
class QNetworkAccessManager;
class QNetworkReply;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTimer;
class QWidget;

class TExceptionForm : public QDialog
{
    Q_OBJECT
public:
    explicit TExceptionForm(QWidget *parent = nullptr);
    ~TExceptionForm() override;

    // The message shown on the first page (and reported when there is no
    // error log).
    void SetMessageText(const QString &message);
    QString UserName() const { return FUserName; }
    void SetUserName(const QString &value) { FUserName = value; }
    int Progressi() const { return FProgressi; }

    // Where the report goes: the "ErrorReport/Server" setting (scheme, host
    // and port; an HTTPS address of the maker by default) followed by
    // "/bugreport/".
    QUrl ReportUrl() const { return FReportUrl; }
    void SetReportUrl(const QUrl &url) { FReportUrl = url; }
    static QUrl DefaultReportUrl();
    // The maker's web address shown when a post fails.
    static QString MakerWebAddress();

    // Starts posting the report with the contact and description the user
    // typed; the window stays responsive meanwhile. The outcome arrives
    // through SendErrorFinished: true when the reply contains "SUCCESS".
    // A second call while a post runs is ignored.
    void SendError(const QString &contact, const QString &description);
    bool Sending() const { return !FReply.isNull(); }

signals:
    void SendErrorFinished(bool success);

private:
    void ReplyFinished();
    void ProgressTick();
    void ShowOutcome(bool success);

    QString FUserName;
    int FProgressi = 0;
    QUrl FReportUrl;
    bool FCloseOnSuccess = false;

    QLabel *FHeader = nullptr;
    QStackedWidget *FPages = nullptr;
    QPlainTextEdit *FMessageMemo = nullptr;
    QLabel *FHintLabel = nullptr;
    QPushButton *FDetailButton = nullptr;
    QPushButton *FDirectSendButton = nullptr;
    QPushButton *FQuitButton = nullptr;
    QPushButton *FQuitAfterFailButton = nullptr;
    QLineEdit *FContactEdit = nullptr;
    QPlainTextEdit *FDetailMemo = nullptr;
    QPushButton *FSendButton = nullptr;
    QPushButton *FDetailQuitButton = nullptr;
    QWidget *FProgressPanel = nullptr;
    QLabel *FProgressLabel = nullptr;
    QProgressBar *FProgressBar = nullptr;
    QTimer *FProgressTimer = nullptr;
    QNetworkAccessManager *FNetwork = nullptr;
    QPointer<QNetworkReply> FReply;
};

// Shows the error report for a message, modally; returns the modal result.
int ShowExceptionForm(const QString &message, const QString &userName = QString());

// Registers the error report as the program's crash reporter (see
// SetVtCrashReporter). The program calls it once at start-up.
void VtInstallErrorReport();

// Whether the online client last reached the network; the shell registers
// its answer. With nothing registered the network counts as reachable, so
// the direct post is offered.
void SetVtNetConnectedProbe(std::function<bool()> probe);

// The computer's name, at most 15 characters.
QString GetComputerNameText();
// The operating system's name as it presents itself ("Debian GNU/Linux 12
// (bookworm)"), "Unknown" when it cannot be told.
QString GetWindowsVersionName();
