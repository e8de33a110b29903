/*
 * Shows the goals in a grid and, for the selected one, a pie of where its progress comes from
 * under a one-line judgement. LoadData fills the grid from the goal list of the global object.
 * Each row carries its goal's ID in a hidden column, and SelectedGoal uses it to find the item
 * again. Actions from the buttons, the menu or a double click open a dialog, then refill the row
 * or reload the grid. They end in RefreshSelection, which brings the actions, the chart and its
 * title in line with the selected row.
 */
#include "GoalListFrm.h"

#include "GoalListDlgFrm.h"
#include "VtAccount.h"
#include "VtChart.h"
#include "VtDialogs.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtGridProgress.h"
#include "VtProgressLook.h"
#include "VtPlanGoal.h"
#include "VtTBXControls.h"
#include "VtTheme.h"
#include "VtTranObjectCurrency.h"

#include <QAction>
#include <QBoxLayout>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QCursor>
#include <QMenu>
#include <QPieSeries>
#include <QPieSlice>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

const QString kUnit = QStringLiteral("GoalListFrm");

// A share to four decimals, as the judgement compares them.
double FourPlaces(double AValue)
{
    // Rounding both shares alike keeps tiny differences from deciding: 0.33333 and 0.33334 both
    // become 0.3333 and count as equal.
    return std::round(AValue * 10000.0) / 10000.0;
}

Money PerCent(Money AValue, Money APerCent)
{
    // Raw values carry the factor Scale, so their product carries it twice. Dividing by Scale
    // times 100 removes one factor and the percent: 15 percent of 200 gives 30. The product is
    // formed in 128 bits because it can exceed 64, and it is rounded once, at the end.
    return Money::FromRaw(VtDivRoundHalfEven(__int128(AValue.Raw()) * APerCent.Raw(), __int128(Money::Scale) * 100));
}

} // namespace

TGoalListPage::TGoalListPage(QWidget *parent) : TDetailGridPage(parent)
{
    setObjectName(QStringLiteral("GoalListPage"));
    TopicID = QStringLiteral("TGoal");
    const auto action = [this](const char *name, const QString &caption) {
        auto *a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    acnnewplan = action("acnnewplan", QStringLiteral("新目标"));
    acnupdate = action("acnupdate", QStringLiteral("修改"));
    acndelete = action("acndelete", QStringLiteral("删除"));
    atfinishamount = action("atfinishamount", QStringLiteral("修改已完成金额"));
    atendgoal = action("atendgoal", QStringLiteral("结束目标"));
    connect(acnnewplan, &QAction::triggered, this, &TGoalListPage::AddRecord);
    connect(acnupdate, &QAction::triggered, this, &TGoalListPage::UpdateRecord);
    connect(acndelete, &QAction::triggered, this, &TGoalListPage::DeleteRecord);
    connect(atfinishamount, &QAction::triggered, this, &TGoalListPage::ChangeFinishAmount);
    connect(atendgoal, &QAction::triggered, this, &TGoalListPage::EndGoal);

    // The cast is unchecked, so pnlbutton must keep a box layout. The index at puts the new
    // buttons, in order, ahead of whatever the layout already holds.
    auto *buttons = static_cast<QBoxLayout *>(pnlbutton->layout());
    int at = 0;
    for (QAction *a : {acnnewplan, acnupdate, acndelete, atfinishamount, atendgoal}) {
        auto *button = new QToolButton(pnlbutton);
        // Swaps the action's prefix for btn: acnupdate loses three letters and becomes btnupdate,
        // atendgoal loses two and becomes btnendgoal.
        button->setObjectName(QStringLiteral("btn") + a->objectName().mid(a->objectName().startsWith(QLatin1String("acn")) ? 3 : 2));
        // The button takes its text and enabled state from the action, so RefreshSelection changes
        // the action and both button and menu follow.
        button->setDefaultAction(a);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setFocusPolicy(Qt::StrongFocus);
        buttons->insertWidget(at++, button);
    }
    chkshowended = new QCheckBox(QStringLiteral("显示已完成的目标"), pnlbutton);
    chkshowended->setObjectName(QStringLiteral("chkshowended"));
    buttons->insertSpacing(at++, 2 * VtThemeMetric::Spacing);
    buttons->insertWidget(at++, chkshowended);
    buttons->addStretch(1);
    connect(chkshowended, &QCheckBox::toggled, this, [this] { LoadData(); });

    pmugridmaster->addSeparator();
    pmugridmaster->addActions({acnnewplan, acnupdate, acndelete});
    pmugridmaster->addSeparator();
    pmugridmaster->addActions({atfinishamount, atendgoal});

    lblcommhead->setText(QStringLiteral("理财目标"));
    GridMaster->SetColCount(colCount);
    GridMaster->SetHeaders({QStringLiteral("代码"), QStringLiteral("名称"), QStringLiteral("币种"), QStringLiteral("目标金额"),
                            QStringLiteral("开始日期"), QStringLiteral("结束日期"), QStringLiteral("已完成金额"),
                            QStringLiteral("进度")});
    GridMaster->setColumnHidden(colID, true);
    for (int c : {int(colAmount), int(colFinish)})
        GridMaster->SetColumnAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    GridMaster->SetColumnAlignment(colProgress, Qt::AlignCenter);
    GridMaster->SetColWidths(colName, 160);
    GridMaster->SetColWidths(colCurr, 70);
    GridMaster->SetColWidths(colAmount, 110);
    GridMaster->SetColWidths(colBegin, 90);
    GridMaster->SetColWidths(colEnd, 90);
    GridMaster->SetColWidths(colFinish, 110);
    GridMaster->SetColWidths(colProgress, 160);
    GridMaster->SetEmptyText(QStringLiteral("还没有理财目标，点击“新目标”设立第一个"));
    connect(GridMaster, &VtGrid::CellSelected, this, [this] { RefreshSelection(); });

    Chart = new QChart();
    ResetChart(Chart);
    Chart->legend()->setVisible(true);
    Chart->legend()->setAlignment(Qt::AlignRight);
    // The view takes ownership of the chart. Chart stays a plain pointer for redrawing and must
    // not be deleted separately.
    ChartView = new QChartView(Chart, pnldetail);
    ChartView->setObjectName(QStringLiteral("ChartView"));
    ChartView->setRenderHint(QPainter::Antialiasing);
    ChartView->setMinimumHeight(240);
    auto *detail = new QVBoxLayout(pnldetail);
    detail->setContentsMargins(0, 0, 0, 0);
    detail->addWidget(ChartView);
    pnldetail->setVisible(false);
}

TGoalListPage::~TGoalListPage() = default;

TGoal *TGoalListPage::Goals() const
{
    TGlobalObject *global = VtGlobalObject();
    // Gives null both without a global object and when the list is not a TGoal, so callers test
    // for null before use.
    return global ? dynamic_cast<TGoal *>(global->List(TGlobalList::GoalList)) : nullptr;
}

// Goes by the ID in the row and not by its position, because LoadData leaves out goals and row
// numbers then differ from list indexes. Row 0 is the header, and a row with an empty ID cell
// yields null.
TGoalItem *TGoalListPage::SelectedGoal() const
{
    TGoal *goals = Goals();
    const int row = SelectedRow();
    if (!goals || row <= 0 || row >= GridMaster->RowCount())
        return nullptr;
    const QString id = GridMaster->Cells(colID, row).trimmed();
    return id.isEmpty() ? nullptr : static_cast<TGoalItem *>(goals->FindItemID(id.toInt()));
}

// The one rule for the amount shown as done. An ended goal keeps its stored figure even if account
// balances move later, and a manual goal has no other figure.
Money TGoalListPage::FinishedOf(TGoalItem &AGoal)
{
    return AGoal.EndFlag() || AGoal.CalcWay() == 1 ? AGoal.FinishAmount() : AGoal.GetBalance();
}

int TGoalListPage::ProgressOf(Money ADone, Money ATarget)
{
    // A target of zero would divide by zero, and a negative amount has no sensible share, so both
    // give 0.
    if (ATarget.Raw() <= 0 || ADone.Raw() <= 0)
        return 0;
    // The fraction is cut off, so 999.99 of 1000 shows 99 and 100 appears only once the target is
    // reached. There is no upper cap: 1500 of 1000 gives 150.
    return int((__int128(ADone.Raw()) * 100) / ATarget.Raw());
}

QString TGoalListPage::Judgement(const TGoalItem &AGoal, Money ADone, const TDateTime &AToday)
{
    const Money target = AGoal.GoalAmount();
    // Tested before the dates, since an ended goal is judged by its amount alone. Reaching the
    // target exactly counts as achieved.
    if (AGoal.EndFlag())
        return ADone < target ? QStringLiteral("目标已结束，您未能达到目标金额！")
                              : QStringLiteral("目标已结束，您已经实现了目标！");
    const int64_t today = AToday.DateOnly().DayNumber();
    const int64_t begin = AGoal.BeginDate().DateOnly().DayNumber();
    const int64_t end = AGoal.EndDate().DateOnly().DayNumber();
    // The end date itself already counts as due, so from that day on the verdict is final and no
    // longer a forecast.
    if (today >= end)
        return target > ADone ? QStringLiteral("您未能按期实现目标！") : QStringLiteral("恭喜您实现了目标！");
    if (target <= ADone)
        return QStringLiteral("恭喜您提前实现了目标！");
    // A goal of one day has no time share before its day.
    const double timeShare = end > begin ? FourPlaces(double(today - begin) / double(end - begin)) : 0.0;
    // With begin on day 100, end on day 200 and today day 125, the time share is 0.25. If 200 of
    // 1000 is done the share is 0.2 and the goal is called slow; 250 gives 0.25, and a tie counts
    // as on track.
    const double doneShare = target.Raw() > 0 ? FourPlaces(ADone.ToDouble() / target.ToDouble()) : 0.0;
    return timeShare > doneShare ? QStringLiteral("您的目标进度有些慢，继续努力！")
                                 : QStringLiteral("您的目标进度情况良好，有望提前实现！");
}

// Fills two parallel lists, one label to one value. They are emptied first, so a missing account
// list leaves no slices of the goal selected before.
void TGoalListPage::PieSlices(TGoalItem &AGoal, QStringList &ALabels, QList<Money> &AValues)
{
    ALabels.clear();
    AValues.clear();
    TGlobalObject &global = AGoal.Global();
    TAccount *accounts = AcctList(global);
    if (!accounts)
        return;
    const bool relative = AGoal.AmountType() == 1;
    // The day the progress is valued: today, or the end date once it has
    // passed, so the slices add up to the progress shown beside them.
    const TDateTime day = std::min(TDateTime::Today(), AGoal.EndDate().DateOnly());
    if (AGoal.AllAcct()) {
        TAcctBalanceType now{};
        accounts->CalcBalance(day, now);
        // A relative goal counts growth since its begin date, taken field by field before
        // grouping: cash of 500 then and 800 now leaves a slice of 300.
        if (relative) {
            TAcctBalanceType then{};
            accounts->CalcBalance(AGoal.BeginDate(), then);
            Money *n = &now.Cash;
            const Money *t = &then.Cash;
            // Every field of the totals is money, in order.
            for (size_t i = 0; i < sizeof(TAcctBalanceType) / sizeof(Money); ++i)
                n[i] -= t[i];
        }
        const struct
        {
            const char *Label;
            Money Value;
        } kinds[] = {
            {"手持现金", now.Cash},
            {"储值", now.Juan},
            {"活期存款", now.Current + now.Fix + now.SecuCash},
            {"各项投资", now.Security + now.OpenFund + now.Bond + now.Gold + now.Foreign + now.Bank + now.OtherInve},
            {"重大资产", now.Valuable},
            {"保险", now.CInsure + now.SInsure},
            {"债权", now.Right},
            {"实物资产", now.Inventory},
        };
        for (const auto &kind : kinds) {
            ALabels << QString::fromUtf8(kind.Label);
            AValues << kind.Value;
        }
        // With all accounts counted there are no GoalItem rows to read; SaveAccounts deletes them
        // for such a goal.
        return;
    }
    TCurrency *currencies = global.CurrencyList();
    const int goalCurr = AGoal.CurrID();
    // SaveAccounts inserts from the top of its grid downwards, so ordering by rowid keeps the
    // slices in that order.
    TVtQueryPtr q = global.OpenSql(QStringLiteral("SELECT AcctID,AcctValue,CalcWay FROM GoalItem WHERE GoalID=:ID ORDER BY rowid"),
                                   QVariantList{AGoal.ID()});
    for (q->First(); !q->Eof(); q->Next()) {
        TAcctBasicItem *acct = accounts->FindItemID(NullToInt(q->Value(QStringLiteral("AcctID"))));
        // A row whose account is no longer in the list adds no slice.
        if (!acct)
            continue;
        const Money v = NullToCurr(q->Value(QStringLiteral("AcctValue")));
        const int way = NullToInt(q->Value(QStringLiteral("CalcWay")));
        // The balance stays in the account's own currency, the one in which a fixed amount is
        // compared with it. b1, b0 and vConverted are the same kind of figures in the goal's
        // currency, so that the slices can be added up.
        const Money own = acct->CalcBalance(day);
        const Money b1 = currencies->ConvertCurrency(acct->CurrID(), goalCurr, own);
        const Money b0 = relative ? currencies->ConvertCurrency(acct->CurrID(), goalCurr, acct->CalcBalance(AGoal.BeginDate()))
                                  : Money();
        const Money vConverted = currencies->ConvertCurrency(acct->CurrID(), goalCurr, v);
        Money value;
        if (!relative) {
            // Way 1 takes the smaller of balance and amount: with 500 set, a balance of 800 counts
            // 500 and one of 300 counts 300. Way 2 at 30 percent counts 240 of 800, and any other
            // way counts the full balance.
            value = way == 1 ? (v < own ? vConverted : b1) : way == 2 ? PerCent(b1, v) : b1;
        } else {
            value = way == 1 ? (own <= v ? b1 - b0 : vConverted) : way == 2 ? PerCent(b1 - b0, v) : b1 - b0;
        }
        ALabels << acct->Name();
        AValues << value;
    }
    global.CloseSql(q);
}

void TGoalListPage::FillRow(int ARow, TGoalItem &AGoal)
{
    TGlobalObject &global = AGoal.Global();
    // Computed once and used for both the amount cell and the bar, so the two agree. The row must
    // already exist; FillRow does not add one.
    const Money done = FinishedOf(AGoal);
    GridMaster->SetCells(colID, ARow, QString::number(AGoal.ID()));
    GridMaster->SetCells(colName, ARow, AGoal.Name());
    GridMaster->SetCells(colCurr, ARow, global.CurrencyList()->GetNameByID(AGoal.CurrID()));
    GridMaster->SetMoneyCell(colAmount, ARow, AGoal.GoalAmount());
    GridMaster->SetCells(colBegin, ARow, DateToSqlStr(AGoal.BeginDate()));
    GridMaster->SetCells(colEnd, ARow, DateToSqlStr(AGoal.EndDate()));
    GridMaster->SetMoneyCell(colFinish, ARow, done);
    const int position = ProgressOf(done, AGoal.GoalAmount());
    // A goal has no limit to pass: its bar keeps the progress colour, also
    // ended or past its target.
    VtSetProgressCell(GridMaster, colProgress, ARow, position, VtThemeColor::ProgressHigh, VtPercentText(position));
}

void TGoalListPage::LoadData()
{
    TGoal *goals = Goals();
    // Emptied before the null check, so that a missing goal list shows an empty grid and not stale
    // rows. That path returns without calling RefreshSelection.
    GridMaster->ClearRows();
    GridMaster->SetRowCount(1);
    if (!goals)
        return;
    const bool all = chkshowended->isChecked();
    for (int i = 0; i < goals->Count(); ++i) {
        TGoalItem *goal = goals->GetItem(i);
        // An ID of 0 or less marks a goal not yet saved, such as the one AddRecord puts in the
        // list while its wizard is open.
        if (goal->ID() <= 0 || (goal->EndFlag() && !all))
            continue;
        const int row = GridMaster->RowCount();
        GridMaster->SetRowCount(row + 1);
        FillRow(row, *goal);
    }
    SetSelectedRow(GridMaster->RowCount() > 1 ? 1 : 0);
    // setCurrentCell counts from 0 below the header, while Cells and SetSelectedRow count the
    // header as row 0. The first goal is therefore 0 here and 1 above.
    if (GridMaster->RowCount() > 1)
        GridMaster->setCurrentCell(0, colName);
    RefreshSelection();
}

void TGoalListPage::RefreshSelection()
{
    // Converts to the numbering with a header. Without a current cell currentRow is -1, which
    // gives 0 and leaves the selected row as it was.
    const int row = GridMaster->currentRow() + 1;
    if (row > 0 && row < GridMaster->RowCount())
        SetSelectedRow(row);
    TGoalItem *goal = SelectedGoal();
    for (QAction *a : {acndelete, acnupdate, atendgoal})
        a->setEnabled(goal);
    // The same condition as in ChangeFinishAmount: for an automatic goal the amount comes from the
    // accounts and is not typed in.
    atfinishamount->setEnabled(goal && goal->CalcWay() == 1);
    atendgoal->setText(goal && goal->EndFlag() ? QStringLiteral("取消结束") : QStringLiteral("结束目标"));
    pnldetail->setVisible(goal);
    if (!goal)
        return;
    QStringList labels;
    QList<Money> values;
    PieSlices(*goal, labels, values);
    const QString title = Judgement(*goal, FinishedOf(*goal), TDateTime::Today());
    TVtChart::ChartValueShares(labels, values, Chart, title);
    Chart->legend()->setVisible(true);
    Chart->legend()->setAlignment(Qt::AlignRight);
    for (QAbstractSeries *series : Chart->series())
        if (auto *pie = qobject_cast<QPieSeries *>(series))
            connect(pie, &QPieSeries::hovered, this, [this](QPieSlice *slice, bool state) {
                if (state)
                    QToolTip::showText(QCursor::pos(), slice->label(), ChartView);
                else
                    QToolTip::hideText();
            });
}

void TGoalListPage::DoAfterFirstClick(int)
{
    RefreshSelection();
}

void TGoalListPage::DoAfterSecondClick(int)
{
    // On a row without a goal, or in an empty grid, the double click starts a new goal instead.
    if (SelectedGoal())
        UpdateRecord();
    else
        AddRecord();
}

void TGoalListPage::AddRecord()
{
    TGoal *goals = Goals();
    if (!goals)
        return;
    // The item joins the list before the wizard runs on it, so each way out other than a
    // successful save has to take it off again.
    auto *goal = goals->Add<TGoalItem>();
    int result = mrCancel;
    try {
        result = ShowGoalListDlg(asAdd, *goal);
    } catch (...) {
        goals->Delete(goals->Count() - 1);
        throw;
    }
    if (result == mrOk) {
        const int row = FirstEmptyRow();
        FillRow(row, *goal);
        GridMaster->setCurrentCell(row - 1, colName);
        SetSelectedRow(row);
    } else {
        // Looks for the item itself instead of trusting its position, starting at the end where it
        // was added. The pointer must not be used after the deletion.
        for (int i = goals->Count() - 1; i >= 0; --i)
            if (goals->Items(i) == goal) {
                goals->Delete(i);
                break;
            }
    }
    RefreshSelection();
    if (window())
        window()->activateWindow();
}

void TGoalListPage::UpdateRecord()
{
    TGoalItem *goal = SelectedGoal();
    // The wizard copies the saved values into the same item, so refilling its one row is enough
    // and the selection stays in place.
    if (goal && ShowGoalListDlg(asUpdate, *goal) == mrOk) {
        FillRow(SelectedRow(), *goal);
        RefreshSelection();
    }
}

void TGoalListPage::ChangeFinishAmount()
{
    TGoalItem *goal = SelectedGoal();
    if (goal && goal->CalcWay() == 1 && ShowGoalAmountDlg(*goal)) {
        FillRow(SelectedRow(), *goal);
        RefreshSelection();
    }
}

void TGoalListPage::EndGoal()
{
    TGoalItem *goal = SelectedGoal();
    // Reloads the whole grid, because a goal just ended has to vanish while chkshowended is off.
    // The selection then moves to the first row.
    if (goal && ShowGoalEndDlg(*goal))
        LoadData();
}

void TGoalListPage::DeleteRecord()
{
    TGoalItem *goal = SelectedGoal();
    TGoal *goals = Goals();
    if (!goal || !goals)
        return;
    if (ShowMessageDlg(QStringLiteral("确实要删除") + goal->Name() + QStringLiteral("吗？"), mtConfirmation, mbOK | mbCancel)
        != mrOk)
        return;
    // Kept aside because DeleteByID below removes the item from the list, after which goal must
    // not be read.
    const int id = goal->ID();
    // The database goes first: if this throws, the grid and the list still hold the goal.
    VtInTrans(goal->Global(), kUnit, QStringLiteral("TGoalListPage.acndeleteExecute"), [&] { goal->Delete(); });
    GridMaster->RemoveRows(SelectedRow(), 1);
    goals->DeleteByID(id);
    // Stays at the same position, or moves up if the last row went. With three goals, deleting row
    // 3 leaves a row count of 3, so min(3, 2) selects row 2; with none left the selection is 0.
    SetSelectedRow(GridMaster->RowCount() > 1 ? std::min(SelectedRow(), GridMaster->RowCount() - 1) : 0);
    RefreshSelection();
}
