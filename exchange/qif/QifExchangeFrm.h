// The QIF dialogs: write one account's transactions (and, when asked, the
// categories and the account list) to a QIF file, and read a QIF file into
// one account of the open book through TQifAPI.
//
// An import is one run (RunImport): a file that cannot be read or decoded
// shows its reason and writes nothing; records the reader refuses are listed
// after the closing message.
#pragma once

#include "XmlExchangeFrm.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class TVtDateEdit;

// What both QIF dialogs share: the period, the account list and the three
// options.
class TQifExchangeForm : public TExchangeFileForm
{
    Q_OBJECT
public:
    void InitForm();
    // Every account that is not written off, in list order, none chosen.
    void LoadAccountList();
    // The chosen account's ID, 0 when none.
    int AccountID() const;
    // Securities, funds, bonds, other investments, bank products and gold
    // keep their transactions in the investment section.
    static bool IsInvestKind(int acctType);

    TVtDateEdit *vclfromdate = nullptr;
    TVtDateEdit *vclenddate = nullptr;
    QComboBox *vclaccount = nullptr;
    QGroupBox *gbxoption = nullptr;
    QCheckBox *cbxcategory = nullptr;
    QCheckBox *cbxaccount = nullptr;
    QCheckBox *cbxtransact = nullptr;

protected:
    // The texts differ by direction ("导出"/"导入"); the checks are the same.
    TQifExchangeForm(QWidget *parent, const QString &action, const QString &fileLabel, const QString &accountLabel);
    // The four checks in order; false with a balloon at the first failure.
    // With accountForRecordsOnly the account is asked for only when the
    // records are ticked.
    bool CheckInput(const QString &noFile, const QString &noAccount, const QString &noOption,
                    bool accountForRecordsOnly = false);
    QVBoxLayout *MainLayout() const { return FMain; }

private:
    QVBoxLayout *FMain = nullptr;
};

class TQifExportForm : public TQifExchangeForm
{
    Q_OBJECT
public:
    explicit TQifExportForm(QWidget *parent = nullptr);
    void InitForm();

protected:
    void OkClicked() override;
    void Browse() override;
};

class TQifImportForm : public TQifExchangeForm
{
    Q_OBJECT
public:
    explicit TQifImportForm(QWidget *parent = nullptr);

    QLabel *lblhint = nullptr;
    // Transactions imported (0 when cancelled).
    int TotalImport = 0;

protected:
    void OkClicked() override;
    void Browse() override;
};

void ShowQifExportDlg();
// The number of transactions imported.
int ShowQifImportDlg();
