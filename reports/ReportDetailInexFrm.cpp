/*
 * Lists income and expense lines in a grid and lets the loaded rows be regrouped. GetSqlText gives
 * a statement with one "%s" for conditions, and GetSimpleStr and GetFilterStr build these from the
 * two date edits. ShowGrid ungroups first, since it writes cells by the ungrouped column numbers,
 * then loads rows, adds the footer and asks for the totals. GroupGrid moves columns, so headers
 * and hidden columns are set again after each change of grouping.
 */
#include "ReportDetailInexFrm.h"

#include "VtDateEdit.h"
#include "VtDateUtils.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtGridTotals.h"
#include "VtTheme.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QRadioButton>

namespace {

// In the order of the column enum from colDate to colTag; SetHeaders writes them by position, so a
// column moved there has to move here too.
const char *const kHeaders[] = {"日期", "收支类型", "币种", "收入", "支出", "账户", "人员", "备注", "标签"};

// The headers of columns 1 to 8 while grouped by a column.
QStringList GroupedHeaders(int AGroupCol)
{
    // The cases are the column numbers colCategory, colAccount, colCurrency and colPayee. Each
    // list puts the grouped caption first, drops "日期" and keeps the rest in their order, giving
    // eight captions.
    switch (AGroupCol) {
    case 2:
        return {"收支类型", "币种", "收入", "支出", "账户", "人员", "备注", "标签"};
    case 6:
        return {"账户", "收支类型", "币种", "收入", "支出", "人员", "备注", "标签"};
    case 3:
        return {"币种", "收支类型", "收入", "支出", "账户", "人员", "备注", "标签"};
    case 7:
        return {"人员", "收支类型", "币种", "收入", "支出", "账户", "备注", "标签"};
    default:
        // An empty list makes SetHeaders fall back to the ungrouped captions.
        return {};
    }
}

// The designed range items; their positions are those of the base page's.
const char *const kRangeItems[] = {"所有", "当天", "当星期", "当月", "当季度", "本半年", "本年",
                                   "上月", "上季度", "上个半年", "上年", "最近一星期", "最近一个月",
                                   "最近三个月", "最近六个月", "最近一年", "最近二年", "最近三年", "自定义"};

} // namespace

TReportDetailInexPage::TReportDetailInexPage(QWidget *parent) : TInexReportForm(parent)
{
    lblreporttitle->setText(QStringLiteral("日常收支明细表"));
    AddRangeEdits(QString(), cbxdateselect, vclfromdate, vclenddate);
    for (const char *item : kRangeItems)
        cbxdateselect->addItem(QString::fromUtf8(item));
    // Counted from 0, entry 6 is "本年", which goes with the FiscalYearOfToday dates that
    // InitializeVcl puts into the edits.
    cbxdateselect->setCurrentIndex(6);
    OptionLayout()->addStretch(1);

    // Each button's tag is the ungrouped number of the column to group by, so a click passes it
    // straight on to GroupGrid. 0 can mean no grouping because column 0 is the node column.
    FGroupButtons = AddRadioGroup(QStringLiteral("分组查看"),
                                  {{&rbnnone, "rbnnone", "不分组", 0},
                                   {&SpTBXRadioButton2, "SpTBXRadioButton2", "按收支分组", colCategory},
                                   {&SpTBXRadioButton3, "SpTBXRadioButton3", "按账户分组", colAccount},
                                   {&SpTBXRadioButton4, "SpTBXRadioButton4", "按币种分组", colCurrency},
                                   {&SpTBXRadioButton5, "SpTBXRadioButton5", "按人员分组", colPayee}},
                                  [this](int ATag) { rbnnoneClick(ATag); });
    AddNatureGroup();
    NoteCurrentRates();

    GridReport->SetColCount(colCount_);
    // One width per column of the enum, fifteen in all; a column added there needs a width here,
    // or the loop reads past the array. The last five are the keys and base-currency amounts that
    // InitHideCols hides.
    const int widths[] = {18, 90, 100, 60, 90, 90, 110, 80, 140, 90, 0, 0, 0, 0, 0};
    for (int c = 0; c < colCount_; ++c)
        GridReport->SetColWidths(c, widths[c]);
    GridReport->SetColumnAlignment(colDate, Qt::AlignCenter);
    GridReport->SetColumnAlignment(colCredit, Qt::AlignRight | Qt::AlignVCenter);
    GridReport->SetColumnAlignment(colDebit, Qt::AlignRight | Qt::AlignVCenter);
    GridReport->SetColumnName(colTranID, QStringLiteral("tranid"));
    GridReport->SetColumnName(colTranType, QStringLiteral("trantype"));
    GridReport->SetFloatingFooter(true);
    SetHeaders({});
    GridReport->SetEmptyText(QStringLiteral("这段时间没有收支记录，请换一个时间段后按“刷新报表”"));
    connect(GridReport, &VtGrid::DblClickCell, this, &TReportDetailInexPage::GridReportDblClickCell);
}

TReportDetailInexPage::~TReportDetailInexPage() = default;

// The base step runs on each call, but the dates are set only when FirstVcl() is true; otherwise
// the edits keep the range they hold.
void TReportDetailInexPage::InitializeVcl()
{
    TReportBasicForm::InitializeVcl();
    if (!FirstVcl())
        return;
    FiscalYearOfToday(vclfromdate, vclenddate);
}

// Writes captions from column 0 on, with a blank one for the node column, so the lists passed in
// start at column 1. An empty list stands for the ungrouped captions.
void TReportDetailInexPage::SetHeaders(const QStringList &AHeaders)
{
    QStringList headers{QString()};
    if (AHeaders.isEmpty()) {
        for (const char *h : kHeaders)
            headers << QString::fromUtf8(h);
    } else {
        headers << AHeaders;
    }
    for (int c = 0; c < headers.size(); ++c)
        GridReport->SetCells(c, 0, headers.at(c));
}

// The joins are inner ones: a line without its category, currency, detail row or related account
// is left out. The base-currency amounts use the price now in ObjeList, not one of the line's
// date. "%s" stands inside the WHERE clause, so the conditions have to continue it. TranID as
// second key keeps a transaction's lines together within a day.
void TReportDetailInexPage::GetSqlText(QString &ASql)
{
    ASql = QStringLiteral("SELECT A.TranID,A.TranType,B.CategoryType,B.CategoryName,B.InexAttr,A.TranDate,")
           + QStringLiteral("A.Debit,A.Credit,C.Price*A.Debit AS RMBDebit,C.Price*A.Credit AS RMBCredit,")
           + QStringLiteral("C.ObjeName,D.Payee,D.Comment,D.TranTag,E.AcctName,A.CashFlow,A.GainLoss")
           + QStringLiteral(" FROM TranBill A,InexCategory B,ObjeList C,TranDetail D,AcctBasic E")
           + QStringLiteral(" WHERE A.AcctID>0  AND A.AcctID=B.CategoryID AND A.CurrID=C.ObjeID")
           + QStringLiteral(" AND A.DetailID=D.DetailID AND A.RelateAcct=E.AcctID  %s")
           + QStringLiteral(" ORDER BY A.TranDate,A.TranID");
}

// The date range is assigned and the nature appended, so this order matters: the assignment
// replaces whatever AStr held.
void TReportDetailInexPage::GetSimpleStr(TReportSql &AStr)
{
    AStr = GenDateRangeStr(QStringLiteral("A.TranDate"), vclfromdate->Date(), vclenddate->Date());
    AStr += NatureStr();
}

void TReportDetailInexPage::GetFilterStr(TReportSql &AStr)
{
    AStr = VtInexReportFilter(this, vclfromdate->Date(), vclenddate->Date());
}

// Rebuilds the list from nothing, because the positions depend on the grouping: columns 10 to 14
// are hidden when ungrouped, 9 to 13 when grouped. A 9 left over from a grouping would hide the
// tags.
void TReportDetailInexPage::InitHideCols()
{
    TReportBasicForm::InitHideCols();
    ClearHideCols();
    // the keys and base-currency amounts, one place further left while grouped
    const int shift = GridReport->GroupColumn() >= 0 ? 1 : 0;
    for (int c = colTranID; c <= colBaseDebit; ++c)
        AddHideCol(c - shift);
}

void TReportDetailInexPage::ShowGrid()
{
    // The loader below uses the enum's column numbers, which hold only while nothing is grouped.
    GroupGrid(0, true);

    LoadReportPages([this](TVtQuery &q, int r) {
        const Money debit = NullToCurr(q.Value(QStringLiteral("Debit")));
        const Money credit = NullToCurr(q.Value(QStringLiteral("Credit")));
        AssignCells(colDate, r, VarToDateDef(q.Value(QStringLiteral("TranDate"))).ToDateText());
        AssignCells(colCategory, r, NullToStr(q.Value(QStringLiteral("CategoryName"))));
        AssignCells(colCurrency, r, NullToStr(q.Value(QStringLiteral("ObjeName"))));
        VtMoneyCellOrBlank(GridReport, colCredit, r, credit);
        VtMoneyCellOrBlank(GridReport, colDebit, r, debit);
        AssignCells(colAccount, r, NullToStr(q.Value(QStringLiteral("AcctName"))));
        AssignCells(colPayee, r, NullToStr(q.Value(QStringLiteral("Payee"))));
        AssignCells(colComment, r, NullToStr(q.Value(QStringLiteral("Comment"))));
        AssignCells(colTag, r, NullToStr(q.Value(QStringLiteral("TranTag"))));
        AssignCells(colTranID, r, NullToStr(q.Value(QStringLiteral("TranID"))));
        AssignCells(colTranType, r, NullToStr(q.Value(QStringLiteral("TranType"))));
        AssignCells(colInexAttr, r, NullToInt(q.Value(QStringLiteral("InexAttr"))) == 1 ? QStringLiteral("√") : QString());
        // blank for zero, so a group without income shows no income
        AssignCells(colBaseCredit, r, Money::FromDouble(NullToFloat(q.Value(QStringLiteral("RMBCredit")))));
        AssignCells(colBaseDebit, r, Money::FromDouble(NullToFloat(q.Value(QStringLiteral("RMBDebit")))));
    });
    // The totals of every line, not only of those read: an expense line
    // counts its base-currency debit, an income line its credit, each taken
    // to the four places a cell keeps. The footer row stands under the rows
    // at once; a long report's figures come into it when worked out.
    GridReport->setUpdatesEnabled(false);
    AssignCells(colDate, GridReport->AddFooterRow(), QStringLiteral("合计"));
    GridReport->setUpdatesEnabled(true);
    // Two pairs of count and sum, income first. A CASE without ELSE yields NULL, which COUNT and
    // SUM skip, so each line enters one pair only; a missing CategoryType counts as income. A base
    // credit of 12.34567 is added as 12.3457.
    ShowInOutTotals(
        QStringLiteral("COUNT(CASE WHEN IFNULL(CategoryType,0)=0 THEN 1 END),"
                       "SUM(CASE WHEN IFNULL(CategoryType,0)=0 THEN ROUND(IFNULL(RMBCredit,0),4) END),"
                       "COUNT(CASE WHEN IFNULL(CategoryType,0)<>0 THEN 1 END),"
                       "SUM(CASE WHEN IFNULL(CategoryType,0)<>0 THEN ROUND(IFNULL(RMBDebit,0),4) END)"),
        [this](const TReportInOutTotals &totals) {
            // Looked up when the figures arrive, since they may come after the rows were loaded.
            // Row 0 holds the headers, so 0 or less means there is no footer to write to.
            const int footer = GridReport->FooterRow();
            if (footer <= 0)
                return;
            GridReport->setUpdatesEnabled(false);
            AssignCells(colCategory, footer,
                        totals.InCount + totals.ExCount > 0 ? QString::number(totals.InCount + totals.ExCount) : QString());
            // The lines keep their own currencies; the totals are in the
            // book's, and the currency column says so.
            AssignCells(colCurrency, footer, BaseCurrencyName());
            VtMoneyCellOrBlank(GridReport, colCredit, footer, totals.InSum);
            VtMoneyCellOrBlank(GridReport, colDebit, footer, totals.ExSum);
            // Income of 5000 and expenses of 3200 give 1800; a margin of exactly zero leaves its
            // cell blank.
            const Money margin = totals.InSum - totals.ExSum;
            AssignCells(colComment, footer, QStringLiteral("收支差额："));
            // the margin as text: the tag column keeps its alignment
            AssignCells(colTag, footer, margin.IsZero() ? QString() : VtFormatMoney(margin));
            GridReport->setUpdatesEnabled(true);
        },
        [this] { AssignCells(colCategory, GridReport->FooterRow(), TVtGridTotals::WaitingText()); });
    // Brings the button and GroupCol back in line with the grid, which was ungrouped at the start
    // of this method.
    rbnnone->setChecked(true);
    GroupCol = 0;
}

void TReportDetailInexPage::rbnnoneClick(int ATag)
{
    GroupCol = ATag;
    GroupGrid(GroupCol, true);
}

// The steps depend on their order: ungrouping restores the column numbers that GroupLines is
// given, the grouped headers fit only the layout it leaves behind, and InitHideCols reads the
// grid's group column, so it comes last. With 0 and AReset the plain list comes back.
void TReportDetailInexPage::GroupGrid(int AGroupCol, bool AReset)
{
    if (AReset) {
        GridReport->UnGroup();
        SetHeaders({});
    }
    if (AGroupCol > 0) {
        // the group rows carry the base-currency sums in the shown amount columns
        // the caption stands in column 1, under the header that names the grouping
        GroupLines(AGroupCol, {{colCredit, -1, 2, colBaseCredit}, {colDebit, -1, 2, colBaseDebit}}, colDate);
        SetHeaders(GroupedHeaders(AGroupCol));
    }
    // the key columns moved with the grouping
    InitHideCols();
}

void TReportDetailInexPage::GridReportDblClickCell(int ARow, int ACol)
{
    EditLineTransaction(ARow, ACol);
}
