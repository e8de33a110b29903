// "理财资料更新": downloads the maker's reference-data archives (security
// closing prices, fund values, exchange rates, rates, fees and the other
// reference tables) and installs them into the book.
//
// The file list comes from the information feed ("Online/FeedServer", path
// "/infodown/"), the archives from "Online/InfoFileServer" followed by each
// file's path; both settings are empty by default and then nothing is sent.
// The book remembers per kind the date of the data it last installed
// (InfoDate); kinds with newer data are recommended.
//
// Downloads go into the dialog's private temporary folder (removed when the
// dialog goes), under names of the dialog's own. Each archive entry is read
// by the exchange library's reference-data reader (VtNetUpdateReader.h).
// While the update runs, only "停止更新" acts: the dialog cannot be closed
// in the middle of an entry.
#pragma once

#include "ModalFrm.h"
#include "VtNet.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>
#include <memory>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTimer;
class TProgressWheel;
class TVtHttpClient;
class TVtNetUpdateReader;
class VtGrid;
struct TVtHttpResult;

// The reader class that installs a kind of the file list ("股票收盘价" →
// "TSecurityXML"); '' for a kind without a reader.
QString InfoKindReaderClass(const QString &infoName);

// The offered date of a kind of the file list (the loose date reader; an
// unreadable one is the empty date) and the date of the data the open book
// has installed (the empty date without a row or a book).
struct TInfoKindDates
{
    TDateTime Latest;
    TDateTime Local;
    // Recommended: the offered data is of a later day.
    bool Newer() const { return Local.DayNumber() < Latest.DayNumber(); }
};
TInfoKindDates InfoKindDates(const TVtFeedFile &file);

class TInfoUpdateForm : public TModalForm
{
    Q_OBJECT
public:
    explicit TInfoUpdateForm(QWidget *parent = nullptr);
    ~TInfoUpdateForm() override;

    // The list is fetched this long after the first showing (so the dialog
    // paints first).
    void SetListDelayMs(int value) { FListDelayMs = value; }
    // Whether the download and install run is under way.
    bool Running() const { return FRunning; }
    // The local folder of the downloads (private to the user).
    QString TempFolder() const { return FTempDir.path(); }

    // Fetches and reads the file list.
    void DownFileList();
    // "下一步": the progress tab, the downloads, then the install.
    void atnextExecute();
    // "停止更新".
    void btnstopupdateClick();

    // --- controls (design names as object names)
    QStackedWidget *pgcmain = nullptr;
    QLabel *lblstatus = nullptr;
    TProgressWheel *pbwheel = nullptr;
    QPushButton *btncancel = nullptr;
    QLabel *lblselect = nullptr;
    QTabWidget *pgcselect = nullptr;
    VtGrid *GridNew = nullptr;
    VtGrid *GridOld = nullptr;
    QCheckBox *chkonlyholdsecu = nullptr;
    QCheckBox *chkonlyholdfund = nullptr;
    QPushButton *btnnext = nullptr;
    QPushButton *btncancelselect = nullptr;
    QProgressBar *pbupdate = nullptr;
    VtGrid *GridUpdate = nullptr;
    QPlainTextEdit *memnews = nullptr;
    QLabel *lblupdatestatus = nullptr;
    QPushButton *btnstopupdate = nullptr;
    QPushButton *btnfinish = nullptr;
    QTimer *pbTimer = nullptr;

signals:
    // The list was read (or could not be): the status label tells.
    void FileListDone();
    // The run ended; the status text tells.
    void UpdateFinished();

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void BuildControls();
    void ListFinished(const TVtHttpResult &result);
    void ListFailed(const QString &reason);
    void LoadFileList(const TVtFeed &feed);
    void FillListGrid(VtGrid *grid);
    void DownNext();
    void DownFinished(const TVtHttpResult &result);
    void InstallNext();
    void InstallRow(int row);
    void FinishUpdate();
    void SetRunning(bool value);
    void pbTimerTimer();

    bool HasDown = false;
    bool FStopUpdate = false;
    bool FRunning = false;
    bool FInstalling = false;
    int FListDelayMs = 1000;
    int FRow = 0;
    // Rows of this update the readers did not take (each noted with why).
    int FNotTaken = 0;
    // Notes of this run that take a row but say something of it (two rates
    // of one day), and the rows the readers took.
    int FContradictions = 0;
    int FTaken = 0;
    // The kinds whose archives gave no row the readers took: not dated.
    QStringList FNothingTaken;
    // Why the install stopped ('' while it did not).
    QString FInstallError;
    std::unique_ptr<TVtNetUpdateReader> ObjectXML;
    TVtHttpClient *FHttp = nullptr;
    QTemporaryDir FTempDir;
};

// Shows the dialog modally; the modal result.
int ExecuteInfoUpdateForm();
// The dialog on show, none while there is none.
TInfoUpdateForm *InfoUpdateForm();
// Registers the dialog as the command "actupdateinfo" and behind the
// reference pages' "联网更新" when the feed address is set.
void RegisterInfoUpdateDialog();
