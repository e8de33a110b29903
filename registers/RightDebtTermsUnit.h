// The loan terms of a receivable or debt on the register's "基本情况".
// Placeholder until the panel with its term edits is merged.
#pragma once

#include <QWidget>

class QLabel;
class TAcctRightDebtItem;

class TRightDebtTermsPanel : public QWidget
{
    Q_OBJECT
public:
    explicit TRightDebtTermsPanel(QWidget *parent = nullptr);
    void ShowAcctDetail(TAcctRightDebtItem *AAcct);
    void RecalcLoanTerms();
    void ChangeLoanRate();
    void ShowPayPeriod();
    void ShowLoanTime();
    void LoadPaidTotals();
    void SetContactLabel(QLabel *ALabel) { FContactLabel = ALabel; }

signals:
    void TermsChanged();

private:
    TAcctRightDebtItem *FAcct = nullptr;
    QLabel *FContactLabel = nullptr;
};
