// The cloud-disk half shared by the backup and the restore dialogs: the
// user's name and password, the progress line with its bar and "中断", the
// backup password, and the run of the client's steps with their texts.
//
// A run shows each step in the progress line before and after it; a failed
// step leaves the client's message there and ends the run. While a run goes
// on only "中断" acts; the dialog's other buttons wait (RunningChanged).
// Downloads and archives go into the panel's private temporary folder
// (readable by the user alone), which goes when the panel goes.
#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTemporaryDir;
class QVBoxLayout;
class TALProgressBar;
class TModalForm;
class TQuaiPan;
class TVtHttpClient;

// One step of a run: the text before it, the step (a client operation that
// ends with its StepDone, or work done at once that says whether it went
// well and leaves its own message) and the text after it.
struct TCloudStep
{
    QString Before;
    std::function<void()> Async;
    std::function<bool()> Sync;
    std::function<QString()> After;
};

class TCloudDiskPanel : public QWidget
{
    Q_OBJECT
public:
    // Form shows the balloons of the field checks. OptionNote is the note
    // under the backup password; SignUp adds the registration link.
    TCloudDiskPanel(TModalForm *form, const QString &firstHint, const QString &optionNote, bool signUp,
                    QWidget *parent = nullptr);
    ~TCloudDiskPanel() override;

    // Whether the service is configured: unconfigured, the dialogs show no
    // cloud tab and nothing is sent.
    static bool Configured();
    // A panel on the tab Index of Tabs when the service is configured;
    // otherwise the tab and the tab bar are hidden and the answer is none.
    // While a run goes on, the form's button bar and the tabs wait.
    static TCloudDiskPanel *AddToTab(TModalForm *form, QTabWidget *tabs, int index, const QString &firstHint,
                                     const QString &optionNote, bool signUp);
    // The tab came on show: the stored user name (the password is typed on
    // every run) and the focus in the first field to fill.
    void Shown();

    // The balloons "请输入快盘用户名" / "请输入快盘密码"; true when both are typed.
    bool CheckUser();
    // The connection: keys, sign-in, account and backup list.
    QList<TCloudStep> ConnectSteps();
    void Run(const QList<TCloudStep> &steps, std::function<void(bool ok)> done);
    bool Busy() const { return FBusy; }
    // "中断": the step under way fails at once.
    void Stop();

    void SetHint(const QString &text);
    QString Hint() const;
    // A new file name in the private temporary folder ('' when there is
    // none); the name is the panel's own, never one the service gave.
    QString TempFile(const QString &prefix, const QString &suffix);
    QString TempFolder() const;
    // The user name stored after a successful cloud backup.
    static QString StoredUserName();
    static void StoreUserName(const QString &name);

    // The client and its HTTP client (their waits may be shortened).
    TVtHttpClient *Http = nullptr;
    TQuaiPan *QuaiPan = nullptr;
    // Milliseconds of the pauses between the connection's steps.
    int StepDelayMs = 1000;

    // --- components
    QGroupBox *grpUser = nullptr;
    QLineEdit *edtusername = nullptr;
    QLineEdit *edtpassword = nullptr;
    QLabel *lblsignup = nullptr;
    // Room for the dialog's own controls between the user and the progress.
    QVBoxLayout *MiddleLayout = nullptr;
    QLabel *lblprogresshint = nullptr;
    TALProgressBar *pgbupload = nullptr;
    QPushButton *btnstop = nullptr;
    QGroupBox *grpOption = nullptr;
    QLineEdit *edtbackpassword = nullptr;

signals:
    void HintChanged(const QString &text);
    void RunningChanged(bool running);

private:
    void Next();
    void StepDone(bool ok);
    void End(bool ok);

    TModalForm *FForm;
    std::unique_ptr<QTemporaryDir> FTempDir;
    QList<TCloudStep> FSteps;
    std::function<void(bool)> FDone;
    TCloudStep FCurrent;
    bool FBusy = false;
    int FTempCount = 0;
};
