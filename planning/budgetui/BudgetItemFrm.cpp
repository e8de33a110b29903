/*
 * Shows one budget as a grid of categories with planned amounts, the actual amounts of a span of
 * days and a progress bar, closed by three total rows. LoadData settles which budget is meant and
 * ShowBudget draws it: SetWindow fixes the days and months, the query rows are filled in, then
 * FillTotals and SetColumnWidths work from the finished cells. That order matters, because the
 * grid doubles as storage: hidden columns hold the category ID, the type and the month amounts
 * that later steps read back. The commands find the budget through the page's BusinessTag and
 * reload or refill the grid after a change.
 */
#include "BudgetItemFrm.h"

#include "AddBudgetCategoryFrm.h"
#include "BudgetItemDlgFrm.h"
#include "BudgetListDlgFrm.h"
#include "VtBudgetScreens.h"
#include "VtCommandGate.h"
#include "VtDateUtils.h"
#include "VtDialogs.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtGridFrozen.h"
#include "VtGridFit.h"
#include "VtGridProgress.h"
#include "VtMoney.h"
#include "VtNavPanel.h"
#include "VtPlanBudget.h"
#include "VtRegisterServices.h"
#include "VtReportSql.h"
#include "VtTBXControls.h"
#include "VtTheme.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QToolButton>

#include <algorithm>

namespace {

const QString kUnit = QStringLiteral("BudgetItemFrm");
// The least width of the name column, and the part of the grid's width kept back for it before the
// other columns share the rest.
constexpr int kNameWidth = 150;
// Negative IDs mark the three total rows. CategoryRow and FillTotals take a row for a category
// when its ID is above 0, so these must stay below that.
constexpr int kIncomeRowID = -10;
constexpr int kExpenseRowID = -20;
constexpr int kSumRowID = -30;

struct TView
{
    // The value stored with the budget and carried by the menu items. For 3 and 6 it is also the
    // number of months in the window, which SetWindow uses to check the period's start.
    int Way;
    const char *Caption;
    const char *ActualHeader;
};
const TView kViews[] = {
    {0, "按周期查看", "本月实际"}, {1, "按月查看", "本月实际"},   {3, "按季度查看", "本季实际"},
    {6, "按半年查看", "半年实际"}, {12, "按年查看", "全年实际"},
};

// The amount columns, in grid order from colAmount on: Amount, then the
// model's twenty.
QStringList AmountFields()
{
    // Position i in this list is grid column colAmount + i, both in FillAmounts and in FillTotals,
    // so the fields and the columns have to keep the same order.
    return QStringList{QStringLiteral("Amount")} + VtBudgetAmountColumns();
}

// The columns each view shows besides the name.
QList<int> VisibleColumns(int AWay)
{
    QList<int> cols;
    const auto range = [&cols](int from, int to) {
        for (int c = from; c <= to; ++c)
            cols << c;
    };
    switch (AWay) {
    case 1:
        range(TBudgetItemPage::colMonth1, TBudgetItemPage::colMonth1 + 11);
        break;
    case 3:
        range(TBudgetItemPage::colQuarter1, TBudgetItemPage::colQuarter1 + 3);
        break;
    case 6:
        range(TBudgetItemPage::colHalfYear1, TBudgetItemPage::colHalfYear1 + 1);
        break;
    // The year view adds nothing of its own, since the year's total is in the range that follows
    // for every view.
    case 12:
        break;
    default:
        cols << TBudgetItemPage::colPeriod << TBudgetItemPage::colAmount;
        break;
    }
    range(TBudgetItemPage::colYearSum, TBudgetItemPage::colProgress);
    return cols;
}

} // namespace

QString VtBudgetViewCaption(int AWay)
{
    for (const TView &view : kViews)
        if (view.Way == AWay)
            return QString::fromUtf8(view.Caption);
    // An unknown view gives an empty text, which LoadData replaces with the caption of view 0.
    return QString();
}

TBudgetItemPage::TBudgetItemPage(QWidget *parent) : TBaseGridPage(parent)
{
    setObjectName(QStringLiteral("BudgetItemPage"));
    TopicID = QStringLiteral("TBUDGET");
    SetCanPrinted(true);
    // The object names are more than labels: the task panel derives its link names from them, and
    // SetBudgetActions looks the links up by those names.
    const auto action = [this](const char *name, const QString &caption) {
        auto *a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    ataddbudget = action("ataddbudget", QStringLiteral("新增预算表"));
    atupdatebudget = action("atupdatebudget", QStringLiteral("修改预算表属性"));
    atdeletebudget = action("atdeletebudget", QStringLiteral("删除预算表"));
    atbudgetreport = action("atbudgetreport", QStringLiteral("预算执行情况"));
    ataddcategory = action("ataddcategory", QStringLiteral("增加项目"));
    atdeletecategory = action("atdeletecategory", QStringLiteral("删除项目"));
    atcategoryrecord = action("atcategoryrecord", QStringLiteral("项目明细"));
    atfresh = action("atfresh", QStringLiteral("刷新"));
    atfresh->setToolTip(QStringLiteral("刷新预算表"));
    atfresh->setShortcut(QKeySequence::Refresh);
    // The shortcut works while the focus is in this page or one of its children, and for that the
    // action has to be added to the page itself.
    atfresh->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(atfresh);
    connect(ataddbudget, &QAction::triggered, this, [this] {
        const int id = CreateNewBudget();
        if (id > 0) {
            // The tag is set before loading, because LoadData finds the budget through it. A
            // cancelled creation returns no positive ID and leaves the page as it was.
            SetBusinessTag(id);
            SetBudgetActions(true);
            LoadData();
        }
    });
    connect(atupdatebudget, &QAction::triggered, this, &TBudgetItemPage::UpdateBudget);
    connect(atdeletebudget, &QAction::triggered, this, &TBudgetItemPage::DeleteBudget);
    connect(atbudgetreport, &QAction::triggered, this, [this] {
        if (TBudgetItem *budget = Budget())
            ShowPage(ptReportBudgetInexPage, budget->BudgetYear());
    });
    connect(ataddcategory, &QAction::triggered, this, &TBudgetItemPage::AddRecord);
    connect(atdeletecategory, &QAction::triggered, this, &TBudgetItemPage::DeleteRecord);
    connect(atcategoryrecord, &QAction::triggered, this, &TBudgetItemPage::ShowCategoryRecord);
    connect(atfresh, &QAction::triggered, this, &TBudgetItemPage::LoadData);
    VtGateCommand(atbudgetreport, VtNeedsPage(ptReportBudgetInexPage));
    VtGateCommand(atcategoryrecord, [] { return VtHasRegisterService(TVtRegisterService::InexTranDetail); });

    // The task panel on the left.
    NavPanel = new TVtNavPanel(this);
    NavPanel->AddGroup(QStringLiteral("grpbudget"), QStringLiteral("预算任务"));
    // The link name is "lnk" plus the action's name without its first two letters: ataddcategory
    // gives lnkaddcategory.
    for (QAction *a : {ataddbudget, atupdatebudget, atdeletebudget, atbudgetreport, ataddcategory, atdeletecategory,
                       atcategoryrecord, atfresh})
        NavPanel->AddActionLink(QStringLiteral("lnk") + a->objectName().mid(2), a);

    // The one drop-down button above the grid.
    auto *manage = new QMenu(this);
    manage->setObjectName(QStringLiteral("pmumanage"));
    manage->addActions({ataddbudget, atupdatebudget, atdeletebudget, atbudgetreport});
    manage->addSeparator();
    manage->addActions({ataddcategory, atdeletecategory, atcategoryrecord});
    manage->addSeparator();
    manage->addAction(atfresh);
    btnbudget = new QToolButton(pnlbutton);
    btnbudget->setObjectName(QStringLiteral("btnbudget"));
    btnbudget->setText(QStringLiteral("预算管理"));
    btnbudget->setMenu(manage);
    btnbudget->setPopupMode(QToolButton::InstantPopup);
    btnbudget->setFocusPolicy(Qt::StrongFocus);
    // The cast relies on the base page giving this panel a box layout; the head panel below is
    // treated the same way.
    auto *buttons = static_cast<QBoxLayout *>(pnlbutton->layout());
    buttons->insertWidget(0, btnbudget);
    buttons->addStretch(1);

    // The grid's menu.
    pmugridmaster->addSeparator();
    pmugridmaster->addActions({ataddcategory, atdeletecategory, atcategoryrecord});
    pmugridmaster->addSeparator();
    pmugridmaster->addActions({atupdatebudget, atfresh});

    // The head: the budget's name drops the budgets, the view label the views.
    pmubudget = new QMenu(this);
    pmubudget->setObjectName(QStringLiteral("pmubudget"));
    // The menu is filled when it opens, so it shows the budgets and the tick as they are at that
    // moment.
    connect(pmubudget, &QMenu::aboutToShow, this, &TBudgetItemPage::RebuildBudgetMenu);
    lblcommhead->SetDropDownMenu(pmubudget);
    lblcommhead->SetDrawRectangle(true);
    pmuview = new QMenu(this);
    pmuview->setObjectName(QStringLiteral("pmuview"));
    for (const TView &view : kViews) {
        QAction *item = pmuview->addAction(QString::fromUtf8(view.Caption));
        item->setObjectName(QStringLiteral("view%1").arg(view.Way));
        item->setData(view.Way);
        connect(item, &QAction::triggered, this, [this, item] { ChooseView(item->data().toInt()); });
    }
    lblview = new TVtTBXLinkLabel(QStringLiteral("按周期查看"), pnlhead);
    lblview->setObjectName(QStringLiteral("lblview"));
    lblview->SetDropDownMenu(pmuview);
    lblview->SetDrawRectangle(true);
    auto *head = static_cast<QBoxLayout *>(pnlhead->layout());
    head->setStretchFactor(lblcommhead, 0);
    head->addSpacing(2 * VtThemeMetric::Spacing);
    head->addWidget(lblview);
    lblwindow = new QLabel(pnlhead);
    lblwindow->setObjectName(QStringLiteral("lblwindow"));
    head->addSpacing(2 * VtThemeMetric::Spacing);
    head->addWidget(lblwindow);
    head->addStretch(1);

    // The headers follow the order of the column constants. The first four columns (ID, type,
    // group, colour) are storage: SetColumnWidths gives them no width in any view.
    QStringList headers{QStringLiteral("代码"), QStringLiteral("类型"), QStringLiteral("分组"), QStringLiteral("颜色"),
                        QStringLiteral("名称"), QStringLiteral("周期"), QStringLiteral("预算额")};
    for (int m = 1; m <= 12; ++m)
        headers << QStringLiteral("%1月份").arg(m);
    for (int q = 1; q <= 4; ++q)
        headers << QStringLiteral("%1季度").arg(q);
    headers << QStringLiteral("上半年") << QStringLiteral("下半年") << QStringLiteral("全年") << QStringLiteral("月均")
            << QStringLiteral("本月实际") << QStringLiteral("本月差额");
    GridMaster->SetColCount(colCount);
    GridMaster->SetHeaders(headers);
    for (int c = colAmount; c <= colActual; ++c)
        GridMaster->SetColumnAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    GridMaster->SetColumnAlignment(colProgress, Qt::AlignCenter);
    // Sorting would move the rows away from the indexes kept in IncomeRow, ExpenseRow and SumRow.
    GridMaster->SetSortOnHeaderClick(false);
    SetAllowSaveGridState(false);
    // The columns are shares of the grid's width: sized again whenever it
    // changes, also when the grid first has its width after the page's
    // first show.
    SetSizesOwnColumns(true);
    // Row 0 is the header, so a count above 1 means there is something to measure.
    VtOnViewportWidth(GridMaster, this, [this] {
        if (GridMaster->RowCount() > 1)
            SetColumnWidths();
    });
    GridMaster->SetEmptyText(QStringLiteral("还没有预算表，点击“新增预算表”开始"));
    // The category actions follow the current row however it moves.
    connect(GridMaster, &VtGrid::CellSelected, this, [this] { UpdateCategoryActions(); });
}

TBudgetItemPage::~TBudgetItemPage() = default;

// Looked up at each call and not kept, so a changed tag takes effect at once. The result is null
// when no budget has that ID, and callers have to test for it.
TBudgetItem *TBudgetItemPage::Budget() const
{
    return VtFindBudget(BusinessTag());
}

// Green for good news (an expense within its budget, an income that
// reached its plan), red for bad news, whether or not past the plan.
QRgb TBudgetItemPage::TProgress::Color() const
{
    return Good ? VtThemeColor::BudgetGood : VtThemeColor::BudgetBad;
}

TBudgetItemPage::TProgress TBudgetItemPage::Progress(Money APlanned, Money AActual, int AKind)
{
    const Money p = APlanned.Abs();
    const Money a = AActual.Abs();
    TProgress result;
    // Meeting the plan exactly is good for both kinds: income of 1000 against 1000 counts as
    // reached, an expense of 1000 against 1000 as still within. With 800 against 1000 the text
    // says 200 are lacking, which is bad for income and good for an expense.
    const bool under = AKind == 0 ? a < p : a <= p;
    result.Text = (under ? QStringLiteral("还差") : QStringLiteral("已超")) + VtFormatMoney((a - p).Abs());
    // Under plan is good for an expense, bad for an income.
    result.Good = AKind == 0 ? !under : under;
    // A percentage, cut to a whole number and not capped: 1500 of 1000 gives 150. The product is
    // formed in 128 bits so that a large amount times 100 cannot overflow, and the test keeps a
    // plan of 0 out of the division.
    if (p.Raw() != 0 && a.Raw() != 0)
        result.Position = int((__int128(a.Raw()) * 100) / p.Raw());
    return result;
}

int TBudgetItemPage::CreateNewBudget()
{
    return VtCreateNewBudget();
}

void TBudgetItemPage::UpdateBudget()
{
    TBudgetItem *budget = Budget();
    // After a confirmed change the page is opened again with the same ID, which shows the new
    // properties.
    if (budget && ShowBudgetListDlg(asUpdate, *budget) == mrOk)
        ShowPage(ptBudgetItemPage, budget->ID());
}

// Without a budget the category commands disappear and the budget commands turn grey, while
// creating a budget stays possible.
void TBudgetItemPage::SetBudgetActions(bool AHasBudget)
{
    for (QAction *a : {ataddcategory, atdeletecategory, atcategoryrecord, atfresh})
        a->setVisible(AHasBudget);
    for (QAction *a : {atupdatebudget, atdeletebudget, atbudgetreport})
        a->setEnabled(AHasBudget);
    lblview->setVisible(AHasBudget);
    lblwindow->setVisible(AHasBudget);
    // The panel's links are separate widgets, so those of the four hidden actions are hidden here
    // by name.
    if (NavPanel)
        for (TVtNavLabel *link : NavPanel->Links())
            if (link->objectName() == QStringLiteral("lnkaddcategory") || link->objectName() == QStringLiteral("lnkdeletecategory")
                || link->objectName() == QStringLiteral("lnkcategoryrecord") || link->objectName() == QStringLiteral("lnkfresh"))
                link->setVisible(AHasBudget);
}

void TBudgetItemPage::LoadData()
{
    TBudget *budgets = VtBudgetList();
    if (!budgets)
        return;
    TBudgetItem *budget = Budget();
    // The tag may name no budget, on a first visit or after a deletion. Then the first budget in
    // the list is taken; with an empty list the user is asked to create one, and declining leaves
    // an empty page.
    if (!budget) {
        if (budgets->Count() == 0) {
            const int id = CreateNewBudget();
            if (id <= 0) {
                SetBudgetActions(false);
                GridMaster->ClearRows();
                // The cleared grid has no total rows, so their indexes go back to 0, the header
                // row.
                IncomeRow = ExpenseRow = SumRow = 0;
                lblcommhead->setText(QStringLiteral("家庭预算"));
                return;
            }
            SetBusinessTag(id);
        } else {
            SetBusinessTag(budgets->GetItem(0)->ID());
        }
        // The tag has changed, so the lookup is repeated.
        budget = Budget();
        if (!budget)
            return;
    }
    SetBudgetActions(true);
    // A stored view that is not in the table is captioned as view 0, in line with the default
    // branches of SetWindow and VisibleColumns.
    lblview->setText(VtBudgetViewCaption(budget->BudgetWay()).isEmpty() ? VtBudgetViewCaption(0)
                                                                         : VtBudgetViewCaption(budget->BudgetWay()));
    ShowBudget(budget->BudgetWay());
}

// Sets the span of days for the actual amounts, its months for the planned ones and the header of
// the actual column. The span includes FWindowFrom and ends before FWindowTo.
void TBudgetItemPage::SetWindow(const TBudgetItem &ABudget, int AWay)
{
    const TDateTime today = TDateTime::Today();
    // Today's month and day placed in the budget's year, so a budget of another year shows the
    // matching part of that year.
    const TDateTime r = SafeEncodeDate(quint16(ABudget.BudgetYear()), quint16(today.Month()), quint16(today.Day()));
    TVtDateTime *fiscal = VtDateTime();
    switch (AWay) {
    case 3:
        FWindowFrom = fiscal->FYStartOfTheQuarter(r).DateOnly();
        // The last day loses its time of day and moves on by one, which gives the exclusive end.
        FWindowTo = fiscal->FYEndOfTheQuarter(r).DateOnly().AddDays(1);
        break;
    case 6:
        FWindowFrom = fiscal->FYStartOfHalfYear(r).DateOnly();
        FWindowTo = fiscal->FYEndOfHalfYear(r).DateOnly().AddDays(1);
        break;
    case 12:
        // The year view is the budget's year: its twelve months, whatever
        // the fiscal year.
        FWindowFrom = TDateTime::Encode(ABudget.BudgetYear(), 1, 1);
        FWindowTo = FWindowFrom.AddMonths(12);
        break;
    default:
        // The views by period and by month both measure the current calendar month.
        FWindowFrom = TDateTime::Encode(r.Year(), r.Month(), 1);
        FWindowTo = FWindowFrom.AddMonths(1);
        break;
    }
    // The budget plans the calendar months of its year: a fiscal period
    // that crosses 1 January is cut to the budget year, so actual and
    // planned amounts cover the same months. The planned side adds up the
    // budget's month columns of the window's months, so a fiscal quarter
    // that does not start in January is set against its own months.
    FWindowFrom = std::max(FWindowFrom, TDateTime::Encode(ABudget.BudgetYear(), 1, 1));
    // With a half-year from October to March and a budget for 2024, a day in November gives 1
    // October 2024 to 1 April 2025; the cut moves the end to 1 January 2025 and leaves months 10,
    // 11 and 12.
    FWindowTo = std::min(FWindowTo, TDateTime::Encode(ABudget.BudgetYear() + 1, 1, 1));
    FWindowMonths.clear();
    for (TDateTime d = FWindowFrom; d < FWindowTo && FWindowMonths.size() < 12; d = d.AddMonths(1))
        FWindowMonths << d.Month();
    // A quarter or half-year that is not one of the budget's own (a fiscal
    // one, or one cut to the budget year) is headed with its months.
    FWindowHeader.clear();
    for (const TView &view : kViews)
        if (view.Way == AWay)
            FWindowHeader = QString::fromUtf8(view.ActualHeader);
    const int span = AWay == 3 || AWay == 6 ? AWay : 0;
    // Months 4 to 6 in the quarter view keep the plain header, since (4 - 1) % 3 is 0. Months 2 to
    // 4 leave 1 and are headed 2-4月实际; a period cut down to January alone becomes 1月实际.
    if (span > 0 && !FWindowMonths.isEmpty()
        && (FWindowMonths.size() != span || (FWindowMonths.first() - 1) % span != 0))
        FWindowHeader = (FWindowMonths.size() == 1 ? QString::number(FWindowMonths.first())
                                                   : QStringLiteral("%1-%2").arg(FWindowMonths.first()).arg(FWindowMonths.last()))
                        + QStringLiteral("月实际");
}

// Adds up the row's own month cells, so the row has to be filled and the window set beforehand.
// The month columns are filled in every view, also where they are hidden, and hold absolute
// values, so an expense plan comes out positive.
Money TBudgetItemPage::PlannedOfRow(int ARow) const
{
    Money sum;
    for (int m : FWindowMonths)
        sum += GridMaster->CellMoney(colMonth1 + m - 1, ARow);
    return sum;
}

void TBudgetItemPage::FillAmounts(int ARow, const QList<Money> &AValues, int AKind)
{
    Q_UNUSED(AKind); // the row's caption says income or expense; amounts keep the text colour
    for (int i = 0; i < AValues.size(); ++i) {
        const int col = colAmount + i;
        const Money value = AValues.at(i).Abs();
        // A zero empties the cell instead of passing it over, so that refilling a row after an
        // edit leaves no old amount behind.
        if (value.Raw() == 0) {
            GridMaster->SetCells(col, ARow, QString());
            continue;
        }
        GridMaster->SetMoneyCell(col, ARow, value);
    }
}

// Fills the category and plan cells of one row, for ShowBudget and for UpdateRecord. The query
// must deliver the BudgetItem columns together with the category's parent, type and name; the
// actual and progress cells are not touched.
void TBudgetItemPage::FillCategoryRow(int ARow, const TVtQuery &AQuery)
{
    const int parent = NullToInt(AQuery.Value(QStringLiteral("ParentID")));
    const int kind = NullToInt(AQuery.Value(QStringLiteral("CateGoryType")));
    const QString name = NullToStr(AQuery.Value(QStringLiteral("CateGoryName")));
    const QString period = NullToStr(AQuery.Value(QStringLiteral("Period")));
    GridMaster->SetCells(colID, ARow, NullToStr(AQuery.Value(QStringLiteral("CategoryID"))));
    GridMaster->SetCells(colType, ARow, QString::number(kind));
    GridMaster->SetCells(colGroup, ARow, NullToStr(AQuery.Value(QStringLiteral("BudgetGroup"))));
    GridMaster->SetCells(colColor, ARow, NullToStr(AQuery.Value(QStringLiteral("ColorFlag"))));
    // The prefix is data as well as layout: FillTotals recognises a sub-category by its eight
    // spaces and hyphen, and the name shown in questions is stripped of it. A change here has to
    // be made there too.
    GridMaster->SetCells(colName, ARow,
                         VtIsTopLevelCategory(parent) ? QStringLiteral("    ") + name : QStringLiteral("        -") + name);
    GridMaster->SetCells(colPeriod, ARow, period);
    QList<Money> values;
    for (const QString &field : AmountFields())
        values << NullToCurr(AQuery.Value(field));
    // The periodic amount means something only for a periodic name.
    if (!period.contains(QStringLiteral("每")))
        values[0] = Money();
    FillAmounts(ARow, values, kind);
}

void TBudgetItemPage::ShowBudget(int AWay)
{
    TBudgetItem *budget = Budget();
    if (!budget)
        return;
    // Kept for SetColumnWidths, which picks the visible columns by it, and for UpdateRecord, which
    // passes it to the dialog.
    FBudgetWay = AWay;
    // Has to come before the header, the query and the rows, which use the window's dates and
    // months.
    SetWindow(*budget, AWay);
    // The end is exclusive, so the day before it is shown as the last one.
    lblwindow->setText(QStringLiteral("实际数统计期间：") + FWindowFrom.ToDateText() + QStringLiteral(" 至 ")
                       + FWindowTo.AddDays(-1).ToDateText());
    GridMaster->SetCells(colActual, 0, FWindowHeader);
    lblcommhead->setText(budget->Name());

    // The sums are built up with += below and would otherwise carry over from the previous
    // display.
    PInSum = PExSum = ActualInSum = ActualExSum = Margin = Money();
    GridMaster->ClearRows();
    TGlobalObject &global = budget->Global();
    // The left join keeps categories without any transaction in the window; their total is null
    // and counts as 0. The two dates come first among the parameters because the inner statement
    // stands before the budget's condition in the text.
    TVtQueryPtr q = global.OpenSql(
        QStringLiteral("SELECT C.ParentID,C.CateGoryType,C.CateGoryName,B.*,T.TotalAmount,T.TotalCount FROM BudgetItem B "
                       "JOIN InexCategory C ON B.CategoryID=C.CategoryID LEFT JOIN (")
            + VtBudgetActualSql(false)
            + QStringLiteral(") T ON T.ItemID=B.CategoryID WHERE B.BudgetID=:BudgetID ORDER BY C.CateGoryType,C.InexAttr,"
                             "B.OrderNo"),
        QVariantList{VtSqlDay(FWindowFrom), VtSqlDay(FWindowTo), budget->ID()});
    struct TLine
    {
        int Kind;
        bool Top;
        Money Actual;
    };
    QList<TLine> lines;
    GridMaster->SetRowCount(1);
    int row = 0;
    // The result is walked twice, income first and then expense, so that each kind's total row can
    // be appended right after its categories. That row is made even when the kind has no category.
    for (int kind = 0; kind <= 1; ++kind) {
        for (q->First(); !q->Eof(); q->Next()) {
            if (NullToInt(q->Value(QStringLiteral("CateGoryType"))) != kind)
                continue;
            row = GridMaster->RowCount();
            GridMaster->SetRowCount(row + 1);
            FillCategoryRow(row, *q);
            // Received income or spent expense: refunds beyond the spending
            // leave a negative figure, never one that reads as spending.
            const Money actual = NullToCurr(q->Value(QStringLiteral("TotalAmount")));
            if (actual.Raw() != 0)
                GridMaster->SetMoneyCell(colActual, row, actual);
            const Money planned = PlannedOfRow(row);
            // A bar needs a plan to measure against and a positive actual amount; a net refund
            // shows its figure without a bar.
            if (planned.Raw() != 0 && actual.Raw() > 0) {
                const TProgress p = Progress(planned, actual, kind);
                VtSetProgressCell(GridMaster, colProgress, row, p.Position,
                                  p.Color(), p.Text);
            }
            // Sub-categories stay out of these sums, as they do in FillTotals, so the planned and
            // the actual totals rest on the same rows.
            if (VtIsTopLevelCategory(NullToInt(q->Value(QStringLiteral("ParentID"))))) {
                (kind == 0 ? PInSum : PExSum) += planned;
                (kind == 0 ? ActualInSum : ActualExSum) += actual;
            }
        }
        row = GridMaster->RowCount();
        GridMaster->SetRowCount(row + 1);
        (kind == 0 ? IncomeRow : ExpenseRow) = row;
    }
    global.CloseSql(q);
    SumRow = GridMaster->RowCount();
    GridMaster->SetRowCount(SumRow + 1);
    const QStringList captions{QStringLiteral("收入合计："), QStringLiteral("支出合计："), QStringLiteral("收支差额：")};
    const int ids[] = {kIncomeRowID, kExpenseRowID, kSumRowID};
    const int rows[] = {IncomeRow, ExpenseRow, SumRow};
    for (int i = 0; i < 3; ++i) {
        // The negative ID makes the row a total for the code that later reads this column.
        GridMaster->SetCells(colID, rows[i], QString::number(ids[i]));
        GridMaster->SetCells(colName, rows[i], captions.at(i));
        for (int c = colName; c < colCount; ++c)
            GridMaster->SetCellBold(c, rows[i], true);
    }
    GridMaster->SetCells(colType, IncomeRow, QStringLiteral("0"));
    GridMaster->SetCells(colType, ExpenseRow, QStringLiteral("1"));
    // Held without a sign; FillTotals marks a deficit by colour, comparing the two sums
    // themselves.
    Margin = (ActualInSum - ActualExSum).Abs();
    FillTotals();
    // Runs after the totals, because the widths are measured from the texts in the cells.
    SetColumnWidths();
    // A reload can leave fewer rows than before, and the selection then returns to row 1. That row
    // exists even in a budget without categories, since the header and the three totals make four
    // rows.
    if (SelectedRow() >= GridMaster->RowCount())
        SetSelectedRow(1);
    GridMaster->SelectRow(std::min(SelectedRow(), GridMaster->RowCount() - 1));
    UpdateCategoryActions();
}

// Adds the plan columns from the cells of the category rows and takes the actual sums from the
// members ShowBudget has gathered. It can run again on a filled grid, as it does after one row was
// edited.
void TBudgetItemPage::FillTotals()
{
    const int fields = int(AmountFields().size());
    QList<Money> kindSums[2] = {QList<Money>(fields), QList<Money>(fields)};
    bool hasRows[2] = {false, false};
    for (int row = 1; row < GridMaster->RowCount(); ++row) {
        const int id = GridMaster->Cells(colID, row).toInt();
        // Leaves out the total rows, whose own figures would otherwise be added in.
        if (id <= 0)
            continue;
        const QString name = GridMaster->Cells(colName, row);
        if (name.startsWith(QStringLiteral("        -")))
            continue;
        const int kind = GridMaster->Cells(colType, row).toInt() == 0 ? 0 : 1;
        hasRows[kind] = true;
        for (int i = 0; i < fields; ++i)
            kindSums[kind][i] += GridMaster->CellMoney(colAmount + i, row);
    }
    QList<Money> margin(fields);
    // Income minus expense, column by column: 5000 against 6000 gives -1000, which FillAmounts
    // writes as 1000.
    for (int i = 0; i < fields; ++i)
        margin[i] = kindSums[0][i] - kindSums[1][i];
    const Money actual[2] = {ActualInSum, ActualExSum};
    const Money planned[2] = {PInSum, PExSum};
    const int rows[2] = {IncomeRow, ExpenseRow};
    for (int kind = 0; kind <= 1; ++kind) {
        const int row = rows[kind];
        // The old figures are removed first, since a kind may have no rows or an amount may have
        // become 0. The progress cell is cleared by a call of its own.
        for (int c = colAmount; c < colCount; ++c)
            GridMaster->SetCells(c, row, QString());
        VtClearProgressCell(GridMaster, colProgress, row);
        // A kind without a top-level category keeps its caption and shows no figures.
        if (!hasRows[kind])
            continue;
        FillAmounts(row, kindSums[kind], kind);
        if (actual[kind].Raw() != 0)
            GridMaster->SetMoneyCell(colActual, row, actual[kind]);
        if (planned[kind].Raw() != 0 && actual[kind].Raw() != 0) {
            const TProgress p = Progress(planned[kind], actual[kind], kind);
            VtSetProgressCell(GridMaster, colProgress, row, p.Position,
                              p.Color(), p.Text);
        }
    }
    FillAmounts(SumRow, margin, -1);
    GridMaster->SetMoneyCell(colActual, SumRow, Margin);
    if (ActualInSum < ActualExSum) // a deficit
        GridMaster->SetFontColor(colActual, SumRow, QColor::fromRgb(VtThemeColor::Negative));
}

// Shares the width left beside the name column equally among the view's columns, then widens those
// whose texts need more. In the period view a viewport of 1000 leaves 1000 - 150 - 30 = 820 for
// six columns, 136 for each.
void TBudgetItemPage::SetColumnWidths()
{
    const QList<int> visible = VisibleColumns(FBudgetWay);
    const int width = std::max(0, GridMaster->viewport()->width() - kNameWidth - 30);
    const int each = visible.isEmpty() ? 0 : width / int(visible.size());
    // A column is never narrower than its texts (bold on the total rows), so
    // nothing is cut; the name stays in place while a wide view scrolls.
    QFont bold = GridMaster->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const int padding = 2 * VtThemeMetric::CellPadding + 8;
    for (int c = 0; c < colCount; ++c) {
        if (c != colName && !visible.contains(c)) {
            // A width of 0 hides the column but keeps its cells, which the totals and the commands
            // go on reading.
            GridMaster->SetColWidths(c, 0);
            continue;
        }
        int need = metrics.horizontalAdvance(GridMaster->Cells(c, 0));
        for (int row = 1; row < GridMaster->RowCount(); ++row)
            need = std::max(need, metrics.horizontalAdvance(GridMaster->Cells(c, row)));
        GridMaster->SetColWidths(c, c == colName ? std::max(kNameWidth, need + padding) : std::max(each, need + padding));
    }
    // The number to freeze includes the hidden columns before the name, hence colName + 1.
    VtFreezeLeadingColumns(GridMaster, colName + 1);
}

// Returns 0 for "no category": row 0 is the header and can never be a valid answer. The total rows
// fail the ID test, so the commands that start here do nothing on them.
int TBudgetItemPage::CategoryRow() const
{
    const int row = SelectedRow();
    if (row < 1 || row >= GridMaster->RowCount())
        return 0;
    return GridMaster->Cells(colID, row).toInt() > 0 ? row : 0;
}

void TBudgetItemPage::UpdateCategoryActions()
{
    const bool category = CategoryRow() > 0;
    atdeletecategory->setEnabled(category);
    atcategoryrecord->setEnabled(category);
}

void TBudgetItemPage::DoAfterFirstClick(int ACol)
{
    TBaseGridPage::DoAfterFirstClick(ACol);
    UpdateCategoryActions();
}

void TBudgetItemPage::DoAfterSecondClick(int ACol)
{
    TBaseGridPage::DoAfterSecondClick(ACol);
    // On a total row the second click opens nothing.
    if (CategoryRow() > 0)
        UpdateRecord();
}

void TBudgetItemPage::AddRecord()
{
    TBudgetItem *budget = Budget();
    if (budget && ShowAddBudgetCategoryDlg(budget->ID()) > 0)
        LoadData();
}

void TBudgetItemPage::UpdateRecord()
{
    TBudgetItem *budget = Budget();
    const int row = CategoryRow();
    if (!budget || row == 0)
        return;
    const int categoryId = GridMaster->Cells(colID, row).toInt();
    const int result = ShowBudgetItemDlg(FBudgetWay, budget->ID(), categoryId);
    // With 2 the parent's row was saved as well, so the whole page is drawn again. With 1 the
    // category's row is refilled in place and the totals after it, and 0 leaves the grid alone.
    if (result == 2) {
        LoadData();
    } else if (result == 1) {
        TGlobalObject &global = budget->Global();
        // The statement leaves out the actual amounts, which FillCategoryRow does not read.
        TVtQueryPtr q = global.OpenSql(QStringLiteral("SELECT C.ParentID,C.CateGoryType,C.CateGoryName,B.* FROM BudgetItem B "
                                                      "JOIN InexCategory C ON B.CategoryID=C.CategoryID WHERE "
                                                      "B.BudgetID=:BudgetID AND B.CategoryID=:CategoryID"),
                                       QVariantList{budget->ID(), categoryId});
        if (!q->IsEmpty())
            FillCategoryRow(row, *q);
        global.CloseSql(q);
        FillTotals();
    }
}

void TBudgetItemPage::DeleteRecord()
{
    TBudgetItem *budget = Budget();
    const int row = CategoryRow();
    if (!budget || row == 0)
        return;
    const int categoryId = GridMaster->Cells(colID, row).toInt();
    TGlobalObject &global = budget->Global();
    // The category's own row is counted too, so a result above 1 means that sub-categories are in
    // the budget: one parent with two children gives 3, and the question carries the extra
    // warning.
    const int count = NullToInt(global.SqlOneValue(
        QStringLiteral("SELECT COUNT(*) FROM BudgetItem WHERE BudgetID=:BudgetID AND CategoryID IN (SELECT CategoryID FROM "
                       "InexCategory WHERE CategoryID=:CategoryID OR ParentID=:ParentID)"),
        QVariantList{budget->ID(), categoryId, categoryId}));
    // The indent goes first, then a hyphen at the very start; a hyphen inside the name stays.
    const QString name = GridMaster->Cells(colName, row).trimmed().remove(QRegularExpression(QStringLiteral("^-")));
    QString question = QStringLiteral("确实要从预算表中删除 ") + name + QStringLiteral(" 项目吗？");
    if (count > 1)
        question += QStringLiteral("\n注意：该项目下的所有预算子项目将同时被删除。");
    if (ShowMessageDlg(question, mtConfirmation, mbYes | mbNo) == mrNo)
        return;
    VtInTrans(global, kUnit, QStringLiteral("TBudgetItemPage.DeleteRecord"), [&] { budget->DeleteCategory(categoryId); });
    LoadData();
}

void TBudgetItemPage::ShowCategoryRecord()
{
    const int row = CategoryRow();
    if (row == 0)
        return;
    const QString name = GridMaster->Cells(colName, row).trimmed().remove(QRegularExpression(QStringLiteral("^-")));
    // A true result reloads the page, which queries the actual amounts again.
    if (ShowInexTranDetail(name, GridMaster->Cells(colID, row).toInt(), dfw1year, sdwInex))
        LoadData();
}

void TBudgetItemPage::DeleteBudget()
{
    TBudgetItem *budget = Budget();
    TBudget *budgets = VtBudgetList();
    if (!budget || !budgets)
        return;
    if (ShowMessageDlg(QStringLiteral("确实要删除 ") + budget->Name() + QStringLiteral(" 此预算吗？"), mtConfirmation,
                       mbOK | mbCancel)
        != mrOk)
        return;
    VtInTrans(budget->Global(), kUnit, QStringLiteral("TBudgetItemPage.atdeletebudgetExecute"), [&] { budget->Delete(); });
    // The item leaves the list after its rows are gone from the database. Its ID is still read
    // here, and the pointer is not used afterwards.
    budgets->DeleteByID(budget->ID());
    // The page now stands for a deleted budget, so it moves on to the first one left, or to the
    // home page when there is none.
    if (budgets->Count() > 0)
        ShowPage(ptBudgetItemPage, budgets->GetItem(0)->ID());
    else
        ShowPage(ptHomePage);
}

void TBudgetItemPage::RebuildBudgetMenu()
{
    // Clearing also deletes the menu's old actions and with them their connections.
    pmubudget->clear();
    TBudget *budgets = VtBudgetList();
    if (!budgets)
        return;
    for (int i = 0; i < budgets->Count(); ++i) {
        TBudgetItem *b = budgets->GetItem(i);
        QAction *item = pmubudget->addAction(b->Name());
        item->setObjectName(QStringLiteral("selectbudgetitem%1").arg(i));
        item->setData(b->ID());
        item->setCheckable(true);
        item->setChecked(b->ID() == BusinessTag());
        // The handler keeps the ID and not the item's pointer, so it does not depend on the item
        // still existing when the entry is chosen.
        const int id = b->ID();
        connect(item, &QAction::triggered, this, [this, id] { ShowPage(ptBudgetItemPage, id); });
    }
}

void TBudgetItemPage::ChooseView(int AWay)
{
    TBudgetItem *budget = Budget();
    if (!budget)
        return;
    lblview->setText(VtBudgetViewCaption(AWay));
    // The view is saved in the budget before the reload, because LoadData takes it from there and
    // not from this method's argument.
    VtInTrans(budget->Global(), kUnit, QStringLiteral("TBudgetItemPage.ViewClick"), [&] { budget->SetBudgetWay(AWay); });
    LoadData();
}
