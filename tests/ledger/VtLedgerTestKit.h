// Shared pieces of the ledger tests: an alert model that records what it is
// handed, stand-ins for the tables of later layers, a fake transaction
// deleter, and helpers that write ledger lines, currencies and objects
// straight into a test book.
#pragma once

#include "VtAccount.h"
#include "VtLedger.h"
#include "VtRelation.h"
#include "VtTestBook.h"
#include "VtTestKit.h"

#include <QStringList>
#include <memory>

namespace ledgertest {

using vttest::AlertRecorder;
using vttest::StandIn;

constexpr int kCNY = 50000001;
constexpr int kUSD = 50000002;

inline TDateTime Day(int y, int m, int d, int h = 0, int mi = 0)
{
    return TDateTime::Encode(y, m, d, h, mi);
}

inline Money Amount(const char *text)
{
    return *Money::Parse(QString::fromLatin1(text));
}

inline QVariant Cur(Money value)
{
    return QVariant::fromValue(value);
}

inline QVariant Dt(const TDateTime &value)
{
    return QVariant::fromValue(value);
}

// Every row of a query, each as its fields' texts joined by "|".
inline QStringList Rows(TGlobalObject &global, const QString &sql, const QVariant &params = QVariant())
{
    QStringList rows;
    auto q = global.OpenSql(sql, params);
    for (q->First(); !q->Eof(); q->Next()) {
        QStringList fields;
        for (int i = 0; i < q->FieldCount(); ++i)
            fields << NullToStr(q->Fields(i).Value());
        rows << fields.join(QLatin1Char('|'));
    }
    global.CloseSql(q);
    return rows;
}
inline QStringList Rows(VtTestBook &book, const QString &sql, const QVariant &params = QVariant())
{
    return Rows(*book.operator->(), sql, params);
}

// The named columns of every row of a register query, joined by "|"; closes
// the query.
inline QStringList RegisterRows(VtTestBook &book, TVtQueryPtr q, const QString &columns)
{
    QStringList rows;
    for (q->First(); !q->Eof(); q->Next()) {
        QStringList fields;
        for (const QString &c : columns.split(QLatin1Char(',')))
            fields << NullToStr(q->Value(c));
        rows << fields.join(QLatin1Char('|'));
    }
    book->CloseSql(q);
    return rows;
}

inline int Count(VtTestBook &book, const QString &sql, const QVariant &params = QVariant())
{
    return NullToInt(book->SqlOneValue(sql, params));
}

// The register query's type table, bare of its seed rows.
inline void StandInLaterTables(VtTestBook &book)
{
    StandIn(book, QStringLiteral("TypeTran"), QStringLiteral("TypeID INTEGER, ShortName TEXT, TypeGroup TEXT"));
}

// A second currency of the book at the given rate.
inline void AddDollar(VtTestBook &book, const char *rate)
{
    const QVariant price = Cur(Amount(rate));
    book->ExecSql(QStringLiteral("INSERT INTO ObjeList (ObjeID,ObjeType,ObjeName,StandardCode,PriceDate,Price,CurrName)"
                                 " VALUES (:id,0,'美元','USD','2024-03-01 00:00:00',:p,'美元')"),
                  QVariantList{kUSD, price});
    book->ExecSql(QStringLiteral("INSERT INTO ObjeCurrency (ObjeID,ChineseName,StandardCode,Price,PriceDate)"
                                 " VALUES (:id,'美元','USD',:p,'2024-03-01 00:00:00')"),
                  QVariantList{kUSD, price});
}

// A held object (a security) in the object index, priced in the named currency.
inline void AddObject(VtTestBook &book, int objeId, const QString &name, const char *price,
                      const QString &currName = QStringLiteral("人民币"))
{
    book->ExecSql(QStringLiteral("INSERT INTO ObjeList (ObjeID,ObjeType,ObjeName,StandardCode,PriceDate,Price,CurrName)"
                                 " VALUES (:id,1,:n,:c,'2024-03-01 00:00:00',:p,:cn)"),
                  QVariantList{objeId, name, QString::number(objeId), Cur(Amount(price)), currName});
}

// One ledger line written straight into TranBill.
struct Line
{
    int AcctID = 0;
    TDateTime TranDate;
    Money Debit;
    Money Credit;
    int CurrID = kCNY;
    int ObjeID = 0;
    Money Quantity;
    int TranType = int(ttIncome);
    int TranID = 0;
};

inline void AddLine(VtTestBook &book, const Line &l)
{
    book->ExecSql(QStringLiteral("INSERT INTO TranBill (TranID,TranDate,TranType,AcctID,CurrID,Debit,Credit,ObjeID,Quantity)"
                                 " VALUES (:TranID,:TranDate,:TranType,:AcctID,:CurrID,:Debit,:Credit,:ObjeID,:Quantity)"),
                  QVariantList{l.TranID, Dt(l.TranDate), l.TranType, l.AcctID, l.CurrID, Cur(l.Debit), Cur(l.Credit),
                               l.ObjeID, Cur(l.Quantity)});
}

// A new account of that type code added to the book's account list.
inline TAcctBasicItem *NewAccount(VtTestBook &book, int acctType, const QString &name, int currId = kCNY)
{
    TAccount *list = AcctList(*book.Global());
    TAcctItemClass itemClass = GetAcctItemClass(acctType);
    TAcctBasicItem *item = itemClass();
    list->TVtCollection::Add(item);
    item->SetNameField(name);
    item->SetCurrID(currId);
    item->Add();
    return item;
}

// A transaction record naming the accounts on its two sides, with its detail
// row, written straight into the book.
inline void AddRecord(VtTestBook &book, int tranId, const TDateTime &date, int type, int acctA, int acctB,
                      Money debitA, Money creditA, int categoryId = 0)
{
    book->ExecSql(QStringLiteral("INSERT INTO TranRecord (ID,TranID,TranDate,TranType,AcctIDA,AcctIDB,DebitA,CreditA,"
                                 "DebitB,CreditB,DetailID,BillID,CheckFlag,WParam)"
                                 " VALUES (:ID,:TranID,:TranDate,:TranType,:A,:B,:DA,:CA,:DB,:CB,:Det,:Bill,'U','0')"),
                  QVariantList{tranId, tranId, Dt(date), type, acctA, acctB, Cur(debitA), Cur(creditA), Cur(creditA),
                               Cur(debitA), tranId, tranId});
    book->ExecSql(QStringLiteral("INSERT INTO TranDetail (DetailID,TranID,CategoryID,Payee,Comment)"
                                 " VALUES (:D,:T,:C,'','')"),
                  QVariantList{tranId, tranId, categoryId});
}

// Stands in for the transaction layer: deletes a record and its ledger lines
// and takes every account line back through the account's balance upkeep, as
// a transaction class does. Counts the calls.
class FakeTranDeleter
{
public:
    FakeTranDeleter()
    {
        auto calls = m_calls;
        TAcctBasicItem::RegisterTranDeleter([calls](TGlobalObject &global, int tranId, int tranType) {
            calls->append({tranId, tranType});
            auto q = global.OpenSql(QStringLiteral("SELECT * FROM TranBill WHERE TranID=:T AND AcctType=0"),
                                    QVariantList{tranId});
            for (q->First(); !q->Eof(); q->Next()) {
                TBalanceMsg msg;
                msg.TranDate = NullToDate(q->Value(QStringLiteral("TranDate")));
                msg.CurrID = NullToInt(q->Value(QStringLiteral("CurrID")));
                msg.Debit = NullToCurr(q->Value(QStringLiteral("Debit")));
                msg.Credit = NullToCurr(q->Value(QStringLiteral("Credit")));
                msg.ObjeID = NullToInt(q->Value(QStringLiteral("ObjeID")));
                msg.Quantity = NullToCurr(q->Value(QStringLiteral("Quantity")));
                msg.Action = asDelete;
                global.ChangeBalance(NullToInt(q->Value(QStringLiteral("AcctID"))), msg);
            }
            global.CloseSql(q);
            global.ExecSql(QStringLiteral("DELETE FROM TranBill WHERE TranID=:T"), QVariantList{tranId});
            global.ExecSql(QStringLiteral("DELETE FROM TranDetail WHERE TranID=:T"), QVariantList{tranId});
            global.ExecSql(QStringLiteral("DELETE FROM TranRecord WHERE TranID=:T"), QVariantList{tranId});
        });
    }
    ~FakeTranDeleter() { TAcctBasicItem::RegisterTranDeleter(nullptr); }
    FakeTranDeleter(const FakeTranDeleter &) = delete;
    FakeTranDeleter &operator=(const FakeTranDeleter &) = delete;

    const QList<std::pair<int, int>> &Calls() const { return *m_calls; }

private:
    std::shared_ptr<QList<std::pair<int, int>>> m_calls = std::make_shared<QList<std::pair<int, int>>>();
};

} // namespace ledgertest
