// The rate-change table of a loan or receivable ("利率调整表"): one row per
// date from which an annual rate applies. Rows are written one at a time as
// the user leaves them; there is no cancel and no delete.
#pragma once

#include "ModalFrm.h"

class TVtGridEditLink;
class VtGrid;

class TAcctRightDebtForm : public TModalForm
{
    Q_OBJECT
public:
    explicit TAcctRightDebtForm(QWidget *parent = nullptr);
    ~TAcctRightDebtForm() override;

    // The account's rates, then one empty row for a new rate.
    void LoadRightDebtRate();
    // Stores the row when its shown date or rate differ from the stored ones.
    void AddRightDebtRate(int ARow);

    int FAcctID = 0;
    // The grid row last entered.
    int FRateRow = 1;
    // A row was inserted or updated.
    bool FDataChanged = false;

    VtGrid *GridRate = nullptr;

    // Grid columns: the row's ID and the stored values are hidden.
    enum { ColID = 0, ColStoredDate, ColStoredRate, ColDate, ColRate, ColCount };

public slots:
    void accept() override;
    void reject() override;

private:
    void GridRateClickCell(int ARow, int ACol);
    void GridRateRowChanging(int ANewRow);
    void GridRateExit();
    // Puts the stored values back on screen after a refused change.
    void RestoreRow(int ARow, const QString &AHint);
    void MakeRowsEditable();

    TVtGridEditLink *FDateLink = nullptr;
    TVtGridEditLink *FRateLink = nullptr;
    QMetaObject::Connection FFocusWatch;
};

// Shows the rate table of the account; true when a rate was added or changed.
bool ShowRightDebtRateDlg(int AAcctID);
