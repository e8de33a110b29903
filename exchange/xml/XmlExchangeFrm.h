// The book-exchange dialogs: export a selection of the open book's data kinds
// to a file (TXmlExportForm) and import a selection from a file into it
// (TXmlImportForm). Both list the 24 kinds by their labels, each row holding
// its kind's class name, and drive one TObjectXML run with a progress bar.
// An export's bar follows the rows written (the records are most of it) and
// its 取消 stops it, leaving no file.
//
// An import is one run: the kinds, the import log's batch row and every link
// of an imported transaction are kept together or not at all. While it runs
// the dialog cannot be closed and its import button is disabled; an error
// shows its message (file and line for a malformed file), changes nothing
// and gives the button back.
#pragma once

#include "ModalFrm.h"

#include <QStringList>

class QGroupBox;
class QLabel;
class QVBoxLayout;
class QProgressBar;
class QPushButton;
class QRadioButton;
class TObjectXML;
class TVtCheckListBox;
class TVtComboEdit;
class TVtDateEdit;

// What every exchange dialog shares: the read-only file edit whose button
// opens a file dialog, 确定 and 取消 renamed for the action, and the refusal
// of a close while a run goes.
class TExchangeFileForm : public TModalForm
{
    Q_OBJECT
public:
    void reject() override;
    bool Running() const { return FRunning; }

    TVtComboEdit *vclfilename = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

protected:
    TExchangeFileForm(QWidget *parent, const QString &action);
    // Opens the file dialog (named SaveDialog or OpenDialog); a chosen name
    // replaces the edit's text.
    void ChooseFile(bool save, const QString &filter, const QString &suffix);
    // Disables both buttons while a run goes, and gives them back; a run
    // that can stop (CanCancelRun) keeps 取消, which stops it.
    void SetRunning(bool value);
    virtual bool CanCancelRun() const { return false; }
    // Asks the run under way to stop.
    virtual void CancelRun() {}
    // Shows a run's error; the dialog stays open.
    void ShowRunError(const std::exception &e);
    // Tab goes from the file edit through the fields in this order, then to
    // the action's button and 取消.
    void SetTabChain(const QList<QWidget *> &fields);
    virtual void Browse() = 0;

private:
    bool FRunning = false;
};

// What the two book-exchange dialogs share: the kind list with its two
// buttons and the progress bar.
class TXmlExchangeForm : public TExchangeFileForm
{
    Q_OBJECT
public:
    // The 24 rows: label and kind class name, in kind-list order.
    static const QList<QPair<QString, QString>> &OptionRows();
    // Selects the kind of that class name in the driver (export or import).
    static bool SelectKind(TObjectXML &driver, const QString &className, bool toXml);

    TVtCheckListBox *GridOption = nullptr;
    QPushButton *btnselectoptionall = nullptr;
    QPushButton *btnselectoptionnone = nullptr;
    QProgressBar *BarExport = nullptr;

protected:
    TXmlExchangeForm(QWidget *parent, const QString &optionTitle, const QString &action);
    // The kind group, filled and all ticked.
    QGroupBox *OptionGroup() const { return FOptionGroup; }
    QStringList CheckedClasses() const;
    // Shows the bar and ties it to the driver's progress, repainting as it goes.
    void Attach(TObjectXML &driver);

private:
    QGroupBox *FOptionGroup = nullptr;
};

class TXmlExportForm : public TXmlExchangeForm
{
    Q_OBJECT
public:
    explicit TXmlExportForm(QWidget *parent = nullptr);
    void InitForm();

    TVtCheckListBox *GridAcct = nullptr;
    QPushButton *btnselectacctall = nullptr;
    QPushButton *btnselectacctnone = nullptr;
    TVtDateEdit *vclfromdate = nullptr;
    TVtDateEdit *vclenddate = nullptr;
    // What the file will not hold: the data the format does not carry, and
    // whether the date range leaves records of the book out while every
    // account goes (the receiving balances then differ).
    QLabel *lblsummary = nullptr;

protected:
    void OkClicked() override;
    void Browse() override;
    bool CanCancelRun() const override { return true; }
    void CancelRun() override;

private:
    void ShowSummary();
    TObjectXML *FDriver = nullptr; // the export under way
    // The book's first and last record dates, when it has a record.
    bool FHasRecords = false;
    TDateTime FFirstRecord;
    TDateTime FLastRecord;
};

class TXmlImportForm : public TXmlExchangeForm
{
    Q_OBJECT
public:
    explicit TXmlImportForm(QWidget *parent = nullptr);
    void InitForm();

    // 0 不导入, 1 用导入记录覆盖, 2 作新记录导入: the driver's DuplicateWay.
    int DuplicateIndex() const;
    void SetDuplicateIndex(int index);

    QGroupBox *rgpduplicate = nullptr;
    QRadioButton *rbskip = nullptr;
    QRadioButton *rbreplace = nullptr;
    QRadioButton *rbadd = nullptr;
    // Transactions imported in the last run, and in the dialog's life.
    int SuccessCount = 0;
    int TotalImport = 0;

protected:
    void OkClicked() override;
    void Browse() override;
};

void ShowXmlExportDlg();
// The number of transactions imported (0 when cancelled or none).
int ShowXmlImportDlg();

// Shows an import's closing message; with refusals it adds "另有N项未导入。"
// (a refusal may be a transaction, a budget row, a threshold or an account
// link) and offers their reasons in the list "未导入的项目".
void VtShowImportResult(const QString &message, const QStringList &refusals);
