/*
 * Edits the dated interest rates of one account in a grid and writes each row to the database as
 * the user leaves it. Row changes, focus leaving the grid and both ways of closing all end in
 * AddRightDebtRate, with FRateRow telling which row was being edited. Hidden columns keep each
 * row's ID and last stored texts, used to detect changes and to undo rejected input.
 * ShowRightDebtRateDlg has to set the account before loading, and its result tells the caller
 * whether anything was written.
 */
#include "AcctRightDebtRateUnit.h"

#include "VtCalcEdit.h"
#include "VtDB.h"
#include "VtDateEdit.h"
#include "VtError.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtGridEditLink.h"
#include "VtMoney.h"
#include "VtUtils.h"

#include <QApplication>
#include <QHeaderView>
#include <QVBoxLayout>

namespace {

// The rate as the grid shows it.
QString RateText(Money rate) { return rate.ToFixed(2); }

} // namespace

TAcctRightDebtForm::TAcctRightDebtForm(QWidget *parent) : TModalForm(parent)
{
    SetFormTitle(QStringLiteral("利率调整表"));
    TopicID = QStringLiteral("ATRIGHTDEBT");
    auto *layout = new QVBoxLayout(TitleBar);
    layout->setContentsMargins(0, 0, 0, 0);
    GridRate = new VtGrid(TitleBar);
    GridRate->setObjectName(QStringLiteral("GridRate"));
    GridRate->SetColCount(ColCount);
    GridRate->SetHeaders({QStringLiteral("利率编号"), QString(), QString(), QStringLiteral("利率日期"),
                          QStringLiteral("利率%")});
    // Rows are addressed by number through FRateRow, and the empty row for a new rate has to stay
    // last; sorting by a header click would upset both.
    GridRate->SetSortOnHeaderClick(false);
    GridRate->SetColWidths(ColID, 0);
    GridRate->SetColWidths(ColStoredDate, 0);
    GridRate->SetColWidths(ColStoredRate, 0);
    GridRate->SetColWidths(ColDate, 130);
    GridRate->SetColumnAlignment(ColRate, Qt::AlignRight | Qt::AlignVCenter);
    GridRate->horizontalHeader()->setStretchLastSection(true);
    GridRate->setMinimumHeight(GridRate->DefaultRowHeight() * 8);
    GridRate->setMinimumWidth(280);
    layout->addWidget(GridRate, 1);

    // The editor is created on demand by this function; the link places it on the date column, and
    // the one below does the same for the rate.
    FDateLink = new TVtGridEditLink(GridRate, ColDate, [](QWidget *p) {
        auto *edit = new TVtDateEdit(p);
        edit->setObjectName(QStringLiteral("vcldate"));
        return edit;
    });
    FRateLink = new TVtGridEditLink(GridRate, ColRate, [](QWidget *p) {
        auto *edit = new TVtCalcEdit(p);
        edit->setObjectName(QStringLiteral("MoneyEditLink"));
        return edit;
    });

    AddButtonBar(false);

    connect(GridRate, &VtGrid::ClickCell, this, [this](int row, int col) { GridRateClickCell(row, col); });
    connect(GridRate, &VtGrid::RowChanged, this, [this](int row) { GridRateRowChanging(row); });
    // Watches focus across the whole application because the cell editors are separate widgets
    // inside the grid. Moving from an editor to the grid is not an exit; moving to a button is,
    // and so is leaving the application, where the new widget is null.
    FFocusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        auto inGrid = [this](QWidget *w) { return w && (w == GridRate || GridRate->isAncestorOf(w)); };
        if (inGrid(old) && !inGrid(now))
            GridRateExit();
    });
}

// The grid goes before the form's own connections: stop watching the focus
// while the children are taken down.
TAcctRightDebtForm::~TAcctRightDebtForm() { disconnect(FFocusWatch); }

// Covers all rows below the header, including the empty last one. It must be called again whenever
// rows are added, as new rows are not covered by the earlier call.
void TAcctRightDebtForm::MakeRowsEditable()
{
    const int last = GridRate->RowCount() - 1;
    TVtGridEditLink::SetColumnEditable(GridRate, ColDate, 1, last, true);
    TVtGridEditLink::SetColumnEditable(GridRate, ColRate, 1, last, true);
}

void TAcctRightDebtForm::LoadRightDebtRate()
{
    TVtQueryPtr q = VtGlobalObject()->OpenSql(QStringLiteral("SELECT ID,ChangeDate,AnnualRate FROM AcctRightDebtRate "
                                                             " WHERE AcctID=:AID Order By ChangeDate"),
                                              QVariantList{FAcctID});
    GridRate->ClearRows();
    // One row for the header and one empty row for a new rate: 3 stored rates give 5 rows, with
    // row 4 free for input.
    GridRate->SetRowCount(q->RecordCount() + 2);
    int row = 1;
    for (; !q->Eof(); q->Next(), ++row) {
        // The same text goes into the visible and the hidden cell, so an untouched row compares as
        // equal later.
        const QString date = q->FieldByName(QStringLiteral("ChangeDate")).AsDateTime().ToDateText();
        const QString rate = RateText(q->FieldByName(QStringLiteral("AnnualRate")).AsCurrency());
        GridRate->SetCells(ColID, row, q->FieldByName(QStringLiteral("ID")).AsString());
        GridRate->SetCells(ColStoredDate, row, date);
        GridRate->SetCells(ColDate, row, date);
        GridRate->SetCells(ColStoredRate, row, rate);
        GridRate->SetCells(ColRate, row, rate);
    }
    MakeRowsEditable();
}

// Puts back the last stored texts and shows the reason. On a row never stored the hidden cells are
// empty, so the input is cleared.
void TAcctRightDebtForm::RestoreRow(int ARow, const QString &AHint)
{
    GridRate->SetCells(ColDate, ARow, GridRate->Cells(ColStoredDate, ARow));
    GridRate->SetCells(ColRate, ARow, GridRate->Cells(ColStoredRate, ARow));
    HintError(GridRate, AHint);
}

// Stores one row if it was changed and is complete and valid. A row with an ID is updated, one
// without is inserted, and no two rates of an account may end up on the same date.
void TAcctRightDebtForm::AddRightDebtRate(int ARow)
{
    if (ARow < 1 || ARow >= GridRate->RowCount())
        return;
    const QString shownDate = GridRate->Cells(ColDate, ARow).trimmed();
    const QString shownRate = GridRate->Cells(ColRate, ARow).trimmed();
    // Also ends the work for the untouched empty row, whose visible and hidden cells are both
    // empty.
    if (shownDate == GridRate->Cells(ColStoredDate, ARow) && shownRate == GridRate->Cells(ColStoredRate, ARow))
        return;
    // A half-filled row is left as it stands without a message, so the user can still enter the
    // other value; it is tried again the next time the row is left.
    if (shownDate.isEmpty() || shownRate.isEmpty())
        return;

    // The time of day is cut off, since the duplicate checks below compare ChangeDate for
    // equality.
    TDateTime date;
    try {
        date = TextToDateTime(shownDate).DateOnly();
    } catch (const EVtError &) {
        RestoreRow(ARow, QStringLiteral("利率日期无效，未保存！"));
        return;
    }
    const std::optional<Money> rate = VtAmountFromText(shownRate);
    if (!rate) {
        RestoreRow(ARow, QStringLiteral("利率无效，未保存！"));
        return;
    }

    TGlobalObject *global = VtGlobalObject();
    // The ID cell of a new row is empty, which toInt turns into 0.
    const int id = GridRate->Cells(ColID, ARow).toInt();
    if (id > 0) {
        // The row's own record is excluded; otherwise changing only the rate would be refused
        // because its own date is already taken.
        if (NullToInt(global->SqlOneValue(QStringLiteral("SELECT Count(ID) FROM AcctRightDebtRate WHERE ID<>:id AND"
                                                         " AcctID=:AID AND ChangeDate=:ADate"),
                                          QVariantList{id, FAcctID, ToVariant(date)}))
            >= 1) {
            RestoreRow(ARow, QStringLiteral("该日期已有利率，未保存！"));
            return;
        }
        global->ExecSql(QStringLiteral("UPDATE AcctRightDebtRate SET ChangeDate=:ChangeDate,AnnualRate=:AnnualRate"
                                       " WHERE ID=:ID"),
                        QVariantList{ToVariant(date), ToVariant(*rate), id});
    } else {
        if (NullToInt(global->SqlOneValue(
                QStringLiteral("SELECT Count(ID) FROM AcctRightDebtRate WHERE AcctID=:AID AND ChangeDate=:ADate"),
                QVariantList{FAcctID, ToVariant(date)}))
            >= 1) {
            RestoreRow(ARow, QStringLiteral("该日期已有利率，未保存！"));
            return;
        }
        global->ExecSql(QStringLiteral("INSERT INTO AcctRightDebtRate (AcctID,ChangeDate,AnnualRate) VALUES"
                                       " (:AcctID,:ChangeDate,:AnnualRate)"),
                        QVariantList{FAcctID, ToVariant(date), ToVariant(*rate)});
        // Reads back the new record's ID, found by account and date, which the check above has
        // just shown to be unused. Without it the next edit of this row would be taken for another
        // new rate.
        GridRate->SetCells(ColID, ARow,
                           NullToStr(global->SqlOneValue(QStringLiteral("SELECT ID FROM AcctRightDebtRate WHERE"
                                                                        " AcctID=:AID AND ChangeDate=:ADate"),
                                                         QVariantList{FAcctID, ToVariant(date)})));
        // Keep one empty row for the next new rate.
        if (ARow == GridRate->RowCount() - 1) {
            GridRate->SetRowCount(GridRate->RowCount() + 1);
            MakeRowsEditable();
        }
    }
    // The screen shows what is stored, in the grid's own forms.
    GridRate->SetCells(ColDate, ARow, date.ToDateText());
    GridRate->SetCells(ColRate, ARow, RateText(*rate));
    // The hidden texts must match the visible ones exactly: a typed 5 is now 5.00 in both, so
    // leaving the row again writes nothing.
    GridRate->SetCells(ColStoredDate, ARow, date.ToDateText());
    GridRate->SetCells(ColStoredRate, ARow, RateText(*rate));
    FDataChanged = true;
}

void TAcctRightDebtForm::GridRateClickCell(int ARow, int) { FRateRow = ARow; }

// Stores the row being left first; FRateRow moves to the new row only afterwards.
void TAcctRightDebtForm::GridRateRowChanging(int ANewRow)
{
    AddRightDebtRate(FRateRow);
    FRateRow = ANewRow;
}

void TAcctRightDebtForm::GridRateExit() { AddRightDebtRate(FRateRow); }

// Stores the row still being edited, since closing need not change the row. Input that is refused
// is reset, and the dialog closes all the same.
void TAcctRightDebtForm::accept()
{
    AddRightDebtRate(FRateRow);
    TModalForm::accept();
}

// Cancelling does not undo anything: earlier rows are already stored, and the current one is
// stored here as well.
void TAcctRightDebtForm::reject()
{
    AddRightDebtRate(FRateRow);
    TModalForm::reject();
}

// Returns true once at least one row was inserted or updated, however the dialog was closed.
bool ShowRightDebtRateDlg(int AAcctID)
{
    TAcctRightDebtForm form;
    form.FAcctID = AAcctID;
    form.LoadRightDebtRate();
    VtExecModal(form);
    return form.FDataChanged;
}
