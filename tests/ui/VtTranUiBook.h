// A throw-away book for the transaction screens: the ledger registered, a
// cash account, a current account and a few incomes and expenses written
// through the ledger classes.
#pragma once

#include "VtClipTran.h"
#include "VtLedger.h"
#include "VtTranAttach.h"
#include "VtTransactTestKit.h"

namespace tranui {

using namespace trantest;

struct LedgerRegistered
{
    LedgerRegistered() { VtRegisterLedger(); }
};

class TranUiBook : public LedgerRegistered, public TranBook
{
public:
    // An income (debit) or expense (credit) of an account, stored; its TranID.
    int Inex(TTranType type, int acctId, int categoryId, const char *amount, const TDateTime &date,
             const QString &payee = QString())
    {
        std::unique_ptr<TTransact> t = CreateTransact(type, G());
        SetInex(*t, acctId, categoryId, type == ttIncome ? amount : "0", type == ttIncome ? "0" : amount, date);
        t->SetPayee(payee);
        VtInTrans(*G(), QStringLiteral("test"), QStringLiteral("Inex"), [&]() { QVERIFY(t->Add()); });
        return t->TranID();
    }
    // "FollowUp|Attached|TranIcon" of the record.
    QString Markers(int tranId) const
    {
        return Rows(const_cast<VtTestBook &>(book),
                    QStringLiteral("SELECT FollowUp,Attached,TranIcon FROM TranRecord WHERE TranID=:T"),
                    QVariantList{tranId})
            .value(0);
    }
    int RecordID(int tranId) const
    {
        return NullToInt(book->SqlOneValue(QStringLiteral("SELECT ID FROM TranRecord WHERE TranID=:T"),
                                           QVariantList{tranId}));
    }
    void Attach(int tranId, const QString &path)
    {
        VtInTrans(*G(), QStringLiteral("test"), QStringLiteral("Attach"),
                  [&]() { TTranAttach::Add(tranId, path, QString(), QString(), false, QString(), G()); });
    }
    void Flag(int tranId, int icon, const QString &notes = QStringLiteral("记得报销"))
    {
        VtInTrans(*G(), QStringLiteral("test"), QStringLiteral("Flag"), [&]() {
            TFollowUp::Add(tranId, true, Day(2024, 4, 1), notes, icon, G());
        });
    }
};

} // namespace tranui
