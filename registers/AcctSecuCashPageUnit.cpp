/*
 * Leads from a cash register to the accounts whose RelateAcct field holds its ID. The tie is read
 * from the database at each click, so accounts tied while the page is open are found without a
 * reload. The AcctID goes from the query into the menu item's data, and from there to the
 * inherited click handler.
 */
#include "AcctSecuCashPageUnit.h"

#include "VtGlobal.h"
#include "VtRelation.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

TAcctSecuCashPage::TAcctSecuCashPage(QWidget *parent) : TAcctCashPage(parent)
{
    setObjectName(QStringLiteral("AcctSecuCashPage"));
    TopicID = QStringLiteral("ATCASH");
    atsecuacct = NewAction("atsecuacct", QStringLiteral("投资账户"));
    lblsecuacct = AddTaskLink(TaskCommon, atsecuacct);
    pmpsecuacct = new QMenu(this);
    pmpsecuacct->setObjectName(QStringLiteral("pmpsecuacct"));
    connect(atsecuacct, &QAction::triggered, this, [this] { atsecuacctExecute(); });
}

void TAcctSecuCashPage::atsecuacctExecute()
{
    TGlobalObject &global = VtRequireGlobal();
    const int count = NullToInt(global.SqlOneValue(
        QStringLiteral("SELECT Count(*) FROM AcctBasic WHERE RelateAcct=:RelateAcct"), QVariantList{BusinessTag()}));
    if (count <= 0)
        return;
    TVtQueryPtr q = global.OpenSql(QStringLiteral("SELECT * FROM AcctBasic WHERE RelateAcct=:RelateAcct"),
                                   QVariantList{BusinessTag()});
    if (count == 1) {
        q->First();
        // The row is tested again because the count and this list come from two separate queries.
        if (!q->Eof()) {
            const int id = NullToInt(q->Value(QStringLiteral("AcctID")));
            ShowPage(GetAcctPageTag(id), id);
        }
        return;
    }
    // The menu object is kept between clicks; without the clear a second click would list the same
    // accounts twice.
    pmpsecuacct->clear();
    int n = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        QAction *item = pmpsecuacct->addAction(NullToStr(q->Value(QStringLiteral("AcctName"))));
        item->setObjectName(QStringLiteral("selectacctitem%1").arg(++n));
        item->setData(NullToInt(q->Value(QStringLiteral("AcctID"))));
        connect(item, &QAction::triggered, this, [this, item] { AcctMenuItemClick(item); });
    }
    pmpsecuacct->popup(lblsecuacct->mapToGlobal(lblsecuacct->rect().bottomLeft()));
}
