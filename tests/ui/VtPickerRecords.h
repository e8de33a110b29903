// The records of the small book of the picker tests and the gallery, added
// to an open template book: a few accounts (one hidden, one written off, one with a balance), payee
// and non-payee contacts, and a family member.
#pragma once

#include "VtAccount.h"
#include "VtGlobal.h"
#include "VtLedger.h"
#include "VtRelation.h"
#include "VtTranObjectContact.h"

namespace vtpicker {

constexpr int kCNY = 50000001;

struct PickerRecords
{
    TGlobalObject &global;
    TAcctBasicItem *Cash = nullptr;
    TAcctBasicItem *Salary = nullptr;
    TAcctBasicItem *Hidden = nullptr;
    TAcctBasicItem *Closed = nullptr;

    explicit PickerRecords(TGlobalObject &g) : global(g)
    {
        Cash = NewAccount(10, QStringLiteral("现金钱包"));
        Salary = NewAccount(10, QStringLiteral("工资卡"));
        Hidden = NewAccount(10, QStringLiteral("旧存折"));
        Hidden->SetHideField(true);
        Closed = NewAccount(10, QStringLiteral("注销卡"));
        Closed->SetWriteOffField(true);
        // A balance on the salary card: one ledger line.
        global.ExecSql(QStringLiteral("INSERT INTO TranBill (TranID,TranDate,TranType,AcctID,CurrID,Debit,Credit,ObjeID,Quantity)"
                                     " VALUES (1,'2024-03-01 00:00:00',1,:a,:c,:d,:z,0,:q)"),
                      QVariantList{Salary->ID(), kCNY, QVariant::fromValue(*Money::Parse(QStringLiteral("1234.5"))),
                                   QVariant::fromValue(Money()), QVariant::fromValue(Money())});
        NewContact(QStringLiteral("张三"), QStringLiteral("家庭成员"), true);
        NewContact(QStringLiteral("iPhone专卖店"), QStringLiteral("商户"), true);
        NewContact(QStringLiteral("李四"), QStringLiteral("同事"), false);
    }

    TAcctBasicItem *NewAccount(int acctType, const QString &name)
    {
        TAccount *list = AcctList(global);
        TAcctBasicItem *item = GetAcctItemClass(acctType)();
        list->TVtCollection::Add(item);
        item->SetNameField(name);
        item->SetCurrID(kCNY);
        item->Add();
        return item;
    }

    TContactItem *NewContact(const QString &name, const QString &type, bool payee)
    {
        auto *item = global.ContactList()->TVtCollection::Add<TContactItem>();
        item->SetName(name);
        item->SetContactType(type);
        item->SetIsPayee(payee);
        item->Add();
        return item;
    }
};

} // namespace vtpicker
