// The goal page: the goals with their progress bars, and below the grid,
// for the goal selected, a pie of what its progress is made of under a
// one-line judgement of how it goes. Ended goals stay hidden until
// "显示已完成的目标" is ticked.
#pragma once

#include "DetailGridPageUnit.h"
#include "VtDateValue.h"
#include "VtMoney.h"

class QChart;
class QChartView;
class QCheckBox;
class TGoal;
class TGoalItem;

class TGoalListPage : public TDetailGridPage
{
    Q_OBJECT
public:
    explicit TGoalListPage(QWidget *parent = nullptr);
    ~TGoalListPage() override;

    enum : int { colID = 0, colName, colCurr, colAmount, colBegin, colEnd, colFinish, colProgress, colCount };

    // What the goal has done: the amount recorded for an ended or manual
    // goal, its progress from the accounts otherwise.
    static Money FinishedOf(TGoalItem &AGoal);
    // The bar's position: the whole per cent of ADone over the target; 0
    // for a target of 0 or less.
    static int ProgressOf(Money ADone, Money ATarget);
    // The judgement of a goal with ADone of its target on the day AToday.
    static QString Judgement(const TGoalItem &AGoal, Money ADone, const TDateTime &AToday);
    // The pie's slices of a goal: labels and values (only those above 0 are
    // drawn).
    static void PieSlices(TGoalItem &AGoal, QStringList &ALabels, QList<Money> &AValues);

    // The goal of the selected row; null on an empty row.
    TGoalItem *SelectedGoal() const;

    QCheckBox *chkshowended = nullptr;
    QAction *acnnewplan = nullptr;
    QAction *acnupdate = nullptr;
    QAction *acndelete = nullptr;
    QAction *atfinishamount = nullptr;
    QAction *atendgoal = nullptr;
    QChart *Chart = nullptr;
    QChartView *ChartView = nullptr;

protected:
    void LoadData() override;
    void AddRecord() override;
    void UpdateRecord() override;
    void DeleteRecord() override;
    void DoAfterFirstClick(int ACol) override;
    void DoAfterSecondClick(int ACol) override;

private:
    void FillRow(int ARow, TGoalItem &AGoal);
    void ChangeFinishAmount();
    void EndGoal();
    void RefreshSelection();
    TGoal *Goals() const;
};
