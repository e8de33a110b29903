#include "AcctJuanPageUnit.h"

TAcctJuanPage::TAcctJuanPage(QWidget *parent) : TAcctInexPage(parent)
{
    setObjectName(QStringLiteral("AcctJuanPage"));
    TopicID = QStringLiteral("ATJUAN");
    AddDepositButtons(QStringLiteral("存款/充值"), QStringLiteral("取款/提现"));
}
