/*
 * Extends the bank-account register with a deposit and a withdraw button, each bound to an
 * inherited action.
 */
#include "AcctCurrentPageUnit.h"

#include <QAction>
#include <QPushButton>

TAcctCurrentPage::TAcctCurrentPage(QWidget *parent) : TAcctFinancePage(parent)
{
    setObjectName(QStringLiteral("AcctCurrentPage"));
    TopicID = QStringLiteral("ATCURRENT");
    btndeposit = AddEntryButton("btndeposit", actdeposit);
    btnwithdraw = AddEntryButton("btnwithdraw", actwithdraw);
}
