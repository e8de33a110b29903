// Shared pieces of the transaction tests: a book with a few accounts and the
// alert requests it received, the ledger lines of a transaction read back as
// a table of short texts, and the two balances of an account (summed from its
// lines, and kept line by line in AcctBalance).
#pragma once

#include "VtBookInvariants.h"
#include "VtLedgerTestKit.h"
#include "VtTranObjectCategory.h"
#include "VtTransact.h"

#include <QHash>

namespace trantest {

using namespace ledgertest;

// Categories of the template book.
constexpr int kSalary = 200001002; // 工资收入, income
constexpr int kBonus = 200001003;  // 奖金收入, income
constexpr int kMeals = 240001002;  // 早午晚餐, expense
constexpr int kRent = 240001012;   // 房租, expense
constexpr int kLendCode = 932;     // system category 借出款项 (expense)
constexpr int kLendCategory = 240000932;

// A fresh book with a cash account, a current account, a credit card and a
// receivable, all in yuan, recording every alert request.
class TranBook
{
public:
    TranBook()
    {
        TDateTime::PinNow(Day(2024, 3, 15, 9, 30));
        cash = NewAccount(book, 10, QStringLiteral("现金"));
        bank = NewAccount(book, 11, QStringLiteral("工资卡"));
        card = NewAccount(book, 50, QStringLiteral("信用卡"));
        loan = NewAccount(book, 43, QStringLiteral("借给小王"));
        names = {{cash->ID(), QStringLiteral("cash")},   {bank->ID(), QStringLiteral("bank")},
                 {card->ID(), QStringLiteral("card")},   {loan->ID(), QStringLiteral("loan")},
                 {kSalary, QStringLiteral("salary")},    {kBonus, QStringLiteral("bonus")},
                 {kMeals, QStringLiteral("meals")},      {kRent, QStringLiteral("rent")},
                 {kLendCategory, QStringLiteral("lend")}, {kCNY, QStringLiteral("CNY")},
                 {kUSD, QStringLiteral("USD")}};
        alerts.Clear();
    }
    ~TranBook()
    {
        if (checkAtTeardown)
            vttest::CheckBookAtTeardown(G(), "the test book");
        TDateTime::PinNow(std::nullopt);
    }

    TGlobalObject *G() const { return book.Global(); }
    // Off for a book whose lines a test writes raw, without their balances.
    bool checkAtTeardown = true;

    // An account of another kind, named for the line tables.
    TAcctBasicItem *Account(int acctType, const QString &name, int currId = kCNY)
    {
        TAcctBasicItem *item = NewAccount(book, acctType, name, currId);
        names.insert(item->ID(), name);
        return item;
    }

    QString Name(int id) const { return id == 0 ? QStringLiteral("0") : names.value(id, QString::number(id)); }

    // The ledger lines of the rows selected, in the order written:
    // "account|counter account|currency|debit|credit|cash flow|gain or loss|line kind".
    QStringList LinesWhere(const QString &condition, const QVariantList &params) const
    {
        QStringList lines;
        auto q = book->OpenSql(QStringLiteral("SELECT AcctID,RelateAcct,CurrID,Debit,Credit,CashFlow,GainLoss,AcctType"
                                              " FROM TranBill WHERE ")
                                   + condition + QStringLiteral(" ORDER BY ID"),
                               params);
        for (q->First(); !q->Eof(); q->Next()) {
            lines << QStringList{Name(NullToInt(q->Fields(0).Value())), Name(NullToInt(q->Fields(1).Value())),
                                 Name(NullToInt(q->Fields(2).Value())), NullToCurr(q->Fields(3).Value()).ToString(),
                                 NullToCurr(q->Fields(4).Value()).ToString(), NullToStr(q->Fields(5).Value()),
                                 NullToStr(q->Fields(6).Value()), NullToStr(q->Fields(7).Value())}
                         .join(QLatin1Char('|'));
        }
        book->CloseSql(q);
        return lines;
    }
    QStringList Lines(int tranId) const { return LinesWhere(QStringLiteral("TranID=:T"), QVariantList{tranId}); }
    QStringList AllLines() const { return LinesWhere(QStringLiteral("1=1"), QVariantList()); }

    // The account's balance in a currency summed from its ledger lines.
    Money LineBalance(int acctId, int currId = kCNY) const
    {
        return NullToCurr(book->SqlOneValue(
            QStringLiteral("SELECT SUM(Debit-Credit) FROM TranBill WHERE AcctID=:A AND CurrID=:C AND AcctType=0"),
            QVariantList{acctId, currId}));
    }
    // The quantity AcctBalance holds for the account in a currency, as the
    // balance notices left it.
    Money StoredBalance(int acctId, int currId = kCNY) const
    {
        return NullToCurr(book->SqlOneValue(QStringLiteral("SELECT SUM(Quantity) FROM AcctBalance WHERE AcctID=:A AND CurrID=:C"),
                                            QVariantList{acctId, currId}));
    }
    // "line balance/stored balance" of each account named, in order.
    QString Balances(const QList<TAcctBasicItem *> &accounts) const
    {
        QStringList parts;
        for (const TAcctBasicItem *a : accounts)
            parts << Name(a->ID()) + QLatin1Char('=') + LineBalance(a->ID()).ToString() + QLatin1Char('/')
                         + StoredBalance(a->ID()).ToString();
        return parts.join(QLatin1Char(' '));
    }

    int AlertCount(TAlertType type) const
    {
        int n = 0;
        for (const TAlertMsg &m : alerts.Received())
            n += m.AlertType == type ? 1 : 0;
        return n;
    }

    // Row counts of every table a transaction writes, to show that nothing
    // was written.
    QString Footprint() const
    {
        QStringList parts;
        for (const char *table : {"TranRecord", "TranDetail", "TranBill", "TranCost", "TranCardPeriod"})
            parts << QString::number(NullToInt(
                book->SqlOneValue(QStringLiteral("SELECT Count(*) FROM %1").arg(QLatin1String(table)))));
        parts << NullToCurr(book->SqlOneValue(QStringLiteral("SELECT SUM(Quantity) FROM AcctBalance"))).ToString();
        parts << QString::number(NullToInt(book->SqlOneValue(QStringLiteral("SELECT SUM(UseCount) FROM InexCategory"))));
        return parts.join(QLatin1Char('|'));
    }

    AlertRecorder alerts;
    VtTestBook book;
    TAcctBasicItem *cash = nullptr;
    TAcctBasicItem *bank = nullptr;
    TAcctBasicItem *card = nullptr;
    TAcctBasicItem *loan = nullptr;
    QHash<int, QString> names;
};

// An income or expense of one account against one category.
inline void SetInex(TTransact &t, int acctId, int categoryId, const char *debit, const char *credit,
                    const TDateTime &date = Day(2024, 3, 10))
{
    t.SetTranDate(date);
    t.SetAcctIDA(acctId);
    t.SetCategoryID(categoryId);
    t.SetDebitA(Amount(debit));
    t.SetCreditA(Amount(credit));
}

} // namespace trantest
