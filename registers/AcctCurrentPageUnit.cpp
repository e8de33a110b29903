#include "AcctCurrentPageUnit.h"

TAcctCurrentPage::TAcctCurrentPage(QWidget *parent) : TAcctFinancePage(parent)
{
    setObjectName(QStringLiteral("AcctCurrentPage"));
    TopicID = QStringLiteral("ATCURRENT");
    AddDepositButtons(QStringLiteral("存款"), QStringLiteral("取款"));
}
