// bench_registers: the cost of the account registers as a book grows.
//
// Builds a book of N transactions from a fixed seed, written as raw rows the
// way posting writes them (TranRecord, TranDetail, TranBill, and AcctBalance
// agreeing with the lines), in one database transaction:
//   - incomes and expenses of one cash account over forty categories;
//   - a securities account (30 securities, its linked money account fed by
//     transfers from a bank card): buys, sells at the average cost and
//     dividends, in date order so no sell runs ahead of its holding;
//   - a loan borrowed once and repaid in monthly equal instalments, one
//     booked instalment per 50 transactions, 120 more still to come.
// Then times, each on its page shown offscreen:
//   (a) the cash register's LoadToGrid over all its records, with the
//       running balance;
//   (b) the securities register: the holdings (ShowHoldList) and the
//       register with its "资金余额" column (LoadToGrid);
//   (c) the receivables and loans register (LoadToGrid), the repayment
//       schedule (RepayScheduleOf) and its grid (ShowRepaySchedule), and the
//       next instalment an instalment dialog offers (NextLoanInstalment:
//       what was owed and the instalments paid before its date).
// Each figure is the best of R runs, also per thousand ledger lines (TranBill
// rows of the whole book), so two sizes show how the cost grows.
//
// usage: bench_registers [-n N] [--repeat R] [--seed S]
#include "AcctCashPageUnit.h"
#include "AcctRightDebtPageUnit.h"
#include "AcctSecurityPageUnit.h"
#include "VtAccount.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtLedger.h"
#include "VtRegisters.h"
#include "VtRepaySchedule.h"
#include "VtTransactRightDebt.h"

#include "BenchKit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <random>

namespace {

using bench::Categories;
using bench::Options;

constexpr int kCny = 50000001;
constexpr int kCash = 110000001;     // 现金
constexpr int kCard = 111000001;     // 工资卡
constexpr int kSecuCash = 114000001; // 证券资金
constexpr int kStock = 120000001;    // 股票
constexpr int kLoan = 152000001;     // 房贷
constexpr int kFirstSecu = 800000001;
constexpr int kSecurities = 30;
constexpr int kProjected = 120;      // instalments still to come

// Amounts are kept in cents while the book is generated, so the balances
// written agree exactly with the lines.
QVariant Cents(int64_t cents)
{
    return double(cents) / 100.0;
}

QVariant Day(const TDateTime &date)
{
    return QVariant::fromValue(date);
}

class TBookWriter
{
public:
    explicit TBookWriter(TGlobalObject &g) : G(g) {}

    // The system category of that name and kind (0 income, 1 expense).
    int SystemCategory(const char *name, int type)
    {
        const int id = NullToInt(G.SqlOneValue(
            QStringLiteral("SELECT CategoryID FROM InexCategory WHERE CategoryName=:N AND CategoryType=:T"),
            QVariantList{QString::fromUtf8(name), type}));
        if (id == 0)
            throw EVtError(QStringLiteral("bench: the template has no category ") + QString::fromUtf8(name));
        return id;
    }

    // A new record with its detail row; returns its TranID.
    int Record(const TDateTime &date, TTranType type, int acctA, int64_t debitA, int64_t creditA, int objeA, int acctB,
               int64_t debitB, int64_t creditB, const QVariantList &trade, int categoryId, const QString &payee = {},
               const QString &wParam = QStringLiteral("0"))
    {
        const int id = ++FLastID;
        // Quantity, Price, IParam, Fee, Amount of a trade.
        const QVariantList t = trade.isEmpty() ? QVariantList{0, 0, 0, 0, 0} : trade;
        G.ExecSql(QStringLiteral("INSERT INTO TranRecord (ID,TranID,TranDate,TranType,AcctIDA,CurrIDA,DebitA,CreditA,"
                                 "ObjeIDA,AcctIDB,CurrIDB,DebitB,CreditB,Quantity,Price,IParam,Fee,Amount,WParam,"
                                 "DetailID,BillID,RecordAttr,TranIcon,CheckFlag,GuidID,CreateTime)"
                                 " VALUES (:I,:T,:D,:Y,:A,:CA,:DA,:CRA,:OA,:B,:CB,:DB,:CRB,:Q,:P,:IP,:F,:AM,:W,"
                                 ":DI,:BI,0,'','U',:G,:CT)"),
                  QVariantList{id, id, Day(date), int(type), acctA, kCny, Cents(debitA), Cents(creditA), objeA, acctB,
                               kCny, Cents(debitB), Cents(creditB), t[0], t[1], t[2], t[3], t[4], wParam, id, id,
                               QStringLiteral("{bench-%1}").arg(id), Day(date)});
        G.ExecSql(QStringLiteral("INSERT INTO TranDetail (DetailID,TranID,CategoryID,Payee,Comment,TranTag,TranPlace,"
                                 "TranNum) VALUES (:D,:T,:C,:P,'','','','')"),
                  QVariantList{id, id, categoryId, payee});
        return id;
    }

    // One ledger line; an account line (AcctType 0) moves that account's
    // balance, and its units of objeId when quantity is set.
    void Line(int tranId, const TDateTime &date, TTranType type, int acct, int relate, int64_t debit, int64_t credit,
              bool category, int objeId = 0, const QVariant &quantity = 0, const QVariant &amount = 0,
              bool cashFlow = true, bool gainLoss = false)
    {
        G.ExecSql(QStringLiteral("INSERT INTO TranBill (TranID,TranDate,TranType,AcctID,RelateAcct,CurrID,Debit,Credit,"
                                 "ObjeID,Quantity,Amount,CashFlow,GainLoss,DetailID,BillID,AcctType)"
                                 " VALUES (:T,:D,:Y,:A,:R,:C,:De,:Cr,:O,:Q,:AM,:CF,:GL,:DI,:BI,:AT)"),
                  QVariantList{tranId, Day(date), int(type), acct, relate, kCny, Cents(debit), Cents(credit), objeId,
                               quantity, amount, cashFlow ? 1 : 0, gainLoss ? 1 : 0, tranId, tranId, category ? 1 : 0});
        if (!category)
            FBalance[acct] += debit - credit;
    }

    // The balance rows of the plain accounts (one row in the base currency).
    void WriteBalances()
    {
        for (auto it = FBalance.cbegin(); it != FBalance.cend(); ++it) {
            if (it.key() == kStock)
                continue;
            G.ExecSql(QStringLiteral("INSERT INTO AcctBalance (AcctID,CurrID,ObjeID,Quantity,ISMultiHold)"
                                     " VALUES (:A,:C,:O,:Q,0)"),
                      QVariantList{it.key(), kCny, kCny, Cents(it.value())});
        }
    }

    int64_t Balance(int acct) const { return FBalance.value(acct); }
    int Lines() const { return NullToInt(G.SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM TranBill"))); }

    TGlobalObject &G;

private:
    int FLastID = 0;
    QHash<int, int64_t> FBalance;
};

void AddAccount(TGlobalObject &g, int id, const char *name, int type, int relate, int category)
{
    g.ExecSql(QStringLiteral("INSERT INTO AcctBasic (AcctID,AcctName,AcctType,CurrID,RelateAcct,AcctCategory,ListOrder)"
                             " VALUES (:A,:N,:T,:C,:R,:G,:L)"),
              QVariantList{id, QString::fromUtf8(name), type, kCny, relate, category, id});
}

struct TBuilt
{
    int CashRows = 0;
    int TradeRows = 0;
    int Instalments = 0;
    int Lines = 0;
};

TBuilt Build(TGlobalObject &g, const Options &o)
{
    std::mt19937 rng(o.Seed);
    TBookWriter w(g);
    int ticket = 0;
    g.BeginTrans(ticket);

    AddAccount(g, kCash, "现金", 10, 0, 0);
    AddAccount(g, kCard, "工资卡", 11, 0, 0);
    AddAccount(g, kSecuCash, "证券资金", 14, 0, 0);
    AddAccount(g, kStock, "股票", 20, kSecuCash, 1);
    AddAccount(g, kLoan, "房贷", 52, 0, 3);
    g.ExecSql(QStringLiteral("INSERT INTO AcctSecurity (AcctID,HolderCode1,HolderCode2,SecuType,AcctFeeID)"
                             " VALUES (:A,'','','沪A股',0)"),
              QVariantList{kStock});

    // Securities at a price that walks from day to day.
    QList<int64_t> price; // cents
    for (int s = 0; s < kSecurities; ++s) {
        const int id = kFirstSecu + s;
        const QString code = QStringLiteral("6%1").arg(s + 1, 5, 10, QLatin1Char('0'));
        const QString name = QStringLiteral("证券%1").arg(s + 1);
        price << 500 + int64_t(rng() % 4500);
        g.ExecSql(QStringLiteral("INSERT INTO ObjeList (ObjeID,ObjeType,ObjeName,StandardCode,PriceDate,Price,CurrName)"
                                 " VALUES (:I,1,:N,:C,'2025-01-01 00:00:00',:P,'人民币')"),
                  QVariantList{id, name, code, Cents(price.last())});
        g.ExecSql(QStringLiteral("INSERT INTO ObjeSecurity (ObjeID,SecuName,StandardCode,SecuType,Price,PriceDate,"
                                 "CurrName) VALUES (:I,:N,:C,'沪A股',:P,'2025-01-01 00:00:00','人民币')"),
                  QVariantList{id, name, code, Cents(price.last())});
    }

    const int buyCat = w.SystemCategory("买入证券", 1);
    const int sellCat = w.SystemCategory("卖出证券", 0);
    const int gainCat = w.SystemCategory("投资收益", 0);
    const int bonusCat = w.SystemCategory("股息红利", 0);
    const int borrowCat = w.SystemCategory("借入款项", 0);
    const int periodCat = w.SystemCategory("分期还款", 1);
    const int interestCat = w.SystemCategory("利息支出", 1);
    const QList<QPair<int, int>> categories = Categories(g);

    // The kinds of the N transactions, then their dates: 1 in 50 an
    // instalment, 1 in 4 a trade, the rest the cash account's.
    const int instalments = std::max(12, o.Count / 50);
    const int trades = o.Count / 4;
    const TDateTime first = TDateTime::Encode(2015, 1, 1);
    const int days = 10 * 365;
    enum Kind { kInex, kTrade };
    std::vector<std::pair<int, Kind>> events;
    std::uniform_int_distribution<int> day(0, days - 1);
    for (int i = 0; i < trades; ++i)
        events.push_back({day(rng), kTrade});
    // The borrowing, the instalments and the card's own rows come besides.
    for (int i = trades + instalments + 1; i < o.Count; ++i)
        events.push_back({day(rng), kInex});
    std::stable_sort(events.begin(), events.end(), [](const auto &a, const auto &b) { return a.first < b.first; });

    // The loan, from before the first day, so its instalments interleave
    // with the rest: 6 percent a year, equal instalments.
    const int totalTimes = instalments + kProjected;
    const TDateTime open = first.AddMonths(-instalments / 2);
    const int64_t principal = 100000000; // 1 000 000.00
    g.ExecSql(QStringLiteral("INSERT INTO AcctRightDebt (AcctID,RightDebtAttr,LoanOpenDate,LoanMonths,LoanEndDate,Party,"
                             "LoanAmount,LoanAnnualRate,PayMode,TotalTimes,PayPeriod,FirstPayDate)"
                             " VALUES (:A,1,:O,:M,:E,'建设银行',:L,6,1,:T,1,:F)"),
              QVariantList{kLoan, Day(open), totalTimes, Day(open.AddMonths(totalTimes)), Cents(principal), totalTimes,
                           Day(open.AddMonths(1))});
    g.ExecSql(QStringLiteral("INSERT INTO AcctRightDebtRate (AcctID,ChangeDate,AnnualRate) VALUES (:A,:D,6)"),
              QVariantList{kLoan, Day(open)});

    // The rows in date order: the cash-side state (holdings, average cost,
    // money) is walked forward, so every sell finds its units.
    struct THolding
    {
        int64_t Units = 0;
        int64_t Cost = 0; // cents
    };
    std::vector<THolding> held(kSecurities);
    int64_t owed = principal;
    const double rate = 0.06 / 12;
    const int64_t payment = int64_t(std::llround(principal * rate / (1 - std::pow(1 + rate, -totalTimes))));
    int paid = 0;
    TBuilt built;
    built.Instalments = instalments;
    const auto borrow = [&] {
        const int id = w.Record(open, ttBorrow, kLoan, 0, principal, 0, kCard, principal, 0, {}, 0);
        w.Line(id, open, ttBorrow, borrowCat, kCard, 0, principal, true);
        w.Line(id, open, ttBorrow, kLoan, kCard, 0, principal, false);
        w.Line(id, open, ttBorrow, kCard, kLoan, principal, 0, false);
    };
    const auto instalment = [&](const TDateTime &date) {
        const int64_t interest = std::llround(owed * rate);
        const int64_t part = std::min(owed, payment - interest);
        owed -= part;
        const int id = w.Record(date, ttPeriodPay, kLoan, part, 0, 0, kCard, 0, part + interest, {0, 0, 0,
                                Cents(interest), 0}, 0);
        w.Line(id, date, ttPeriodPay, periodCat, kLoan, part, 0, true, 0, 0, 0, false, true);
        w.Line(id, date, ttPeriodPay, kLoan, kCard, part, 0, false);
        w.Line(id, date, ttPeriodPay, kCard, kLoan, 0, part + interest, false);
        w.Line(id, date, ttPeriodPay, interestCat, kLoan, interest, 0, true, 0, 0, 0, false, true);
        ++paid;
    };
    const auto transfer = [&](const TDateTime &date, int from, int to, int64_t amount) {
        const int id = w.Record(date, ttTransfer, from, 0, amount, 0, to, amount, 0, {}, 0);
        w.Line(id, date, ttTransfer, from, to, 0, amount, false);
        w.Line(id, date, ttTransfer, to, from, amount, 0, false);
    };
    std::uniform_int_distribution<int> cat(0, int(categories.size()) - 1), cents(100, 100000), lot(1, 10),
        secu(0, kSecurities - 1), move(-300, 310), percent(0, 99);

    borrow();
    // The card's salary keeps it above water for the transfers.
    {
        const int salary = w.SystemCategory("工资收入", 0);
        const int id = w.Record(first, ttIncome, kCard, 5000000000, 0, 0, 0, 0, 0, {}, salary);
        w.Line(id, first, ttIncome, kCard, 0, 5000000000, 0, false);
        w.Line(id, first, ttIncome, salary, kCard, 0, 5000000000, true);
    }
    TDateTime nextDue = open.AddMonths(1);
    for (const auto &[offset, kind] : events) {
        const TDateTime date = first.AddDays(offset);
        while (paid < instalments && nextDue <= date) {
            instalment(nextDue);
            nextDue = open.AddMonths(paid + 1);
        }
        if (kind == kInex) {
            const auto [category, type] = categories[cat(rng)];
            const int64_t amount = cents(rng);
            const bool income = type == 0;
            const TTranType t = income ? ttIncome : ttExpense;
            const int id = w.Record(date, t, kCash, income ? amount : 0, income ? 0 : amount, 0, 0, 0, 0, {}, category,
                                    QStringLiteral("人员%1").arg(amount % 50));
            w.Line(id, date, t, kCash, 0, income ? amount : 0, income ? 0 : amount, false);
            w.Line(id, date, t, category, kCash, income ? 0 : amount, income ? amount : 0, true);
            ++built.CashRows;
            continue;
        }
        ++built.TradeRows;
        const int s = secu(rng);
        price[s] = std::max<int64_t>(100, price[s] + price[s] * move(rng) / 10000);
        const int obje = kFirstSecu + s;
        THolding &h = held[s];
        const int roll = percent(rng);
        if (h.Units > 0 && roll < 10) {
            // A dividend of the holding.
            const int64_t amount = std::max<int64_t>(1, h.Units * price[s] / 200);
            const int id = w.Record(date, ttSecuBonus, kStock, 0, amount, obje, kSecuCash, amount, 0, {}, bonusCat);
            w.Line(id, date, ttSecuBonus, kSecuCash, kStock, amount, 0, false);
            w.Line(id, date, ttSecuBonus, bonusCat, kSecuCash, 0, amount, true, obje, 0, 0, true, true);
        } else if (h.Units > 0 && roll < 50) {
            // A sell of part of the holding at its average cost.
            const int64_t units = std::min<int64_t>(h.Units, 100 * lot(rng));
            const int64_t gross = units * price[s];
            const int64_t fee = std::max<int64_t>(500, gross * 3 / 1000);
            const int64_t proceeds = gross - fee;
            const int64_t cost = h.Cost * units / h.Units;
            const int64_t gain = proceeds - cost;
            h.Cost -= cost;
            h.Units -= units;
            const int id = w.Record(date, ttSecuSell, kStock, 0, proceeds, obje, kSecuCash, proceeds, 0,
                                    {-double(units), Cents(price[s]), Cents(gain), Cents(fee), Cents(-cost)}, gainCat,
                                    {}, QString());
            w.Line(id, date, ttSecuSell, sellCat, kSecuCash, 0, proceeds, true);
            w.Line(id, date, ttSecuSell, kStock, kSecuCash, 0, proceeds, false, obje, -double(units), Cents(-cost));
            w.Line(id, date, ttSecuSell, kSecuCash, kStock, proceeds, 0, false);
            w.Line(id, date, ttSecuSell, gainCat, kSecuCash, gain < 0 ? -gain : 0, gain < 0 ? 0 : gain, true, obje, 0,
                   0, false, true);
        } else {
            const int64_t units = 100 * lot(rng);
            const int64_t gross = units * price[s];
            const int64_t fee = std::max<int64_t>(500, gross * 3 / 1000);
            const int64_t total = gross + fee;
            // The money account is fed from the card before it would run dry.
            if (w.Balance(kSecuCash) < total)
                transfer(date, kCard, kSecuCash, total - w.Balance(kSecuCash) + 5000000);
            h.Units += units;
            h.Cost += total;
            const int id = w.Record(date, ttSecuBuy, kStock, total, 0, obje, kSecuCash, 0, total,
                                    {double(units), Cents(price[s]), 0, Cents(fee), 0}, 0, {}, QString());
            w.Line(id, date, ttSecuBuy, buyCat, kSecuCash, total, 0, true);
            w.Line(id, date, ttSecuBuy, kStock, kSecuCash, total, 0, false, obje, double(units), Cents(total));
            w.Line(id, date, ttSecuBuy, kSecuCash, kStock, 0, total, false);
        }
    }
    while (paid < instalments) {
        instalment(nextDue);
        nextDue = open.AddMonths(paid + 1);
    }
    w.WriteBalances();
    for (int s = 0; s < kSecurities; ++s)
        g.ExecSql(QStringLiteral("INSERT INTO AcctBalance (AcctID,CurrID,ObjeID,Quantity,ISMultiHold)"
                                 " VALUES (:A,:C,:O,:Q,1)"),
                  QVariantList{kStock, kCny, kFirstSecu + s, double(held[s].Units)});
    g.CommitTrans(ticket);
    built.Lines = w.Lines();
    return built;
}

// The best of repeat runs of work, in milliseconds.
double Best(int repeat, const std::function<void()> &work)
{
    return bench::BestMs(repeat, work);
}

template <class Page>
std::unique_ptr<Page> OpenPage(int acctId)
{
    auto page = std::make_unique<Page>();
    page->SetAllowSaveGridState(false);
    page->SetBusinessTag(acctId);
    page->resize(1280, 800);
    page->show();
    page->ActivatePage();
    return page;
}

void Report(const char *name, double ms, int lines, int rows)
{
    std::printf("%-40s %9.2f ms  %7.3f ms per 1000 lines  %6d rows\n", name, ms, ms * 1000.0 / lines, rows);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Options o = bench::ParseOptions(app.arguments(), 200);
    // No alert model runs here: its notes about dropped requests are noise.
    QLoggingCategory::setFilterRules(QStringLiteral("vantrel.global.debug=false"));
    VtRegisterLedger();
    RegisterRegistersClasses();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bench.vtb"));
    QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/VtBlank.dll"), file);
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    TGlobalObject g;
    g.OpenDB(file);
    SetVtGlobalObject(&g);
    QElapsedTimer build;
    build.start();
    const TBuilt b = Build(g, o);
    // The transfers that feed the securities' money account come besides N.
    const int records = NullToInt(g.SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM TranRecord")));
    std::printf("book: %d transactions (%d with the transfers), %d ledger lines, built in %.0f ms\n", o.Count,
                records, b.Lines, double(build.elapsed()));
    std::printf("      cash register %d rows, securities register %d rows, loan %d instalments booked of %d\n",
                b.CashRows, b.TradeRows, b.Instalments, b.Instalments + kProjected);

    const TDateTime from = EmptyDate();
    const TDateTime to = MaxDate();
    {
        auto page = OpenPage<TAcctCashPage>(kCash);
        const double ms = Best(o.Repeat, [&] { page->LoadToGrid(from, to); });
        Report("(a) cash register LoadToGrid", ms, b.Lines, page->GridMaster->RowCount() - 1);
    }
    {
        auto page = OpenPage<TAcctSecurityPage>(kStock);
        double ms = Best(o.Repeat, [&] { page->ShowHoldList(); });
        Report("(b) securities holdings ShowHoldList", ms, b.Lines, page->GridHoldList->RowCount() - 1);
        ms = Best(o.Repeat, [&] { page->LoadToGrid(from, to); });
        Report("(b) securities register LoadToGrid", ms, b.Lines, page->GridMaster->RowCount() - 1);
    }
    {
        auto page = OpenPage<TAcctRightDebtPage>(kLoan);
        double ms = Best(o.Repeat, [&] { page->LoadToGrid(from, to); });
        Report("(c) loan register LoadToGrid", ms, b.Lines, page->GridMaster->RowCount() - 1);
        TAcctRightDebtItem *loan = page->Loan();
        int rows = 0;
        ms = Best(o.Repeat, [&] { rows = int(RepayScheduleOf(g, *loan).size()); });
        Report("(c) repayment schedule RepayScheduleOf", ms, b.Lines, rows);
        ms = Best(o.Repeat, [&] { page->ShowRepaySchedule(); });
        Report("(c) repayment grid ShowRepaySchedule", ms, b.Lines, page->GridProgress->RowCount() - 1);
        Money next;
        ms = Best(o.Repeat, [&] { next = NextLoanInstalment(g, *loan).Principal; });
        Report("(c) next instalment NextLoanInstalment", ms, b.Lines, next.IsZero() ? 0 : 1);
    }
    SetVtGlobalObject(nullptr);
    return 0;
}
