// Shared pieces of the money-movement tests: a book with an account of every
// kind these transactions touch, transactions described by short texts, and
// the checks that every stored balance agrees with the ledger.
#pragma once

#include "VtTransactTestKit.h"
#include "VtTransactTransfer.h"

namespace moneytest {

using namespace trantest;

// The system categories of the template book.
constexpr int kGain102 = 200000102;
constexpr int kLoss103 = 240000103;
constexpr int kFee104 = 240000104;
constexpr int kInterest107 = 200000107;
constexpr int kFee108 = 240000108;
constexpr int kUp900 = 200000900;
constexpr int kDown901 = 240000901;
constexpr int kFix911 = 240000911;
constexpr int kFix912 = 200000912;
constexpr int kFix913 = 200000913;
constexpr int kLend932 = 240000932;
constexpr int kBorrow933 = 200000933;

inline Money M(const QString &text)
{
    return text.isEmpty() ? Money() : *Money::Parse(text);
}

// A transaction as the tables describe it: accounts and currencies by name,
// amounts as "debitA creditA debitB creditB fee".
struct TxCase
{
    int Type = 0;
    QString A;
    QString B;
    QString CurrA;
    QString CurrB;
    QString Amounts;
    int CParam = 0;
    int Category = 0;
};

// The transaction book of the other tests, with a fixed deposit holding 1000
// (placed from the bank), a foreign-exchange account, a dollar current
// account, a securities account and a loan.
class MoneyBook : public TranBook
{
public:
    MoneyBook()
    {
        AddDollar(book, "6.5");
        fix = Account(12, QStringLiteral("fix"));
        fx = Account(13, QStringLiteral("fx"));
        usd = Account(11, QStringLiteral("usd"), kUSD);
        secu = Account(20, QStringLiteral("secu"));
        debt = Account(52, QStringLiteral("debt"));
        const std::pair<int, const char *> categories[] = {
            {kGain102, "c102"}, {kLoss103, "c103"}, {kFee104, "c104"},   {kInterest107, "c107"},
            {kFee108, "c108"},  {kUp900, "c900"},   {kDown901, "c901"},  {kFix911, "c911"},
            {kFix912, "c912"},  {kFix913, "c913"},  {kLend932, "c932"},  {kBorrow933, "c933"}};
        for (const auto &[id, name] : categories)
            names.insert(id, QString::fromLatin1(name));
        TFixDepositTransact placing(G());
        placing.SetTranDate(Day(2024, 1, 5));
        placing.SetAcctIDA(fix->ID());
        placing.SetAcctIDB(bank->ID());
        placing.SetDebitA(M(QStringLiteral("1000")));
        placing.SetCreditB(M(QStringLiteral("1000")));
        if (!placing.Add())
            qFatal("the opening deposit was refused");
        alerts.Clear();
    }

    int Id(const QString &name) const
    {
        if (name.isEmpty() || name == QLatin1String("0"))
            return 0;
        for (auto it = names.cbegin(); it != names.cend(); ++it)
            if (it.value() == name)
                return it.key();
        qFatal("no account or category named %s", qPrintable(name));
        return 0;
    }
    static int Curr(const QString &name) { return name == QLatin1String("USD") ? kUSD : kCNY; }

    // A new object of the type filled from the description, dated 2024-03-10.
    std::unique_ptr<TTransact> Make(const TxCase &s) const
    {
        std::unique_ptr<TTransact> t = CreateTransact(TTranType(s.Type), G());
        Fill(*t, s);
        t->SetTranDate(Day(2024, 3, 10));
        return t;
    }
    void Fill(TTransact &t, const TxCase &s) const
    {
        t.SetAcctIDA(Id(s.A));
        t.SetAcctIDB(Id(s.B));
        t.SetCurrIDA(Curr(s.CurrA));
        t.SetCurrIDB(Curr(s.CurrB));
        const QStringList v = s.Amounts.split(QLatin1Char(' '));
        t.SetDebitA(M(v.value(0)));
        t.SetCreditA(M(v.value(1)));
        t.SetDebitB(M(v.value(2)));
        t.SetCreditB(M(v.value(3)));
        t.SetFee(M(v.value(4)));
        t.SetCParam(s.CParam);
        t.SetCategoryID(s.Category);
    }

    // Every account whose stored quantities disagree with its ledger lines,
    // per currency ("name CUR line/stored"); holding accounts count units
    // and are left out.
    QStringList Disagreements() const
    {
        QStringList out;
        TAccount *accounts = AcctList(*G());
        for (int i = 0; i < accounts->Count(); ++i) {
            const TAcctBasicItem *a = accounts->Items(i);
            if (a->ISMultiHold() && !TAcctBasicItem::IsMultiCurrKind(a->AcctType()))
                continue;
            for (int curr : {kCNY, kUSD}) {
                const Money line = LineBalance(a->ID(), curr);
                const Money stored = StoredBalance(a->ID(), curr);
                if (line != stored)
                    out << Name(a->ID()) + QLatin1Char(' ') + Name(curr) + QLatin1Char(' ') + line.ToString()
                               + QLatin1Char('/') + stored.ToString();
            }
        }
        return out;
    }

    // The balance rows with a quantity, as text, in a fixed order.
    QStringList BalanceRows() const
    {
        return Rows(const_cast<VtTestBook &>(book),
                    QStringLiteral("SELECT AcctID,CurrID,ObjeID,Quantity FROM AcctBalance WHERE Quantity<>0"
                                   " ORDER BY AcctID,CurrID,ObjeID"));
    }
    // Rebuilds every account's rows from its lines.
    void ReCalcAll() const
    {
        TAccount *accounts = AcctList(*G());
        for (int i = 0; i < accounts->Count(); ++i)
            accounts->Items(i)->ReCalcBalance();
    }

    TAcctBasicItem *fix = nullptr;
    TAcctBasicItem *fx = nullptr;
    TAcctBasicItem *usd = nullptr;
    TAcctBasicItem *secu = nullptr;
    TAcctBasicItem *debt = nullptr;
};

} // namespace moneytest
