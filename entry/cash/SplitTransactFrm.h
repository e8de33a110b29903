// The split (ttSplit, "拆分记帐"): one payment or receipt of a money account
// spread over several income and expense categories, each part with its own
// amount, payee and note; part of the money may come from or go to a second
// money account. The grid's used rows become the four parallel lists of the
// split transaction; the sign of the net decides the sides.
#pragma once

#include "TransactFrm.h"

#include <QHash>

class QGroupBox;
class TVtGridEditLink;

class TSplitTransactForm : public TTransactForm
{
    Q_OBJECT

public:
    explicit TSplitTransactForm(QWidget *parent = nullptr);

    void Verify(bool &AResult) override;
    void EvalFromVcl() override;
    // Sums the used rows into the totals label and, without a second
    // account and once a row counts, into the first amount.
    void UpdateSplitTotals();

    // Data rows 1 to 29 under the header row.
    static constexpr int kGridRows = 30;

    VtGrid *gridmain = nullptr;
    QLabel *lblsum = nullptr;
    QGroupBox *grpother = nullptr;
    TVtAcctCombo *vclacctidb = nullptr;
    TVtCalcEdit *vclamountb = nullptr;
    TVtGridEditLink *controllink1 = nullptr;
    TVtGridEditLink *ControlLink2 = nullptr;
    TVtGridEditLink *ControlLink3 = nullptr;
    // The grid row last clicked.
    int CurrentRow = 0;

protected:
    void InitVcl() override;
    void InitAdd() override;
    void InitUpdate() override;
    // The first amount follows the parts whichever was typed last: a part's
    // category corrected after its amount moves the net too.
    void WorkOutFigures() override;
    void RememberFigureInputs() override;

private:
    struct TSplitRow
    {
        int Row = 0;
        int CategoryID = 0;
        bool Income = false;
        Money Amount;
    };
    // The used rows whose category is known, in row order.
    QList<TSplitRow> ValidRows() const;
    // The first row with anything typed in it, else row 1: where a refusal
    // for want of a category points.
    int FirstUntakenRow() const;
    // The first row with anything typed in it whose category is missing or
    // names no category, else 0.
    int RowWithoutCategory() const;
    // The first used row typed without an amount, else 0. A row the dialog
    // was opened with (a quick link's category) and left as it came is not
    // one: it is stored as before, for nothing.
    int RowWithoutAmount() const;
    // The category and amount cells and the second account, as the totals
    // were last worked out from them.
    QString FigureInputs() const;
    QString FFigureInputs;
    // The categories the dialog was opened with, by grid row.
    QHash<int, QString> FPresetRows;
};
