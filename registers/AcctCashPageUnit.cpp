/*
 * Extends the money-account register with a deposit and a withdraw button, each bound to an
 * inherited action.
 */
#include "AcctCashPageUnit.h"

#include <QAction>
#include <QPushButton>

TAcctCashPage::TAcctCashPage(QWidget *parent) : TAcctInexPage(parent)
{
    setObjectName(QStringLiteral("AcctCashPage"));
    TopicID = QStringLiteral("ATCASH");
    btndeposit = AddEntryButton("btndeposit", actdeposit);
    btnwithdraw = AddEntryButton("btnwithdraw", actwithdraw);
}
