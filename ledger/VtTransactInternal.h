// Helpers shared by the source files of the transaction unit; not part of its
// interface.
#pragma once

#include "VtTransact.h"
#include "VtTranObjectCategory.h"

namespace vttran {

// The unit name that every error of the transaction model carries.
inline const QString &Unit()
{
    static const QString unit = QStringLiteral("VtTransact");
    return unit;
}

// The category of a system-category code; 0 when the book does not hold it
// (no line is written for it then).
inline int SysCategoryID(TGlobalObject &global, int sysCode)
{
    const int id = global.Code().InexSysID(sysCode);
    return id < global.Code().SC_InExLow() ? 0 : id;
}

// An income or expense category the book holds.
inline bool IsBookCategory(TGlobalObject &global, int categoryId)
{
    const TVtCode &code = global.Code();
    if (categoryId < code.SC_InExLow() || categoryId > code.SC_InExTop())
        return false;
    const TInexCategory *categories = global.InexCategoryList();
    return categories && categories->ExistCate(categoryId);
}

// Both sides debited or both credited: the two sides of a movement must go
// opposite ways.
inline bool SidesMismatch(const TTransact &t)
{
    const Money zero;
    return (t.DebitA() > zero && t.DebitB() > zero) || (t.CreditA() > zero && t.CreditB() > zero);
}

// A type whose money accounts stand in AcctList: each extra row's amount goes
// on the side that way names.
inline void MakeMultiMaster(TTransact &t, TTranType type, int systemCategory, TEnterWay way)
{
    t.SetTranType(type);
    t.SetSystemCategory(systemCategory);
    t.SetRecordAttr(raMultiMaster);
    t.SetCashEnterWay(way);
    t.SetMoneyListType(true);
}

// Why an entry whose money comes or goes through side B cannot use that
// account; empty when it is a money account.
inline QString MoneyAccountRefusal(const TAcctBasicItem *accountB)
{
    if (!accountB)
        return QStringLiteral("必须选择资金账户");
    if (!accountB->IsCapitalAccount())
        return QStringLiteral("必须设置资金账户");
    return QString();
}

// Makes the spread rows of a category line follow it: its transaction,
// category, account, currency and detail row, and its amount on its side (a
// changed amount scales every row, the cents' remainder in the last).
void FitSpreadToLine(TGlobalObject &global, int lineId);

} // namespace vttran
