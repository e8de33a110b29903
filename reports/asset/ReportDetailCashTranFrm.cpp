#include "ReportDetailCashTranFrm.h"

#include "VtDateEdit.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtGridTotals.h"
#include "VtTheme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

namespace {

enum : int {
    colNode,
    colDate,
    colName,
    colCurrency,
    colDebit,
    colCredit,
    colAccount,
    colPayee,
    colComment,
    colTag,
    colTranID,
    colTranType,
    colBaseDebit,
    colBaseCredit,
    colCount_
};

} // namespace

TReportDetailCashTranPage::TReportDetailCashTranPage(QWidget *parent) : TAssetReportForm(parent)
{
    lblreporttitle->setText(QStringLiteral("资金变动明细表"));
    AddRangeEdits(QString(), cbxdateselect, vclfromdate, vclenddate);
    FillDateRangeItems(cbxdateselect);
    OptionLayout()->addStretch(1);
    AddRadioGroup(QStringLiteral("分组查看"),
                  {{&rbnnone, "rbnnone", "不分组", 0},
                   {&rbncategory, "rbncategory", "按收支分组", colName},
                   {&rbnacct, "rbnacct", "按账户分组", colAccount},
                   {&rbncurrency, "rbncurrency", "按币种分组", colCurrency},
                   {&rbnpayee, "rbnpayee", "按人员分组", colPayee}},
                  [this](int ATag) { rbnnoneClick(ATag); });

    SetGridNote(QStringLiteral("注：本表列出资金账户的每一笔流入和流出，含账户之间的转账、存取和还款；"
                               "收支统计表只计收支类别。"));
    GridReport->SetColCount(colCount_);
    GridReport->SetHeaders({QString(), QStringLiteral("日期"), QStringLiteral("名称"), QStringLiteral("币种"),
                            QStringLiteral("流入"), QStringLiteral("流出"), QStringLiteral("账户"), QStringLiteral("人员"),
                            QStringLiteral("备注"), QStringLiteral("标签"), QString(), QString(), QString(), QString()});
    const int widths[] = {18, 96, 170, 70, 110, 110, 110, 80, 160, 80, 0, 0, 0, 0};
    for (int c = 0; c < colCount_; ++c)
        GridReport->SetColWidths(c, widths[c]);
    GridReport->SetColumnAlignment(colDate, Qt::AlignCenter);
    GridReport->SetColumnAlignment(colDebit, Qt::AlignRight | Qt::AlignVCenter);
    GridReport->SetColumnAlignment(colCredit, Qt::AlignRight | Qt::AlignVCenter);
    GridReport->SetColumnName(colTranID, QStringLiteral("tranid"));
    GridReport->SetColumnName(colTranType, QStringLiteral("trantype"));
    GridReport->SetColumnName(colBaseDebit, QStringLiteral("rmbdebit"));
    GridReport->SetColumnName(colBaseCredit, QStringLiteral("rmbcredit"));
    GridReport->SetFloatingFooter(true);
    GridReport->SetEmptyText(QStringLiteral("这段时间没有资金变动，请换一个时间段后按“刷新报表”"));
    connect(GridReport, &VtGrid::DblClickCell, this, &TReportDetailCashTranPage::GridReportDblClickCell);
    VtOnGridEnter(GridReport, this, [this] { GridReportDblClickCell(GridReport->Row(), GridReport->Col()); });
}

TReportDetailCashTranPage::~TReportDetailCashTranPage() = default;

void TReportDetailCashTranPage::InitializeVcl()
{
    TReportBasicForm::InitializeVcl();
    if (!FirstVcl())
        return;
    FiscalYearOfToday(vclfromdate, vclenddate);
}

void TReportDetailCashTranPage::GetSqlText(QString &ASql)
{
    // Every line of a money account: a line without a category (a transfer,
    // a repayment, a buy) is listed with its type's name alone. The account
    // type is not looked up by its index, so the lines are read in date
    // order and a page stops at its last row.
    ASql = QStringLiteral(
        "SELECT A.TranID,A.TranType,A.TranDate,B.ShortName,F.CategoryName,C.ObjeName, A.Debit,A.Credit,"
        "C.Price*A.Debit AS  RMBDebit, C.Price*A.Credit  AS RMBCredit, D.Payee,D.Comment,D.TranTag,E.AcctName,"
        "G.FollowUp,G.Attached,G.TranIcon FROM TranBill A,TypeTran B,ObjeList C,TranDetail D,AcctBasic E,TranRecord G"
        " LEFT JOIN InexCategory F ON D.CategoryID=F.CategoryID"
        " WHERE A.TranType=B.TypeID AND A.CurrID=C.ObjeID AND  A.DetailID=D.DetailID AND A.AcctID=E.AcctID"
        " AND A.TranID=G.TranID AND A.AcctID>0   AND +E.AcctType IN (10,11,12,13,14,15,50)  %s ORDER BY A.TranDate,A.ID");
}

void TReportDetailCashTranPage::GetSimpleStr(TReportSql &AStr)
{
    AStr = GenDateRangeStr(QStringLiteral("A.TranDate"), vclfromdate->Date(), vclenddate->Date());
}

void TReportDetailCashTranPage::GetFilterStr(TReportSql &AStr)
{
    // the line's own account; the transaction's category
    AStr = VtInexReportFilter(this, vclfromdate->Date(), vclenddate->Date(), QStringLiteral("A.AcctID"),
                              QStringLiteral("D.CategoryID"));
}

void TReportDetailCashTranPage::InitHideCols()
{
    TReportBasicForm::InitHideCols();
    ClearHideCols();
    // the keys and the base-currency amounts, wherever the grouping put them
    for (const char *name : {"tranid", "trantype", "rmbdebit", "rmbcredit"})
        AddHideCol(GridReport->ColumnByName(QString::fromLatin1(name)));
}

void TReportDetailCashTranPage::ShowGrid()
{
    GridReport->setUpdatesEnabled(false);
    // a refresh shows the new rows ungrouped, and the radios say so
    GridReport->UnGroup();
    rbnnone->setChecked(true);
    GridReport->setUpdatesEnabled(true);
    LoadReportPages([this](TVtQuery &q, int r) {
        const Money debit = NullToCurr(q.Value(QStringLiteral("Debit")));
        const Money credit = NullToCurr(q.Value(QStringLiteral("Credit")));
        const QString category = NullToStr(q.Value(QStringLiteral("CategoryName"))).trimmed();
        QString name = NullToStr(q.Value(QStringLiteral("ShortName")));
        if (!category.isEmpty())
            name += QStringLiteral("：") + category;
        AssignCells(colDate, r, VarToDateDef(q.Value(QStringLiteral("TranDate"))).ToDateText());
        AssignCells(colName, r, name);
        AssignCells(colCurrency, r, NullToStr(q.Value(QStringLiteral("ObjeName"))));
        VtMoneyCellOrBlank(GridReport, colDebit, r, debit);
        VtMoneyCellOrBlank(GridReport, colCredit, r, credit);
        AssignCells(colAccount, r, NullToStr(q.Value(QStringLiteral("AcctName"))));
        AssignCells(colPayee, r, NullToStr(q.Value(QStringLiteral("Payee"))));
        AssignCells(colComment, r, NullToStr(q.Value(QStringLiteral("Comment"))));
        AssignCells(colTag, r, NullToStr(q.Value(QStringLiteral("TranTag"))));
        AssignCells(colTranID, r, NullToStr(q.Value(QStringLiteral("TranID"))));
        AssignCells(colTranType, r, NullToStr(q.Value(QStringLiteral("TranType"))));
        // blank for zero, so a group without inflows shows none
        AssignCells(colBaseDebit, r, Money::FromDouble(NullToFloat(q.Value(QStringLiteral("RMBDebit")))));
        AssignCells(colBaseCredit, r, Money::FromDouble(NullToFloat(q.Value(QStringLiteral("RMBCredit")))));
    });
    // The totals of every line, not only of those read: only amounts above
    // zero count, each in its own count, each taken to the four places a
    // cell keeps. The footer row stands under the rows at once; a long
    // report's figures come into it when worked out.
    GridReport->setUpdatesEnabled(false);
    AssignCells(colDate, GridReport->AddFooterRow(), QStringLiteral("合计："));
    InitHideCols();
    GridReport->setUpdatesEnabled(true);
    ShowInOutTotals(
        QStringLiteral("COUNT(CASE WHEN ROUND(RMBDebit,4)>0 THEN 1 END),SUM(CASE WHEN ROUND(RMBDebit,4)>0 THEN "
                       "ROUND(RMBDebit,4) END),COUNT(CASE WHEN ROUND(RMBCredit,4)>0 THEN 1 END),SUM(CASE WHEN "
                       "ROUND(RMBCredit,4)>0 THEN ROUND(RMBCredit,4) END)"),
        [this](const TReportInOutTotals &totals) {
            const int footer = GridReport->FooterRow();
            if (footer <= 0)
                return;
            GridReport->setUpdatesEnabled(false);
            AssignCells(colName, footer, totals.InCount + totals.ExCount);
            VtMoneyCellOrBlank(GridReport, colDebit, footer, totals.InSum);
            VtMoneyCellOrBlank(GridReport, colCredit, footer, totals.ExSum);
            const Money margin = totals.InSum - totals.ExSum;
            AssignCells(colComment, footer, QStringLiteral("差额："));
            // the difference as text: the tag column keeps its alignment
            AssignCells(colTag, footer, margin.IsZero() ? QString() : VtFormatMoney(margin));
            GridReport->setUpdatesEnabled(true);
        },
        [this] { AssignCells(colName, GridReport->FooterRow(), TVtGridTotals::WaitingText()); });
}

void TReportDetailCashTranPage::rbnnoneClick(int ATag)
{
    GridReport->UnGroup();
    if (ATag > 0) {
        // the group rows add the base-currency amounts of their lines
        GroupLines(ATag, {{colDebit, -1, 2, colBaseDebit}, {colCredit, -1, 2, colBaseCredit}}, colDate);
    }
    InitHideCols();
}

void TReportDetailCashTranPage::GridReportDblClickCell(int ARow, int ACol)
{
    EditLineTransaction(ARow, ACol);
}
