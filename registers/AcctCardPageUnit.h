// The register of a credit card: its statements of the last months in the
// main area (one row per cycle and currency), the multi-currency register
// with a running balance in the card's currency in the info tab, and the
// card's data, edited in place, with four charts on the overview.
//
// Unlike the other holdings pages the card page patches the register after
// a dialog saved; the statements are refilled every time.
#pragma once

#include <QHash>

#include "AcctEnterHoldPageUnit.h"
#include "VtRegisterWidgets.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TAcctCardItem;

class TAcctCardPage : public TAcctEnterHoldPage
{
    Q_OBJECT

public:
    // Register columns.
    enum : int {
        colTranID = 0, colType = 1, colIcon = 2, colDate = 3, colKind = 4, colCurr = 5, colIn = 6, colOut = 7,
        colPayee = 8, colComment = 9, colTag = 10, colBalance = 11, colCount = 12
    };
    // Statement columns.
    enum : int {
        billStart = 0, billNext = 1, billPeriod = 2, billDue = 3, billCurr = 4, billRepaid = 5, billSpent = 6,
        billAmount = 7, billCount = 8
    };

    explicit TAcctCardPage(QWidget *parent = nullptr);
    ~TAcctCardPage() override;

    void ActivatePage() override;
    void LoadToGrid(const TDateTime &AFromDate, const TDateTime &AToDate) override;
    void UpdateBalance(VtGrid *AGrid, TAcctBasicItem *AAcct, int ARecordCount) override;
    void ShowAcctDetail() override;
    void ShowChartOnMaster() override;
    void AfterRowPushed() override;
    void ShowHoldList() override;

    // One month's statements into the first free rows; the number of rows added.
    int AddBillRows(int AYear, int AMonth);
    // The first statement row whose column 0 is empty (from row 1), a new
    // row appended when there is none.
    int GetFreeBillRow();
    // The register of the selected statement's cycle.
    void ShowSelectedBill();
    void DrawAcctChart(const QString &AChartName);
    // The card's credit left over.
    Money AvailableCredit() const;
    // One row of the register's statement into a grid row (all but the
    // balance).
    void FillRow(TVtQuery &AQuery, int ARow);

    QSpinBox *vclshowmonths = nullptr;
    QRadioButton *rbtallbill = nullptr;
    QRadioButton *rbtselectbill = nullptr;
    QPushButton *btndeposit = nullptr;
    QPushButton *btnexpense = nullptr;
    QPushButton *btnwithdraw = nullptr;
    QPushButton *btnmore = nullptr;
    QPushButton *btnnewplan = nullptr;
    QAction *atexpense = nullptr;
    QAction *atdeposit = nullptr;
    QAction *atwithdraw = nullptr;
    QAction *attransfer = nullptr;
    QAction *atadjust = nullptr;
    QAction *atsplitinex = nullptr;
    QAction *atcardperiod = nullptr;
    QAction *atbuyinventory = nullptr;
    QAction *atnewplan = nullptr;
    TVtBankEdits BankEdits;
    QLineEdit *vclacctcardtype = nullptr;
    QLineEdit *vclacctoverlimit = nullptr;
    QLineEdit *vclacctbillday = nullptr;
    QLineEdit *vclacctpayloanday = nullptr;
    QLabel *lblpayloanday = nullptr;
    QLineEdit *vclacctleftlimit = nullptr;
    QCheckBox *vclacctpayisdefer = nullptr;
    QCheckBox *vclmonthendbillday = nullptr;
    QCheckBox *vclacctlastinbill = nullptr;

protected:
    void InitializeVar() override;
    void AddRecord() override;

private:
    TAcctCardItem *Card() const;
    void BuildStatementControls();
    void BuildActions();
    void BuildCardFields();
    void NewRepayPlan();
    void ShowAllBills();

    int FCurrID = 0;
    QString FCurrName;
    // What the card's instalment purchases charge, by record (ReadCharges).
    QHash<QString, Money> FCharges;
    void ReadCharges();
    // An amount pair of a line in ACurrID taken into the card's currency.
    void Convert(int ACurrID, Money &AIn, Money &AOut) const;
    // What a register row moved in and out, in the card's currency, its
    // instalment charges with it.
    void RowAmounts(int ARow, Money &AIn, Money &AOut) const;
    // The statement of the list's lines meeting ACondition (its values
    // AValues; every line when empty): a row of the card's own currency's
    // sums, then one row per line of another currency (CurrID, in, out).
    QString LinesSql(const QString &ACondition, const QVariantList &AValues, QVariantList &AParams) const;
    void AddLines(TVtQuery &ARows, Money &AIn, Money &AOut) const;
    void SumLines(const QString &ACondition, const QVariantList &AValues, Money &AIn, Money &AOut) const;
};
