#include "ReportMasterInexFrm.h"

#include "ModalFrm.h"
#include "ReportOptionFrm.h"
#include "VtDateEdit.h"
#include "VtDateUtils.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtEntryServices.h"
#include "VtTheme.h"
#include "VtTranObjectCategory.h"

#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegend>
#include <QMenu>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

// The grid's columns.
enum : int {
    colFlag,
    colName,
    colAmount,
    colCount,
    colPercent,
    colMonthAvg,
    colDayAvg,
    colID,
    colType,
    colCount_
};

// A quotient of an amount, rounded to four decimals.
Money Divide(Money AValue, double ADivisor)
{
    return Money::FromDouble(AValue.ToDouble() / ADivisor);
}

} // namespace

TReportSql VtInexReportFilter(TReportBasicForm *APage, const TDateTime &AFromDate, const TDateTime &AEndDate)
{
    TReportFilter option;
    option.InitParam();
    option.InitDate(AFromDate, AEndDate);
    option.ShowDate = false;
    if (!ShowReportOptionDlg(option)) {
        APage->SetFilterImage(kReportFilterOffImage);
        return TReportSql();
    }
    TReportSql s;
    s += option.GenBasicAmountStr(QStringLiteral("(A.Debit+A.Credit)"));
    s += option.GenBasicTagStr(QStringLiteral("D.TranTag"));
    s += option.GenBasicCommentStr(QStringLiteral("D.Comment"));
    s += option.GenAcctStr(QStringLiteral("A.RelateAcct"));
    s += option.GenCateStr(QStringLiteral("A.AcctID"));
    s += option.GenCurrStr(QStringLiteral("A.CurrID"));
    s += option.GenSecuStr(QStringLiteral("A.ObjeID"));
    s += option.GenPayeeStr(QStringLiteral("D.Payee"));
    APage->SetFilterImage(kReportFilterOnImage);
    return s;
}

TReportSql VtCategoryIdList(int ACategoryID)
{
    QStringList marks;
    QVariantList ids;
    TInexCategory *list = VtGlobalObject()->InexCategoryList();
    for (int i = 0; i < list->Count(); ++i) {
        TInexCategoryItem *item = list->Items(i);
        if (item->ParentID() == ACategoryID || item->ID() == ACategoryID) {
            marks << QStringLiteral(":P");
            ids << item->ID();
        }
    }
    return TReportSql(QStringLiteral("(") + marks.join(QLatin1Char(',')) + QStringLiteral(")"), ids);
}

TReportMasterInexPage::TReportMasterInexPage(QWidget *parent) : TReportBasicForm(parent)
{
    lblreporttitle->setText(QStringLiteral("收支统计表"));

    // the top strip: unit, sheet buttons
    auto *top = new QHBoxLayout(TopStrip());
    top->setContentsMargins(0, 0, 0, 0);
    lblcurrency = new QLabel(TopStrip());
    lblcurrency->setObjectName(QStringLiteral("lblcurrency"));
    top->addWidget(lblcurrency);
    btntabdetail = new QToolButton(TopStrip());
    btntabdetail->setObjectName(QStringLiteral("btntabdetail"));
    btntabdetail->setText(QStringLiteral("报表"));
    btntabmaster = new QToolButton(TopStrip());
    btntabmaster->setObjectName(QStringLiteral("btntabmaster"));
    btntabmaster->setText(QStringLiteral("图表"));
    for (QToolButton *b : {btntabdetail, btntabmaster}) {
        b->setCheckable(true);
        b->setAutoExclusive(true);
        top->addWidget(b);
    }
    btntabdetail->setChecked(true);
    connect(btntabdetail, &QToolButton::clicked, this, &TReportMasterInexPage::btntabdetailClick);
    connect(btntabmaster, &QToolButton::clicked, this, &TReportMasterInexPage::btntabmasterClick);
    if (TGlobalObject *g = VtGlobalObject()) {
        lblcurrency->setText(QStringLiteral("单位：")
                             + NullToStr(g->SqlOneValue(QStringLiteral("SELECT ChineseName FROM ObjeCurrency WHERE ObjeID=:ID"),
                                                        QVariantList{g->Code().SC_BASECURR()})));
    }

    // the option strip: range, dates, second level
    auto *options = new QHBoxLayout(OptionStrip());
    options->setContentsMargins(0, 0, 0, 0);
    cbxdateselect = new QComboBox(OptionStrip());
    cbxdateselect->setObjectName(QStringLiteral("cbxdateselect"));
    vclfromdate = new TVtDateEdit(OptionStrip());
    vclfromdate->setObjectName(QStringLiteral("vclfromdate"));
    vclenddate = new TVtDateEdit(OptionStrip());
    vclenddate->setObjectName(QStringLiteral("vclenddate"));
    vclsubcategory = new QCheckBox(QStringLiteral("显示二级收支"), OptionStrip());
    vclsubcategory->setObjectName(QStringLiteral("vclsubcategory"));
    vclsubcategory->setChecked(true);
    options->addWidget(cbxdateselect);
    options->addWidget(new QLabel(QStringLiteral("从"), OptionStrip()));
    options->addWidget(vclfromdate);
    options->addWidget(new QLabel(QStringLiteral("至"), OptionStrip()));
    options->addWidget(vclenddate);
    options->addWidget(vclsubcategory);
    options->addStretch(1);
    connect(cbxdateselect, qOverload<int>(&QComboBox::activated), this, &TReportMasterInexPage::cbxdateselectSelect);

    // the task panel: nature of the figures
    auto *tasks = new QVBoxLayout(TaskExtra());
    tasks->setContentsMargins(0, 0, 0, 0);
    auto *nature = new QLabel(QStringLiteral("收支性质"), TaskExtra());
    VtSetTextRole(nature, QStringLiteral("section"));
    rbtActualInex = new QRadioButton(QStringLiteral("实际收支"), TaskExtra());
    rbtActualInex->setObjectName(QStringLiteral("rbtActualInex"));
    rbtActualInex->setChecked(true);
    rbtCashFlow = new QRadioButton(QStringLiteral("现金流量"), TaskExtra());
    rbtCashFlow->setObjectName(QStringLiteral("rbtCashFlow"));
    tasks->addWidget(nature);
    tasks->addWidget(rbtActualInex);
    tasks->addWidget(rbtCashFlow);

    // the grid
    GridReport->SetColCount(colCount_);
    GridReport->SetHeaders({QString(), QStringLiteral("收支项目"), QStringLiteral("金额"), QStringLiteral("笔数"),
                            QStringLiteral("占比%"), QStringLiteral("月均"), QStringLiteral("日均"),
                            QStringLiteral("收支代码"), QStringLiteral("收支类型")});
    // wide enough for six-figure amounts with their decimals
    const int widths[] = {0, 180, 110, 60, 80, 100, 90, 0, 0};
    for (int c = 0; c < colCount_; ++c) {
        GridReport->SetColWidths(c, widths[c]);
        if (c >= colAmount && c <= colDayAvg)
            GridReport->SetColumnAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    connect(GridReport, &VtGrid::DblClickCell, this, &TReportMasterInexPage::GridReportDblClickCell);

    // the chart sheet: two pies side by side
    auto *charts = new QHBoxLayout(tstchart);
    chartincome = NewPie(QStringLiteral("chartincome"), QStringLiteral("收入"), incomeseries, simprintincome,
                         QStringLiteral("simprintincome"));
    Chartexpense = NewPie(QStringLiteral("Chartexpense"), QStringLiteral("支出"), expenseseries, simprintexpense,
                          QStringLiteral("simprintexpense"));
    charts->addWidget(chartincome->parentWidget());
    charts->addWidget(Chartexpense->parentWidget());
}

TReportMasterInexPage::~TReportMasterInexPage() = default;

QChartView *TReportMasterInexPage::NewPie(const QString &AName, const QString &ATitle, QPieSeries *&ASeries,
                                          QToolButton *&APrint, const QString &APrintName)
{
    auto *panel = new QWidget(tstchart);
    panel->setObjectName(AName + QStringLiteral("panel"));
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *head = new QHBoxLayout();
    auto *title = new QLabel(ATitle, panel);
    VtSetTextRole(title, QStringLiteral("section"));
    head->addWidget(title);
    head->addStretch(1);
    auto *menuButton = new QToolButton(panel);
    menuButton->setText(QStringLiteral("选项"));
    menuButton->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(menuButton);
    QAction *print = menu->addAction(VtIcon(QStringLiteral("print")), QStringLiteral("打印"));
    print->setObjectName(APrintName);
    menuButton->setMenu(menu);
    APrint = menuButton;
    APrint->setObjectName(APrintName);
    head->addWidget(menuButton);
    layout->addLayout(head);

    auto *chart = new QChart();
    ResetChart(chart);
    ASeries = new QPieSeries(chart);
    ASeries->setObjectName(AName + QStringLiteral("series"));
    chart->addSeries(ASeries);
    chart->legend()->setVisible(true);
    chart->legend()->setAlignment(Qt::AlignRight);
    // room for a category name and its share beside the pie
    chart->legend()->setMinimumWidth(190);
    auto *view = new QChartView(chart, panel);
    view->setObjectName(AName);
    view->setRenderHint(QPainter::Antialiasing);
    layout->addWidget(view, 1);
    // the marks tip: label, share and value under the mouse
    connect(ASeries, &QPieSeries::hovered, view, [view](QPieSlice *slice, bool state) {
        if (!state) {
            QToolTip::hideText();
            return;
        }
        QToolTip::showText(QCursor::pos(),
                           slice->property("vtName").toString() + QStringLiteral("\n")
                               + QString::number(slice->percentage() * 100, 'f', 2) + QStringLiteral("%  ")
                               + MoneyToStr(Money::FromDouble(slice->value()), false),
                           view);
        slice->setExploded(true);
    });
    connect(ASeries, &QPieSeries::hovered, view, [](QPieSlice *slice, bool state) {
        if (!state)
            slice->setExploded(false);
    });
    connect(print, &QAction::triggered, this, [this, view] { PrintChart(view); });
    return view;
}

void TReportMasterInexPage::InitializeVcl()
{
    TReportBasicForm::InitializeVcl();
    if (FVclDone)
        return;
    FVclDone = true;
    FillDateRangeItems(cbxdateselect);
    const TDateTime today = TDateTime::Today();
    vclfromdate->SetDate(VtDateTime()->FYStartOfYear(today));
    vclenddate->SetDate(VtDateTime()->FYEndOfYear(today).DateOnly());
}

void TReportMasterInexPage::cbxdateselectSelect(int AIndex)
{
    TDateTime from;
    TDateTime end;
    GetDateRangeByIndex(AIndex, from, end);
    vclfromdate->SetDate(from);
    vclenddate->SetDate(end);
}

void TReportMasterInexPage::btntabdetailClick()
{
    ShowGridSheet();
    btntabdetail->setChecked(true);
    ShowGrid();
}

void TReportMasterInexPage::btntabmasterClick()
{
    ShowChartSheet();
    btntabmaster->setChecked(true);
    ShowChart();
}

void TReportMasterInexPage::GetSqlText(QString &ASql)
{
    const QString amount = SqlCaseWhen(QStringLiteral("B.CategoryType=0"), QStringLiteral("C.Price*A.Credit"),
                                       QStringLiteral("C.Price*A.Debit"));
    const QString from = QStringLiteral(" FROM TranBill A,InexCategory B,ObjeList C,TranDetail D")
                         + QStringLiteral(" WHERE A.AcctID=B.CategoryID AND A.CurrID=C.ObjeID AND");
    ASql = QStringLiteral(" SELECT G.ItemID,W.ParentID,G.CategoryType,W.InexAttr,W.CategoryName,G.TotalAmount,G.TotalCount  FROM")
           + QStringLiteral(" (SELECT E.ItemID,F.CategoryType,Sum(E.Amount) AS TotalAmount,Count(E.ItemID) AS TotalCount  FROM")
           + QStringLiteral(" (SELECT B.ParentID AS ItemID,A.TranDate,A.CurrID,") + amount + QStringLiteral("  AS Amount")
           + from + QStringLiteral(" A.DetailID=D.DetailID AND A.AcctID>0 AND B.ParentID>0   %s")
           + QStringLiteral(" UNION  ALL")
           + QStringLiteral(" SELECT B.CategoryID AS ItemID,A.TranDate,A.CurrID,") + amount + QStringLiteral("  AS Amount")
           + from + QStringLiteral(" A.DetailID=D.DetailID AND A.AcctID>0   %s)")
           + QStringLiteral(" AS E,InexCategory  F WHERE E.ItemID=F.CategoryID")
           + QStringLiteral(" GROUP BY  E.ItemID,F.CategoryType)   AS G,")
           + QStringLiteral(" InexCategory W WHERE G.ItemID=W.CategoryID ORDER  BY W.CategoryType,W.ListOrder");
}

void TReportMasterInexPage::GetSimpleStr(TReportSql &AStr)
{
    AStr = GenDateRangeStr(QStringLiteral("A.TranDate"), vclfromdate->Date(), vclenddate->Date());
    AStr += rbtActualInex->isChecked() ? QStringLiteral(" AND A.GainLoss<>0") : QStringLiteral(" AND A.CashFlow<>0");
}

void TReportMasterInexPage::GetFilterStr(TReportSql &AStr)
{
    AStr = VtInexReportFilter(this, vclfromdate->Date(), vclenddate->Date());
}

void TReportMasterInexPage::InitHideCols()
{
    TReportBasicForm::InitHideCols();
    ClearHideCols();
    AddHideCol(colID);
    AddHideCol(colType);
}

int TReportMasterInexPage::GetDayCount() const
{
    return TVtDateTime::DaysBetween(vclfromdate->Date().DateOnly(), vclenddate->Date().DateOnly()) + 1;
}

float TReportMasterInexPage::GetMonthCount() const
{
    return float(GetDayCount()) / 30.4375f;
}

void TReportMasterInexPage::ClearSums()
{
    InSum = Money();
    ExSum = Money();
    InCount = 0;
    ExCount = 0;
}

void TReportMasterInexPage::ShowGrid()
{
    ClearSums();
    const int D = GetDayCount();
    const float M = GetMonthCount();
    const int inexLow = VtGlobalObject()->Code().SC_InExLow();

    struct TRow
    {
        QString Name;
        Money Amount;
        int Count;
        int ID;
        int Type;
    };
    QList<TRow> income;
    QList<TRow> expense;
    TVtQueryPtr q = OpenReportSql();
    for (q->First(); !q->Eof(); q->Next()) {
        const bool firstLevel = q->Value(QStringLiteral("ParentID")).toLongLong() < inexLow;
        const int type = NullToInt(q->Value(QStringLiteral("CategoryType")));
        const Money amount = NullToCurr(q->Value(QStringLiteral("TotalAmount")));
        const int count = NullToInt(q->Value(QStringLiteral("TotalCount")));
        if (firstLevel) {
            if (type == 0) {
                InSum += amount;
                InCount += count;
            } else {
                ExSum += amount;
                ExCount += count;
            }
        }
        if (!firstLevel && !vclsubcategory->isChecked())
            continue;
        TRow row{(firstLevel ? QString() : QStringLiteral("    ")) + NullToStr(q->Value(QStringLiteral("CategoryName"))),
                 amount, count, NullToInt(q->Value(QStringLiteral("ItemID"))), type};
        (type == 0 ? income : expense) << row;
    }
    VtGlobalObject()->CloseSql(q);

    GridReport->setUpdatesEnabled(false);
    GridReport->ClearRows();
    GridReport->SetRowCount(income.size() + expense.size() + 4);
    const QColor incomeColor = QColor::fromRgb(VtThemeColor::Income);
    const QColor expenseColor = QColor::fromRgb(VtThemeColor::Expense);
    auto writeFigures = [&](int r, Money amount, int count) {
        AssignCells(colAmount, r, amount);
        AssignCells(colCount, r, count);
        if (M != 0)
            AssignCells(colMonthAvg, r, Divide(amount, double(M)));
        if (D != 0)
            AssignCells(colDayAvg, r, Divide(amount, D));
    };
    int r = 1;
    auto writeRows = [&](const QList<TRow> &rows, Money total) {
        for (const TRow &row : rows) {
            AssignCells(colName, r, row.Name);
            writeFigures(r, row.Amount, row.Count);
            AssignCells(colID, r, row.ID);
            AssignCells(colType, r, row.Type);
            GridReport->SetFontColor(colAmount, r, row.Type == 1 ? expenseColor : incomeColor);
            // the share of the amount as shown, of the whole income or expense
            if (!total.IsZero()) {
                const Money shown = Money::Parse(GridReport->Cells(colAmount, r).remove(QLatin1Char(','))).value_or(Money());
                AssignCells(colPercent, r, Divide(shown, total.ToDouble() / 100));
            }
            ++r;
        }
    };
    auto writeTotal = [&](const QString &caption, int marker, Money sum, int count) {
        AssignCells(colName, r, caption);
        writeFigures(r, sum, count);
        const Money both = InSum + ExSum;
        if (!both.IsZero())
            AssignCells(colPercent, r, Divide(sum, both.ToDouble() / 100));
        AssignCells(colID, r, marker);
        AssignCells(colType, r, 0);
        for (int c = 0; c < colCount_; ++c)
            GridReport->SetCellBold(c, r, true);
        ++r;
    };
    writeRows(income, InSum);
    writeTotal(QStringLiteral("收入合计："), 0, InSum, InCount);
    writeRows(expense, ExSum);
    writeTotal(QStringLiteral("支出合计："), 1, ExSum, ExCount);
    ShowMarginRow(r);
    GridReport->setUpdatesEnabled(true);
}

void TReportMasterInexPage::ShowMarginRow(int ARow)
{
    const Money margin = InSum - ExSum;
    AssignCells(colName, ARow, QStringLiteral("收支差额："));
    AssignCells(colAmount, ARow, margin < Money() ? -margin : margin);
    AssignCells(colCount, ARow, InCount + ExCount);
    AssignCells(colID, ARow, 2);
    if (ExSum > InSum)
        GridReport->SetFontColor(colAmount, ARow, QColor::fromRgb(VtThemeColor::Expense));
    for (int c = 0; c < colCount_; ++c)
        GridReport->SetCellBold(c, ARow, true);
}

void TReportMasterInexPage::ShowChart()
{
    ClearSums();
    incomeseries->clear();
    expenseseries->clear();
    const int inexLow = VtGlobalObject()->Code().SC_InExLow();
    const bool second = vclsubcategory->isChecked();
    TVtQueryPtr q = OpenReportSql();
    for (q->First(); !q->Eof(); q->Next()) {
        const bool firstLevel = q->Value(QStringLiteral("ParentID")).toLongLong() < inexLow;
        const int type = NullToInt(q->Value(QStringLiteral("CategoryType")));
        const Money amount = NullToCurr(q->Value(QStringLiteral("TotalAmount")));
        if (firstLevel) {
            if (type == 0) {
                InSum += amount;
                InCount += NullToInt(q->Value(QStringLiteral("TotalCount")));
            } else {
                ExSum += amount;
                ExCount += NullToInt(q->Value(QStringLiteral("TotalCount")));
            }
        }
        // one level per pie, so nothing counts twice
        if (firstLevel == second)
            continue;
        const QString name = NullToStr(q->Value(QStringLiteral("CategoryName")));
        QPieSeries *series = type == 0 ? incomeseries : expenseseries;
        QPieSlice *slice = series->append(name, amount.ToDouble());
        slice->setProperty("vtName", name);
        slice->setLabel(name);
    }
    VtGlobalObject()->CloseSql(q);
    for (QPieSeries *series : {incomeseries, expenseseries}) {
        for (QPieSlice *slice : series->slices())
            slice->setLabel(slice->property("vtName").toString() + QStringLiteral(" ")
                            + QString::number(slice->percentage() * 100, 'f', 1) + QStringLiteral("%"));
        series->setLabelsVisible(false); // the legend names the slices
    }
}

void TReportMasterInexPage::PrintChart(QChartView *AChart)
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (VtExecModal(dialog) != QDialog::Accepted)
        return;
    QPainter painter(&printer);
    AChart->render(&painter);
}

void TReportMasterInexPage::GridReportDblClickCell(int ARow, int)
{
    if (ARow <= 0 || ARow >= GridReport->RowCount())
        return;
    const QString idText = GridReport->Cells(colID, ARow);
    if (idText.isEmpty())
        return;
    const int id = TextToInt(idText);
    TInexCategory *list = VtGlobalObject()->InexCategoryList();
    auto *item = static_cast<TInexCategoryItem *>(list->FindItemID(id));
    if (!item)
        return;
    TReportSql s(QStringLiteral(
        " SELECT a.TranID,a.TranDate,a.TranType,c.AcctName,e.ChineseName,a.Debit AS Credit,a.Credit AS Debit,"
        "a.Debit*e.price AS MCredit,a.Credit*e.price AS MDebit,f.CategoryName AS FullName,d.Payee,d.Comment"
        " FROM TranBill a,TypeTran b,AcctBasic c,ObjeCurrency e,TranDetail d,InexCategory f"
        " WHERE a.TranType=b.TypeID AND a.AcctID=f.CategoryID AND a.CurrID=e.ObjeID AND a.TranID=d.TranID"
        " AND a.RelateAcct=c.AcctID"));
    if (item->InexAttr() == 1)
        s += QStringLiteral(" AND a.AcctID=d.CategoryID");
    if (item->HasChild()) {
        s += QStringLiteral(" AND a.AcctID IN ");
        s += GetCategoryIdList(id);
    } else {
        s += QStringLiteral(" AND a.AcctID=");
        s.Bind(id);
    }
    s += FilterStr + QStringLiteral(" ") + SimpleStr;
    s += QStringLiteral(" ORDER BY a.TranDate");
    ShowTranDetail(s.Text, s.Values);
}
