/*
 * Lists the investment transactions of a period, optionally grouped by transaction type, account,
 * product or person. GetSqlText gives a union of three selects with a slot for conditions, and
 * GetSimpleStr and GetFilterStr produce such conditions from the date edits and the option dialog.
 * ShowGrid refills the grid ungrouped, adds the footer and then hands over to rbnnoneClick, which
 * groups, hides the key columns and finishes the layout. FGroupTag carries the chosen grouping
 * from one refresh to the next. A double click or Enter on a data row opens its transaction.
 */
#include "ReportDetailInvestFrm.h"

#include "ReportOptionFrm.h"
#include "VtDateEdit.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtQuantity.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

namespace {

// One select of the union: the listed side's account (AAcct), currency and
// debit and credit first, the other side's pair after; the category and
// the object may be missing (a transfer, a buy), and show empty then.
QString DetailSelect(const char *AAcct, const char *ACurr, const char *APairs, const char *AFrom,
                     const char *AWhere)
{
    // The accounts drive the read (each account's records through its
    // index), hence the forced order.
    return QStringLiteral("SELECT a.ID,a.TranID,a.TranDate,a.TranType,b.FullName,") + QString::fromLatin1(APairs) +
           QStringLiteral(",h.ChineseName,IFNULL(f.ObjeName,'') AS ObjeName,IFNULL(f.StandardCode,'') AS "
                          "StandardCode,e.Payee,e.Comment,a.Quantity,a.Price,a.IParam,a.CParam,a.Fee,a.Amount,"
                          "g.AcctName FROM AcctBasic g CROSS JOIN TranRecord a JOIN TranDetail e ON "
                          "a.DetailID=e.DetailID JOIN TypeTran b ON a.TranType=b.TypeID JOIN ObjeCurrency h ON a.") +
           QString::fromLatin1(ACurr) +
           QStringLiteral("=h.ObjeID LEFT JOIN InexCategory c ON e.CategoryID=c.CategoryID LEFT JOIN ObjeList f ON "
                          "a.ObjeIDA=f.ObjeID") +
           QString::fromLatin1(AFrom) + QStringLiteral(" WHERE a.") + QString::fromLatin1(AAcct) +
           QStringLiteral("=g.AcctID AND ") + QString::fromUtf8(AWhere);
}

} // namespace

TReportDetailInvestPage::TReportDetailInvestPage(QWidget *parent) : TInvestReportForm(parent)
{
    lblreporttitle->setText(QStringLiteral("投资交易明细表"));
    AddRangeEdits(QString(), cbxdateselect, vclfromdate, vclenddate);
    FillDateRangeItems(cbxdateselect);
    OptionLayout()->addStretch(1);
    // The last value of each entry is the grid column to group by, handed on to rbnnoneClick as
    // ATag. 0 can mean "no grouping" because column 0 is the marker column and is not offered as a
    // group.
    AddRadioGroup(QStringLiteral("分组查看"),
                  {{&rbnnone, "rbnnone", "不分组", 0},
                   {&rbntrantype, "rbntrantype", "按交易类型分组", colTranCaption},
                   {&rbnacct, "rbnacct", "按账户分组", colAcctName},
                   {&rbnproduct, "rbnproduct", "按投资产品分组", colObjeName},
                   {&rbnpayee, "rbnpayee", "按人员分组", colPayee}},
                  [this](int ATag) { rbnnoneClick(ATag); });

    VtGrid *g = GridReport;
    g->SetColCount(colCount);
    g->SetHeaders({QString(), QStringLiteral("日期"), QStringLiteral("交易类型"), QStringLiteral("名称"),
                   QStringLiteral("币种"), QStringLiteral("价格"), QStringLiteral("数量"), QStringLiteral("费用"),
                   QStringLiteral("金额"), QStringLiteral("盈亏"), QStringLiteral("账户"), QStringLiteral("人员"),
                   QStringLiteral("备注"), QString(), QString()});
    // Headers, names and widths are matched to the col constants by position alone, so a new or
    // moved column has to change in all of them together.
    const char *names[colCount] = {"groupid", "trandate", "trancaption", "objename", "currname",
                                   "price",   "quantity", "fee",         "debitacredita", "margin",
                                   "acctname", "payee",   "comment",     "tranid",   "trantype"};
    // The two zero widths belong to tranid and trantype, which hold keys of the row and are also
    // hidden by InitHideCols.
    const int widths[colCount] = {18, 96, 110, 110, 60, 80, 80, 70, 100, 90, 100, 70, 150, 0, 0};
    for (int c = 0; c < colCount; ++c) {
        g->SetColumnName(c, QString::fromLatin1(names[c]));
        g->SetColWidths(c, widths[c]);
        // Figures right-aligned, names and texts left.
        if (c >= colPrice && c <= colMargin)
            g->SetColumnAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    g->SetColumnAlignment(colTranDate, Qt::AlignCenter);
    // Prices and quantities as the registers show them; a quantity sold is a
    // direction, not a deficit.
    g->SetMoneyColumn(colPrice, VtQuantityDecimals);
    g->SetQuantityColumn(colQuantity);
    g->SetGainColumn(colMargin);
    // Reverses the setting of the base constructor, which turns header sorting off.
    g->SetSortOnHeaderClick(true);
    g->SetEmptyText(QStringLiteral("这段时间没有投资交易，请换一个时间段后按“刷新报表”"));
    connect(g, &VtGrid::DblClickCell, this, &TReportDetailInvestPage::GridReportDblClickCell);
    VtOnGridEnter(g, this, [this] { GridReportDblClickCell(GridReport->Row(), GridReport->Col()); });
}

TReportDetailInvestPage::~TReportDetailInvestPage() = default;

void TReportDetailInvestPage::FillDateRangeItems(QComboBox *ACombo)
{
    // The same ranges as every report, in this page's words.
    static const char *const items[] = {"所有", "当天", "当星期", "当月", "当季度", "本半年", "本年",
                                        "上月", "上季度", "上个半年", "上年", "最近一星期", "最近一个月",
                                        "最近三个月", "最近六个月", "最近一年", "最近二年", "最近三年",
                                        "自定义"};
    ACombo->clear();
    for (const char *item : items)
        ACombo->addItem(QString::fromUtf8(item));
    ACombo->setEditable(false);
    ACombo->setMaxVisibleItems(20);
    // Counted from 0, entry 6 is "本年"; inserting a range before it would change the default.
    ACombo->setCurrentIndex(6);
}

void TReportDetailInvestPage::InitializeVcl()
{
    TReportBasicForm::InitializeVcl();
    // Later calls stop here, so a period the user has chosen is not reset to the fiscal year.
    if (!FirstVcl())
        return;
    FiscalYearOfToday(vclfromdate, vclenddate);
}

void TReportDetailInvestPage::GetSqlText(QString &ASql)
{
    // The first select lists side A of the investment accounts. The second lists side B for
    // accounts of type 14 and transaction types 5, 61 and 62, with the debit and credit pairs
    // swapped. The third adds accounts of type 24 whose AcctInsure row has the class "投资型保险". A
    // type 5 record between two type 14 accounts thus gives two rows, one for each account. What
    // replaces %s must be empty or begin with AND, as it follows a complete condition. Sorting by
    // TranID after the date keeps the lines of one transaction together.
    ASql = QStringLiteral("SELECT * FROM (") +
           DetailSelect("AcctIDA", "CurrIDA", "a.DebitA,a.CreditA,a.DebitB,a.CreditB", "",
                        "g.AcctType IN (20,21,22,23,25,26,27,28,14,13) %s") +
           QStringLiteral(" UNION ALL ") +
           DetailSelect("AcctIDB", "CurrIDB", "a.DebitB,a.CreditB,a.DebitA,a.CreditA", "",
                        "g.AcctType=14 AND a.TranType IN (5,61,62) %s") +
           QStringLiteral(" UNION ALL ") +
           DetailSelect("AcctIDA", "CurrIDA", "a.DebitA,a.CreditA,a.DebitB,a.CreditB", ", AcctInsure k",
                        "g.AcctType=24 AND g.AcctID=k.AcctID %s AND k.InsureClass='投资型保险' ") +
           QStringLiteral(")ORDER BY TranDate,TranID");
}

void TReportDetailInvestPage::GetSimpleStr(TReportSql &AStr)
{
    // The alias is written a in the selects; SQL ignores the case of such names, so A.TranDate
    // fits all three.
    AStr = GenDateRangeStr(QStringLiteral("A.TranDate"), vclfromdate->Date(), vclenddate->Date());
}

void TReportDetailInvestPage::GetFilterStr(TReportSql &AStr)
{
    // The fragments name side A in all three selects.
    TReportFilter option;
    option.InitParam();
    option.InitDate(vclfromdate->Date(), vclenddate->Date());
    option.ShowDate = false;
    // Cancelling returns an empty condition and shows the "off" image, so an earlier filter is not
    // handed back again.
    if (!ShowReportOptionDlg(option)) {
        SetFilterImage(kReportFilterOffImage);
        AStr = TReportSql();
        return;
    }
    // The sum lets one amount test serve both directions: a debit of 0 with a credit of 500 is
    // compared as 500.
    AStr = option.GenBasicAmountStr(QStringLiteral("(A.DebitA+A.CreditA)"));
    AStr += option.GenBasicTagStr(QStringLiteral("e.TranTag"));
    AStr += option.GenBasicCommentStr(QStringLiteral("e.Comment"));
    AStr += option.GenAcctStr(QStringLiteral("A.AcctIDA"));
    AStr += option.GenCateStr(QStringLiteral("e.CategoryID"));
    AStr += option.GenCurrStr(QStringLiteral("A.CurrIDA"));
    AStr += option.GenSecuStr(QStringLiteral("A.ObjeIDA"));
    AStr += option.GenPayeeStr(QStringLiteral("e.Payee"));
    SetFilterImage(kReportFilterOnImage);
}

void TReportDetailInvestPage::InitHideCols()
{
    TReportBasicForm::InitHideCols();
    // The list is emptied after the base call, so just the two key columns added below remain in
    // it.
    ClearHideCols();
    // Names are used instead of the col constants because rbnnoneClick calls this again after
    // grouping.
    for (const char *name : {"tranid", "trantype"})
        AddHideCol(GridReport->ColumnByName(QString::fromLatin1(name)));
}

void TReportDetailInvestPage::ShowGrid()
{
    VtGrid *g = GridReport;
    // Painting stays off until the rows, footer and grouping are all in place, so half-built
    // states are not drawn.
    g->setUpdatesEnabled(false);
    // The fill below writes to fixed column and row numbers, which fit the plain grid; group rows
    // from the last view have to go first.
    g->UnGroup();
    g->ClearRows();
    TVtQueryPtr q = OpenReportSql();
    int row = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        const auto money = [&q](const char *name) { return NullToCurr(q->Value(QString::fromLatin1(name))); };
        ++row;
        // Row 0 is the header, so the first record goes to row 1 and needs a row count of 2.
        g->SetRowCount(row + 1);
        AssignCells(colTranDate, row, VarToDateDef(q->Value(QStringLiteral("TranDate"))).ToDateText());
        AssignCells(colTranCaption, row, NullToStr(q->Value(QStringLiteral("FullName"))));
        AssignCells(colObjeName, row, NullToStr(q->Value(QStringLiteral("ObjeName"))));
        AssignCells(colCurrName, row, NullToStr(q->Value(QStringLiteral("ChineseName"))));
        MoneyCell(colPrice, row, money("Price"), VtQuantityDecimals);
        MoneyCell(colQuantity, row, money("Quantity"), VtQuantityDecimals);
        MoneyCell(colFee, row, money("Fee"));
        // The union names its columns after the first select: the listed
        // side's pair reads as DebitA, CreditA.
        MoneyCell(colAmount, row, money("DebitA") + money("CreditA"));
        // The gain is taken as stored in IParam; it is not worked out from price, quantity and
        // fee.
        MoneyCell(colMargin, row, money("IParam"));
        AssignCells(colAcctName, row, NullToStr(q->Value(QStringLiteral("AcctName"))));
        AssignCells(colPayee, row, NullToStr(q->Value(QStringLiteral("Payee"))));
        AssignCells(colComment, row, NullToStr(q->Value(QStringLiteral("Comment"))));
        AssignCells(colTranID, row, NullToStr(q->Value(QStringLiteral("TranID"))));
        AssignCells(colTranType, row, NullToStr(q->Value(QStringLiteral("TranType"))));
    }
    VtGlobalObject()->CloseSql(q);
    // The footer is added even when no record was found, which is why rbnnoneClick allows for it
    // when it looks for data rows.
    g->AddFooterRow();
    // The chosen grouping holds through every refresh.
    rbnnoneClick(FGroupTag);
    g->setUpdatesEnabled(true);
}

void TReportDetailInvestPage::rbnnoneClick(int ATag)
{
    // Remembered so that ShowGrid can apply the same grouping after a refill.
    FGroupTag = ATag;
    VtGrid *g = GridReport;
    // Any earlier grouping is undone first, since ATag is a column number of the ungrouped grid
    // and groupings must not pile up.
    g->UnGroup();
    // At least one data row is required: an empty grid with a footer has 2 rows, and 2 > 2 fails,
    // while one record makes 3 > 2. The date column can take the group caption because none of the
    // radio buttons groups by it.
    if (ATag > 0 && g->RowCount() > 1 + (g->FooterRow() > 0 ? 1 : 0))
        g->Group(ATag, {}, colTranDate, true);
    // Runs for the ungrouped view too, so the hidden columns and the fitted widths match whichever
    // layout is now shown.
    InitHideCols();
    FinishFill();
}

void TReportDetailInvestPage::GridReportDblClickCell(int ARow, int ACol)
{
    // Group and footer rows carry no transaction, so a double click or Enter there does nothing.
    if (!IsDataRow(ARow))
        return;
    EditLineTransaction(ARow, ACol);
}
