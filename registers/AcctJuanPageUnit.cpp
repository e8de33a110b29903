/*
 * Adds deposit and withdrawal buttons to the inherited money-account register, reusing its
 * existing actions and replacing only the button captions with card wording.
 */
#include "AcctJuanPageUnit.h"

#include <QAction>
#include <QPushButton>

TAcctJuanPage::TAcctJuanPage(QWidget *parent) : TAcctInexPage(parent)
{
    setObjectName(QStringLiteral("AcctJuanPage"));
    TopicID = QStringLiteral("ATJUAN");
    btndeposit = AddEntryButton("btndeposit", actdeposit);
    btndeposit->setText(QStringLiteral("存款/充值"));
    btnwithdraw = AddEntryButton("btnwithdraw", actwithdraw);
    btnwithdraw->setText(QStringLiteral("取款/提现"));
}
