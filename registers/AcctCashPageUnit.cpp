#include "AcctCashPageUnit.h"

TAcctCashPage::TAcctCashPage(QWidget *parent) : TAcctInexPage(parent)
{
    setObjectName(QStringLiteral("AcctCashPage"));
    TopicID = QStringLiteral("ATCASH");
    AddDepositButtons(QStringLiteral("存款"), QStringLiteral("取款"));
}
