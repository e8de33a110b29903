// The budget page: one budget as a grid of its categories with their planned
// amounts in the chosen view (by period, month, quarter, half-year or year),
// the actual amounts of the current period beside them with a progress cell,
// and the income, expense and margin totals. The view is stored in the
// budget, so the page reopens in the last view chosen for it.
#pragma once

#include "BaseGridPageUnit.h"
#include "VtDateValue.h"
#include "VtMoney.h"

class QLabel;
class QToolButton;
class TBudgetItem;
class TVtNavPanel;

class TBudgetItemPage : public TBaseGridPage
{
    Q_OBJECT
public:
    explicit TBudgetItemPage(QWidget *parent = nullptr);
    ~TBudgetItemPage() override;

    // A new budget through the wizard: its ID, -1 when cancelled.
    int CreateNewBudget();
    // The wizard on the shown budget's properties; saved, the page opens again.
    void UpdateBudget();

    // The column numbers of the grid.
    enum : int {
        colID = 0,
        colType = 1,
        colGroup = 2,
        colColor = 3,
        colName = 4,
        colPeriod = 5,
        colAmount = 6,
        colMonth1 = 7,
        colQuarter1 = 19,
        colHalfYear1 = 23,
        colYearSum = 25,
        colMonthAvg = 26,
        colActual = 27,
        colProgress = 28,
        colCount = 29
    };
    // The rows of the three totals (0 while not shown).
    int IncomeRow = 0;
    int ExpenseRow = 0;
    int SumRow = 0;
    // The current period's window (first day, the day after the last).
    TDateTime WindowFrom() const { return FWindowFrom; }
    TDateTime WindowTo() const { return FWindowTo; }
    QString WindowHeader() const { return FWindowHeader; }
    int BudgetWay() const { return FBudgetWay; }
    // The budget shown; null when none.
    TBudgetItem *Budget() const;

    // The progress cell's text and bar of a planned and an actual amount
    // (both absolute) of an income (0) or expense (1) kind.
    struct TProgress
    {
        QString Text;
        int Position = 0;
        bool Good = false;
        // Past the plan and bad news (an expense over it): the planning
        // centre's bars take the over-limit colour.
        bool OverLimit() const { return !Good && Position > 100; }
        // The budget page's bar: green for good news, red for bad.
        QRgb Color() const;
    };
    static TProgress Progress(Money APlanned, Money AActual, int AKind);

    QAction *ataddbudget = nullptr;
    QAction *atupdatebudget = nullptr;
    QAction *atdeletebudget = nullptr;
    QAction *atbudgetreport = nullptr;
    QAction *ataddcategory = nullptr;
    QAction *atdeletecategory = nullptr;
    QAction *atcategoryrecord = nullptr;
    QAction *atfresh = nullptr;
    QToolButton *btnbudget = nullptr;
    TVtTBXLinkLabel *lblview = nullptr;
    // The days the actual column counts.
    QLabel *lblwindow = nullptr;
    QMenu *pmubudget = nullptr;
    QMenu *pmuview = nullptr;
    TVtNavPanel *NavPanel = nullptr;

protected:
    void LoadData() override;
    void AddRecord() override;
    void UpdateRecord() override;
    void DeleteRecord() override;
    void DoAfterFirstClick(int ACol) override;
    void DoAfterSecondClick(int ACol) override;

private:
    void ShowBudget(int AWay);
    void SetWindow(const TBudgetItem &ABudget, int AWay);
    void FillCategoryRow(int ARow, const class TVtQuery &AQuery);
    void FillAmounts(int ARow, const QList<Money> &AValues, int AKind);
    void FillTotals();
    void SetColumnWidths();
    void SetBudgetActions(bool AHasBudget);
    void UpdateCategoryActions();
    void RebuildBudgetMenu();
    void ChooseView(int AWay);
    void DeleteBudget();
    void ShowCategoryRecord();
    int CategoryRow() const;
    // The planned amount of the current period of a row (absolute).
    Money PlannedOfRow(int ARow) const;

    int FBudgetWay = 0;
    TDateTime FWindowFrom;
    TDateTime FWindowTo;
    // The calendar months of the window (1..12), whose month columns the
    // planned amount of the period adds up.
    QList<int> FWindowMonths;
    QString FWindowHeader;
    Money Margin;
    Money PInSum;
    Money PExSum;
    Money ActualInSum;
    Money ActualExSum;
};

// The caption of a view ("按周期查看" ...); empty for an unknown one.
QString VtBudgetViewCaption(int AWay);
