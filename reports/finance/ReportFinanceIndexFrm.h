// "家庭财务指标分析": nine ratios that rate the household's finances, each
// with its formula, result, a mark against the suggested value, the
// suggestion, the question it answers and an explanation below it. The
// salary ratio counts the income categories chosen in the salary dialog.
#pragma once

#include "ReportBasicFrm.h"

#include <optional>

class QPushButton;
class QSpinBox;

// The mark of a ratio against its suggested value.
enum TFinanceMark : int { fmNone = -1, fmAbove = 0, fmBelow = 1, fmWithin = 2 };

class TReportFinanceIndexPage : public TReportBasicForm
{
    Q_OBJECT

public:
    explicit TReportFinanceIndexPage(QWidget *parent = nullptr);
    ~TReportFinanceIndexPage() override;

    void ShowGrid() override;
    // The index ID stays out of printouts and exports.
    void InitHideCols() override;

    // One per ratio, in ID order; each fills its first row ARow and the
    // explanation row below it.
    void FillConsumeIndex(int ARow);
    void FillLiquidIndex(int ARow);
    void FillSalaryIndex(int ARow);
    void FillDebtAssetIndex(int ARow);
    void FillSavingIndex(int ARow);
    void FillInvestIndex(int ARow);
    void FillFixedAssetIndex(int ARow);
    void FillRepayIndex(int ARow);
    void FillPremiumIndex(int ARow);

    void MarkAbove(int ARow);
    void MarkBelow(int ARow);
    void MarkWithin(int ARow);
    // The mark a row shows (fmNone for none).
    TFinanceMark Mark(int ARow) const;

    // The salary row's "设置": the dialog, then the salary row again.
    void GridReportButtonClick(int ACol, int ARow);
    QPushButton *SalaryButton() const { return FSalaryButton; }

    QSpinBox *vclyear = nullptr;
    QPushButton *btnexport = nullptr;
    QPushButton *btnprint = nullptr;

protected:
    void InitializeVcl() override;

private:
    void SetMark(int ARow, TFinanceMark AMark);
    void WriteTexts(int ARow, int AID);
    // A statement's first value as money (null gives 0).
    Money SqlMoney(const QString &ASql, const QVariantList &AValues = {}) const;
    Money SqlMoney(const TReportSql &ASql) const;
    // The income of the year: credits of the InexAttr 1 categories.
    Money YearIncome() const;
    // The year condition of the line statements with its values.
    TReportSql YearCond() const;
    // The repayments or premiums of the year: the categories of two codes.
    Money CodeSum(int ACode1, int ACode2) const;
    void AddSalaryButton();
    // The current balance totals, read once per build.
    const TAcctBalanceType &Totals();

    QPushButton *FSalaryButton = nullptr;
    // What the nine ratios share within one build.
    std::optional<TAcctBalanceType> FTotals;
    mutable std::optional<Money> FIncome;
};
