#include "RightDebtTermsUnit.h"

TRightDebtTermsPanel::TRightDebtTermsPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlrightdebtterms"));
}

void TRightDebtTermsPanel::ShowAcctDetail(TAcctRightDebtItem *AAcct)
{
    FAcct = AAcct;
}

void TRightDebtTermsPanel::RecalcLoanTerms()
{
}

void TRightDebtTermsPanel::ChangeLoanRate()
{
}

void TRightDebtTermsPanel::ShowPayPeriod()
{
}

void TRightDebtTermsPanel::ShowLoanTime()
{
}

void TRightDebtTermsPanel::LoadPaidTotals()
{
}
