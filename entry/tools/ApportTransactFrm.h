// The spread of one income or expense line of the ledger over the periods it
// belongs to: one TranCost row per period, copying the category line with a
// date and an amount of its own. The ledger keeps the single payment; the
// reports of costs read the spread.
//
// Card instalment purchases keep their own schedule in TranCost; they are
// refused here, and every statement on TranCost names both the line's ID
// (BillID) and its TranID so that an instalment schedule whose BillID happens
// to equal a line's ID is never read, replaced or deleted.
#pragma once

#include "ModalFrm.h"
#include "VtMoney.h"

#include <QVariant>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class TVtDateEdit;
class TVtGridEditLink;
class VtGrid;

class TApportTransactForm : public TModalForm
{
    Q_OBJECT
public:
    explicit TApportTransactForm(QWidget *parent = nullptr);

    // Reads the category line (FTranID, FInexID) into the fields and shows
    // its current spread. False when the book has no such line.
    bool GetBillDetail();
    // Fills the grid with the trial of the frequency and times chosen.
    void btnautoClick();
    // Replaces the line's spread by the grid's rows, in one database
    // transaction, and closes with OK.
    void btnokClick();
    // Deletes the line's spread and closes with OK.
    void btndeleteClick();

    // The months one step of the frequency at AIndex adds.
    static int MonthsOfFrequency(int AIndex);

    int FBillID = 0;
    int FTranID = 0;
    int FInexID = 0;
    TDateTime FTranDate;
    int FTranType = 0;
    int FAcctID = 0;
    int FRelateAcct = 0;
    int FCurrID = 0;
    Money FDebit;
    Money FCredit;
    QVariant FObjeID;
    QVariant FQuantity;
    QVariant FAmount;
    int FDetailID = 0;
    // The line's nature flags, copied into every share: a share counts
    // where its line counts ("实际收支", "现金流量").
    bool FCashFlow = true;
    bool FGainLoss = true;

    QLabel *lblinexcategory = nullptr;
    QLabel *lblamount = nullptr;
    QComboBox *vclfreq = nullptr;
    QSpinBox *vcltimes = nullptr;
    TVtDateEdit *vclfromdate = nullptr;
    QPushButton *btnauto = nullptr;
    QLabel *vclaverage = nullptr;
    VtGrid *GridMaster = nullptr;
    QPushButton *btnok = nullptr;
    QPushButton *btndelete = nullptr;

protected:
    void OkClicked() override;

private:
    // Makes the grid hold at least ARows data rows, all editable.
    void EnsureRows(int ARows);
    void ClearGrid();
    // One period's amount in the result grid, shown to its last place.
    void ShowPart(int ARow, Money AAmount);
    TVtGridEditLink *FDateLink = nullptr;
    TVtGridEditLink *FAmountLink = nullptr;
};

// Opens the spread of the category line (ATranID, AInexID); true when it
// closed after a save or a delete. A card instalment purchase is refused
// with a message.
bool ShowApportTransactDlg(int ATranID, int AInexID);
