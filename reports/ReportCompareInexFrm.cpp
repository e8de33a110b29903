/*
 * Compares income and expense by category over two periods. One SQL text holds a marker for each
 * period; Statement replaces the markers with the filter and period conditions, and the finished
 * statement is kept in ReportSql. The grid and the chart each open the report query for themselves
 * and read both sums by field position, so the column order of the SELECT is shared by all three
 * places. The chart data stays in three parallel lists, which lets paging move the visible range
 * without a new query. A double click on a period's amount builds a separate statement for the
 * transactions behind it.
 */
#include "ReportCompareInexFrm.h"

#include "VtChartPalette.h"
#include "VtDateEdit.h"
#include "VtEntryServices.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtTheme.h"

#include <QBarCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace {

// Grid columns in the order of the header texts and the widths array in the constructor; a new
// column has to be added in all three places. colCount_ is the number of columns, not a column.
enum : int { colID, colType, colName, colFirst, colSecond, colMargin, colCount_ };

// Categories shown at once on the chart.
constexpr int kBarsShown = 8;

// Month and day are padded to two digits, so 5 March 2024 reads 2024年03月05日.
QString HeaderDate(const TDateTime &ADate)
{
    return QStringLiteral("%1年%2月%3日")
        .arg(ADate.Year())
        .arg(ADate.Month(), 2, 10, QLatin1Char('0'))
        .arg(ADate.Day(), 2, 10, QLatin1Char('0'));
}

// Drag with the left button pans the bars sideways.
class PanView : public QChartView
{
public:
    // APan receives a signed number of whole categories: positive when the mouse moves left, which
    // brings later bars into view.
    PanView(QChart *AChart, QWidget *AParent, std::function<void(int)> APan)
        : QChartView(AChart, AParent), FPan(std::move(APan))
    {
    }

protected:
    void mousePressEvent(QMouseEvent *AEvent) override
    {
        FLastX = AEvent->position().x();
        QChartView::mousePressEvent(AEvent);
    }
    void mouseMoveEvent(QMouseEvent *AEvent) override
    {
        if (AEvent->buttons() & Qt::LeftButton) {
            // The width of one category on the plot. The floor of 40 pixels keeps the divisor
            // above zero and a narrow chart from racing along.
            const double step = std::max(40.0, chart()->plotArea().width() / kBarsShown);
            const int moved = int((FLastX - AEvent->position().x()) / step);
            if (moved != 0) {
                // Only the whole steps are used up, and the rest counts towards the next move.
                // With a step of 100, a drag from 500 to 270 gives 2 categories and leaves FLastX
                // at 300, so 30 pixels carry over.
                FLastX -= moved * step;
                FPan(moved);
            }
        }
        QChartView::mouseMoveEvent(AEvent);
    }

private:
    std::function<void(int)> FPan;
    double FLastX = 0;
};

} // namespace

TReportCompareInexPage::TReportCompareInexPage(QWidget *parent) : TInexReportForm(parent)
{
    lblreporttitle->setText(QStringLiteral("两段时间收支对比"));
    AddSheetButtons();

    // the two periods, one line each
    auto *lines = new QVBoxLayout();
    auto *first = new QHBoxLayout();
    auto *second = new QHBoxLayout();
    lines->addLayout(first);
    lines->addLayout(second);
    OptionLayout()->addLayout(lines);
    OptionLayout()->addStretch(1);
    AddRangeEdits(QStringLiteral("第一时间段："), cbxdateselect1, vclfromdate, vclenddate, QStringLiteral("1"), first);
    vclfromdate->setObjectName(QStringLiteral("vclfromdate"));
    vclenddate->setObjectName(QStringLiteral("vclenddate"));
    AddRangeEdits(QStringLiteral("第二时间段："), cbxdateselect2, vclfromdate2, vclenddate2, QStringLiteral("2"), second);
    first->addStretch(1);
    second->addStretch(1);

    AddTaskGroup(QStringLiteral("报表选项"));
    vclsubcategory = new QCheckBox(QStringLiteral("包括二级收支"), TaskExtra());
    vclsubcategory->setObjectName(QStringLiteral("vclsubcategory"));
    vclsubcategory->setChecked(true);
    AddTask(vclsubcategory);
    AddNatureGroup();
    NoteCurrentRates();

    GridReport->SetColCount(colCount_);
    GridReport->SetHeaders({QStringLiteral("收支代码"), QStringLiteral("收支类型"), QStringLiteral("收支名称"),
                            QStringLiteral("第一时间段"), QStringLiteral("第二时间段"), QStringLiteral("差额")});
    // wide enough for a custom period's two dates in the header
    const int widths[] = {0, 0, 170, 240, 240, 130};
    for (int c = 0; c < colCount_; ++c)
        GridReport->SetColWidths(c, widths[c]);
    for (int c = colFirst; c <= colMargin; ++c)
        GridReport->SetColumnAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    GridReport->setSelectionBehavior(QAbstractItemView::SelectItems);
    GridReport->horizontalHeader()->setSectionsMovable(true);
    connect(GridReport, &VtGrid::DblClickCell, this, &TReportCompareInexPage::GridReportDblClickCell);

    // the chart sheet: "对比图" with its paging and zoom
    auto *layout = new QVBoxLayout(tstchart);
    auto *chart = new QChart();
    // the view pans the bars with the mouse
    chartincome = new PanView(chart, tstchart, [this](int ACategories) { PageChart(ACategories); });
    TInexChartPanel panel = NewChartPanel(tstchart, QStringLiteral("chartincome"), QStringLiteral("对比图"), chart,
                                          QStringLiteral("simprintincome"), chartincome);
    auto tool = [&](const char *name, const QString &caption, const QString &tip) {
        auto *b = new QToolButton(panel.Panel);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(caption);
        b->setToolTip(tip);
        // Inserted in front of the head's last item, so that item stays at the end and the buttons
        // stand in the order they are created.
        panel.Head->insertWidget(panel.Head->count() - 1, b);
        return b;
    };
    SpTBXItem4 = tool("SpTBXItem4", QStringLiteral("左翻页"), QStringLiteral("前三个收支项目"));
    SpTBXItem3 = tool("SpTBXItem3", QStringLiteral("右翻页"), QStringLiteral("后三个收支项目"));
    SpTBXItem2 = tool("SpTBXItem2", QStringLiteral("放大"), QStringLiteral("放大到110%"));
    SpTBXItem1 = tool("SpTBXItem1", QStringLiteral("缩小"), QStringLiteral("缩小到90%"));
    connect(SpTBXItem1, &QToolButton::clicked, this, [this] { ZoomChart(0.9); });
    connect(SpTBXItem2, &QToolButton::clicked, this, [this] { ZoomChart(1.1); });
    // Three of the eight visible categories are replaced at a time, so five stay in view for
    // orientation.
    connect(SpTBXItem3, &QToolButton::clicked, this, [this] { PageChart(3); });
    connect(SpTBXItem4, &QToolButton::clicked, this, [this] { PageChart(-3); });
    layout->addWidget(panel.Panel, 1);
    SetEmptyNote(QStringLiteral("两个时间段都没有收支记录，请换时间段后按“刷新报表”"));
}

TReportCompareInexPage::~TReportCompareInexPage() = default;

void TReportCompareInexPage::InitializeVcl()
{
    TReportBasicForm::InitializeVcl();
    // The defaults below are set only while FirstVcl() is true; otherwise the periods already
    // chosen stay as they are.
    if (!FirstVcl())
        return;
    FillDateRangeItems(cbxdateselect1);
    FillDateRangeItems(cbxdateselect2);
    // The same index goes to the combo box and to GetDateRangeByIndex below. Change both together,
    // or the name shown and the dates used will differ.
    cbxdateselect1->setCurrentIndex(3);
    cbxdateselect2->setCurrentIndex(7);
    TDateTime from;
    TDateTime end;
    GetDateRangeByIndex(3, from, end);
    vclfromdate->SetDate(from);
    vclenddate->SetDate(end);
    GetDateRangeByIndex(7, from, end);
    vclfromdate2->SetDate(from);
    vclenddate2->SetDate(end);
}

// Hands out the text with the details joined and with "%s1" and "%s2" still in it; it cannot run
// until both are replaced.
void TReportCompareInexPage::GetSqlText(QString &ASql)
{
    ASql = SqlText(true);
}

// Builds the statement in layers. Each half sums one period by category and puts 0 in the other
// period's column; the outer SUM then folds the two into one row. A category with 100 in the first
// period and 80 in the second arrives as (100, 0) and (0, 80) and leaves as (100, 80), and one
// used in a single period still appears, with 0 for the other.
QString TReportCompareInexPage::SqlText(bool ADetails) const
{
    // Type 0 takes the credit side and the other types the debit side, each multiplied by the
    // price of the line's currency.
    const QString amount = SqlCaseWhen(QStringLiteral("B.CategoryType=0"), QStringLiteral("C.Price*A.Credit"),
                                       QStringLiteral("C.Price*A.Debit"));
    const QString from = VtInexLinesFrom(ADetails, QStringLiteral(",ObjeList C")) + QStringLiteral(" AND A.CurrID=C.ObjeID");
    // Lists a line once under its category and, if that has a parent, once more under the parent:
    // 100 booked on category 12 below 5 counts 100 for both. UNION ALL is needed because equal
    // lines must all be summed. The marker stands in both branches, so its conditions and their
    // values are needed twice.
    auto half = [&](const QString &marker) {
        return QStringLiteral(" (SELECT B.ParentID AS ItemID,A.TranDate,A.CurrID,") + amount + QStringLiteral(" AS Amount")
               + from + QStringLiteral(" AND B.ParentID>0  ") + marker
               + QStringLiteral("  UNION ALL ") + QStringLiteral("  SELECT B.CategoryID AS ItemID,A.TranDate,A.CurrID,")
               + amount + QStringLiteral(" AS Amount") + from + QStringLiteral("  ")
               + marker + QStringLiteral(")") + QStringLiteral("  AS H  GROUP BY  H.ItemID");
    };
    // A1 and A2 must remain the fifth and sixth columns, as ShowGrid and ShowChart read them as
    // Fields(4) and Fields(5).
    return QStringLiteral("SELECT M.ItemID,M.ParentID,M.CategoryName,M.CategoryType,A1,A2 FROM (SELECT X.ItemID,Y.ParentID,"
                          "Y.CategoryName, Y.CategoryType,SUM(X.Amount1) AS A1,SUM(X.Amount2) AS A2 FROM (SELECT H.ItemID,"
                          "SUM(Amount) AS Amount1, 0 AS Amount2  FROM")
           + half(QStringLiteral("%s1")) + QStringLiteral("  UNION ALL")
           + QStringLiteral("  SELECT H.ItemID,0 AS Amount1,SUM(Amount) AS Amount2 FROM") + half(QStringLiteral("%s2"))
           + QStringLiteral(")  AS X,InexCategory Y  WHERE X.ItemID=Y.CategoryID")
           + QStringLiteral("  GROUP BY X.ItemID,Y.CategoryName, Y.CategoryType,Y.ParentID) AS M,InexCategory N")
           + QStringLiteral("  WHERE M.ItemID=N.CategoryID ORDER BY N.CategoryType,N.InexAttr,N.ListOrder");
}

// Any value other than 1 means the second period. The nature condition is added to both, so the
// two columns are always restricted alike.
TReportSql TReportCompareInexPage::PeriodStr(int APeriod) const
{
    TReportSql s = APeriod == 1 ? GenDateRangeStr(QStringLiteral("A.TranDate"), vclfromdate->Date(), vclenddate->Date())
                                : GenDateRangeStr(QStringLiteral("A.TranDate"), vclfromdate2->Date(), vclenddate2->Date());
    s += NatureStr();
    return s;
}

// Both periods get the same filter, each followed by its own dates. An empty AFilter leaves just
// the period conditions.
TReportSql TReportCompareInexPage::Statement(const TReportSql &AFilter)
{
    // The details are joined only for a filter that reads them; the
    // periods' own conditions never do.
    const QString text = SqlText(VtReadsDetail(AFilter));
    // "%s1" first, then "%s2"; what was put in is never looked at again,
    // and no user text is ever in the text: the values follow it in order.
    const TReportSql firstDone =
        VtSqlReplace(TReportSql(text), QStringLiteral("%s1"), AFilter + QStringLiteral(" ") + PeriodStr(1));
    return VtSqlReplace(firstDone, QStringLiteral("%s2"), AFilter + QStringLiteral(" ") + PeriodStr(2));
}

// Returns the whole statement, while GetFilterStr returns only the filter and leaves the statement
// in ReportSql.
void TReportCompareInexPage::GetSimpleStr(TReportSql &AStr)
{
    ReportSql = Statement(TReportSql());
    AStr = ReportSql;
}

void TReportCompareInexPage::GetFilterStr(TReportSql &AStr)
{
    AStr = VtInexReportFilter(this, vclfromdate->Date(), vclenddate->Date());
    ReportSql = Statement(AStr);
}

// Rebuilds the statement from the current dates and options. FilterStr is left out, not cleared,
// while the filter image shows it as off.
void TReportCompareInexPage::BuildReportSql()
{
    SimpleStr = PeriodStr(1);
    ReportSql = Statement(FilterImage() == kReportFilterOffImage ? TReportSql() : FilterStr);
}

void TReportCompareInexPage::InitHideCols()
{
    TReportBasicForm::InitHideCols();
    // Drops whatever the base class has hidden, so the two columns added here are the full list.
    // Their cells are still filled, and the double click reads the category from colID.
    ClearHideCols();
    AddHideCol(colID);
    AddHideCol(colType);
}

// Reads all rows first, split into income and expense, and writes them afterwards, because the
// number of grid rows and the totals are known only at the end.
void TReportCompareInexPage::ShowGrid()
{
    Sum1 = Money();
    Sum2 = Money();
    const int inexLow = VtGlobalObject()->Code().SC_InExLow();
    struct TRow
    {
        int ID;
        int Type;
        QString Name;
        Money A1;
        Money A2;
    };
    QList<TRow> income;
    QList<TRow> expense;
    Money in1, in2, ex1, ex2;
    TVtQueryPtr q = OpenReportSql();
    for (q->First(); !q->Eof(); q->Next()) {
        TRow row{NullToInt(q->Value(QStringLiteral("ItemID"))), NullToInt(q->Value(QStringLiteral("CategoryType"))),
                 NullToStr(q->Value(QStringLiteral("CategoryName"))),
                 // the two amounts by position, whatever their names
                 Money::FromDouble(NullToFloat(q->Fields(4).Value())),
                 Money::FromDouble(NullToFloat(q->Fields(5).Value()))};
        // A parent below SC_InExLow marks a first-level category. Only these go into the totals,
        // since the query has already added the second level to them: with 100 on category 12
        // below 5, adding both rows would give 200.
        const bool firstLevel = q->Value(QStringLiteral("ParentID")).toLongLong() < inexLow;
        if (firstLevel) {
            (row.Type == 0 ? in1 : ex1) += row.A1;
            (row.Type == 0 ? in2 : ex2) += row.A2;
        } else {
            // Hiding the second level leaves the totals unchanged, because its amounts are
            // contained in the parent rows.
            if (!vclsubcategory->isChecked())
                continue;
            row.Name = QStringLiteral("    ") + row.Name;
        }
        (row.Type == 0 ? income : expense) << row;
    }
    VtGlobalObject()->CloseSql(q);

    GridReport->setUpdatesEnabled(false);
    GridReport->ClearRows();
    // The four extra rows are the header in row 0 and the three total lines. Two income and three
    // expense rows give 9, and the writing below fills rows 1 to 8.
    GridReport->SetRowCount(income.size() + expense.size() + 4);
    int r = 1;
    auto write = [&](const QString &id, const QString &type, const QString &name, Money a1, Money a2, bool bold) {
        AssignCells(colID, r, id);
        AssignCells(colType, r, type);
        AssignCells(colName, r, name);
        AssignCells(colFirst, r, a1);
        AssignCells(colSecond, r, a2);
        AssignCells(colMargin, r, a1 - a2);
        for (int col = 0; col < colCount_ && bold; ++col)
            GridReport->SetCellBold(col, r, true);
        ++r;
    };
    for (const TRow &row : income)
        write(QString::number(row.ID), QString::number(row.Type), row.Name, row.A1, row.A2, false);
    write(QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("收入合计："), in1, in2, true);
    for (const TRow &row : expense)
        write(QString::number(row.ID), QString::number(row.Type), row.Name, row.A1, row.A2, false);
    write(QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("支出合计："), ex1, ex2, true);
    // Income minus expense for each period. The line written next also gets a margin, which is the
    // first balance minus the second.
    Sum1 = in1 - ex1;
    Sum2 = in2 - ex2;
    write(QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("收支差额："), Sum1, Sum2, true);
    ShowEmptyNote(income.isEmpty() && expense.isEmpty());
    GridReport->setUpdatesEnabled(true);
    SetPeriodHeaders();
}

void TReportCompareInexPage::SetPeriodHeaders()
{
    // A named range is shown by its name, a custom one by its dates. The test compares the item's
    // text, so this literal must stay equal to the entry in the combo box.
    auto header = [](QComboBox *combo, TVtDateEdit *from, TVtDateEdit *end) {
        if (combo->currentText() == QStringLiteral("自定义日期"))
            return HeaderDate(from->Date()) + QStringLiteral("~") + HeaderDate(end->Date());
        return combo->currentText();
    };
    GridReport->SetCells(colFirst, 0, header(cbxdateselect1, vclfromdate, vclenddate));
    GridReport->SetCells(colSecond, 0, header(cbxdateselect2, vclfromdate2, vclenddate2));
}

// Fills the three lists in step, so one index means the same category in each. Income and expense
// follow each other in query order, without total bars, and the second level obeys the same check
// box as in the grid.
void TReportCompareInexPage::ShowChart()
{
    const int inexLow = VtGlobalObject()->Code().SC_InExLow();
    FBarNames.clear();
    FBars1.clear();
    FBars2.clear();
    TVtQueryPtr q = OpenReportSql();
    for (q->First(); !q->Eof(); q->Next()) {
        const bool firstLevel = q->Value(QStringLiteral("ParentID")).toLongLong() < inexLow;
        if (!firstLevel && !vclsubcategory->isChecked())
            continue;
        FBarNames << NullToStr(q->Value(QStringLiteral("CategoryName")));
        FBars1 << Money::FromDouble(NullToFloat(q->Fields(4).Value())).ToDouble();
        FBars2 << Money::FromDouble(NullToFloat(q->Fields(5).Value())).ToDouble();
    }
    VtGlobalObject()->CloseSql(q);
    FFirstBar = 0;
    ShowBars();
}

void TReportCompareInexPage::ShowBars()
{
    QChart *chart = chartincome->chart();
    ResetChart(chart);
    // Removes an earlier zoom, so a refreshed chart starts at its normal size.
    chart->resetTransform();
    VtFillBarChart(chart, FBarNames,
                   // Two periods are two categories: two palette colours
                   // a reader tells apart, not two shades of blue.
                   {{QStringLiteral("第一时间段"), FBars1, VtThemeColor::ChartPalette[0]},
                    {QStringLiteral("第二时间段"), FBars2, VtThemeColor::ChartPalette[2]}});
    // With eight categories or fewer the axis keeps its full range. With 20, the first view runs
    // from name 0 to name 7.
    if (FBarNames.size() > kBarsShown) {
        const auto axes = chart->axes(Qt::Horizontal);
        if (auto *x = qobject_cast<QBarCategoryAxis *>(axes.value(0)))
            x->setRange(FBarNames.at(FFirstBar), FBarNames.at(FFirstBar + kBarsShown - 1));
    }
}

void TReportCompareInexPage::PageChart(int ACategories)
{
    // The last start that still fills the view. With 20 categories it is 12, so paging by 3 from
    // 10 stops at 12 and shows 12 to 19. With eight or fewer it is 0, the start cannot change, and
    // the return below is taken before an empty list could be indexed.
    const int last = std::max(0, int(FBarNames.size()) - kBarsShown);
    const int first = std::clamp(FFirstBar + ACategories, 0, last);
    if (first == FFirstBar)
        return;
    FFirstBar = first;
    const auto axes = chartincome->chart()->axes(Qt::Horizontal);
    if (auto *x = qobject_cast<QBarCategoryAxis *>(axes.value(0)))
        x->setRange(FBarNames.at(FFirstBar), FBarNames.at(std::min(FFirstBar + kBarsShown, int(FBarNames.size())) - 1));
}

void TReportCompareInexPage::ZoomChart(double AFactor)
{
    // The factor applies to the current view, so steps multiply: 1.1 followed by 0.9 gives 0.99,
    // not exactly the size before.
    chartincome->chart()->zoom(AFactor);
}

void TReportCompareInexPage::GridReportDblClickCell(int ARow, int ACol)
{
    // Row 0 is the header, and only the two period columns stand for a set of transactions; the
    // margin has none of its own.
    if (ARow <= 0 || ARow >= GridReport->RowCount() || (ACol != colFirst && ACol != colSecond))
        return;
    bool number = false;
    const int id = GridReport->Cells(colID, ARow).toInt(&number);
    if (!number)
        return;
    // The conditions of the clicked period and the filter are appended to this statement, and
    // ORDER BY has to come last, after all of them. Without a statement for the category nothing
    // opens.
    std::optional<TReportSql> s = VtCategoryDrillSql(id);
    if (!s)
        return;
    *s += PeriodStr(ACol == colFirst ? 1 : 2);
    *s += FilterStr;
    *s += QStringLiteral(" ORDER BY a.TranDate");
    ShowTranDetail(s->Text, s->Values);
}
