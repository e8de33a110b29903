// bench_reports: the cost of the report statements as a book grows.
//
// Builds a book of N ledger transactions (incomes and expenses over ten cash
// accounts, forty categories and five years, from a fixed seed, written as
// raw rows), with a year of daily rates for one foreign currency, and times:
//   (a) the income and expense summary of one year (the page's statement);
//   (b) the same with a filter of three categories and a tag;
//   (c) assets, debts and net worth at one date (nearest prices);
//   (d) the home page's income and expense comparison and expense by category;
//   (e) one account's monthly margin;
//   (f) the income and expense pages' statements (every line of a range, a
//       fiscal year by month, living cost with a few hundred spread
//       expenses, two periods, the cross-table by person, tag and place),
//       for one fiscal year and the whole book, each read row by row as the
//       page reads it, beside one plain aggregate giving the same figures:
//       medians of R runs, the ratio and whether the totals agree to the cent;
//   (g) the asset and cash pages: the twelve month-end statements of the
//       asset trend against one pass over the lines with a CASE per month,
//       priced in the program by the nearest-price rule, and the page's own
//       one pass against the twelve statements; the liquid funds'
//       statement against the plain sum of the stored balances;
//   (i) the investment pages on the same layer with an investment-type
//       policy paying premiums (the securities' sells book their gains to
//       the gain category, with fees): holdings (cost and units) against
//       the holding lines summed per account and object in the program;
//       fees and gains of a year against the records summed; four quarter
//       ends against one pass with a CASE per quarter end; the records of a
//       year against the sides summed; the activity by month against the
//       lines summed; the ratio and whether the totals agree;
//   (j) a budget for every year of the book over its categories, written
//       through the budget model: the budget execution page's statement of
//       one year against the category x month sums of the year (one GROUP
//       BY) joined to the budget rows in the program; the finance indices of
//       one year against the yearly sums and the seven months' expense, one
//       pass each; the ratio and whether the totals agree.
//   (k) goal progress at a date, as the goal page and the home page ask it:
//       a goal growing three accounts (their whole value, a value up to a
//       fixed amount and a share), valued at its begin date and at the day,
//       and a goal on the whole net worth; best of R runs, per thousand
//       ledger lines (run with -n 100000 for a household of many years).
// Each figure of (a) to (e) is the best of R runs, also per thousand ledger
// lines, so two sizes show how the cost grows.
//
// usage: bench_reports [-n N] [--repeat R] [--seed S]
#include "ReportBalanceFrm.h"
#include "ReportCashBalanceFrm.h"
#include "ReportDetailCashTranFrm.h"
#include "ReportCompareInexFrm.h"
#include "ReportMonthAssetFrm.h"
#include "ReportDetailInexFrm.h"
#include "ReportMarginCostFrm.h"
#include "ReportMasterInexFrm.h"
#include "ReportPayeeInexFrm.h"
#include "ReportYearInexFrm.h"
#include "ReportDetailInvestFrm.h"
#include "ReportInvestInexFrm.h"
#include "ReportInvestTrendFrm.h"
#include "ReportMasterInvestFrm.h"
#include "ReportYearInvestFrm.h"
#include "ReportBudgetInexFrm.h"
#include "ReportFinanceIndexFrm.h"
#include "VtPlanning.h"
#include "VtGrid.h"
#include "VtDateEdit.h"
#include "ReportOptionFrm.h"
#include "VtGlobal.h"
#include "VtPlanBudget.h"
#include "VtPlanGoal.h"
#include "VtLedger.h"
#include "VtRelation.h"
#include "VtTransact.h"
#include "VtTransactInvest.h"
#include "VtTranObject.h"
#include "VtReport.h"
#include "VtReportServices.h"

#include "BenchKit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include <QDate>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>

namespace {

using bench::Categories;
using bench::Options;

void Build(TGlobalObject &g, const Options &o)
{
    std::mt19937 rng(o.Seed);
    int ticket = 0;
    g.BeginTrans(ticket);
    for (int a = 0; a < 10; ++a)
        g.ExecSql(QStringLiteral("INSERT INTO AcctBasic (AcctID,AcctName,AcctType,CurrID) VALUES (:A,:N,10,:C)"),
                  QVariantList{100000001 + a, QStringLiteral("现金%1").arg(a), a == 9 ? 50000002 : 50000001});
    g.ExecSql(QStringLiteral("INSERT INTO ObjeList (ObjeID,ObjeType,ObjeName,StandardCode,Price,CurrName)"
                             " VALUES (50000002,0,'美元','USD',7,'美元')"));
    g.ExecSql(QStringLiteral("INSERT INTO ObjeCurrency (ObjeID,ChineseName,StandardCode,Price) VALUES (50000002,'美元','USD',7)"));
    for (int d = 0; d < 365; ++d)
        g.ExecSql(QStringLiteral("INSERT INTO HistCurrPrice (StandardCode,PriceDate,Price) VALUES ('USD',:D,:P)"),
                  QVariantList{QVariant::fromValue(TDateTime::Encode(2020, 1, 1).AddDays(d)), 6.5 + d / 1000.0});
    const QList<QPair<int, int>> categories = Categories(g);
    std::uniform_int_distribution<int> day(0, 5 * 365 - 1), acct(0, 9), cat(0, int(categories.size()) - 1),
        cents(100, 100000);
    for (int i = 1; i <= o.Count; ++i) {
        const auto [category, type] = categories[cat(rng)];
        const int account = 100000001 + acct(rng);
        const QVariant date = QVariant::fromValue(TDateTime::Encode(2020, 1, 1).AddDays(day(rng)));
        const double amount = cents(rng) / 100.0;
        const int curr = account == 100000010 ? 50000002 : 50000001;
        g.ExecSql(QStringLiteral("INSERT INTO TranRecord (ID,TranID,TranDate,TranType,AcctIDA,DetailID,BillID,CreateTime)"
                                 " VALUES (:I,:T,:D,:Y,:A,:DI,:B,:C)"),
                  QVariantList{i, i, date, type == 0 ? 1 : 2, account, i, i, date});
        // some lines without a person or a place, as a real book has
        g.ExecSql(QStringLiteral("INSERT INTO TranDetail (DetailID,TranID,CategoryID,Payee,TranTag,TranPlace)"
                                 " VALUES (:D,:T,:C,:P,:G,:L)"),
                  QVariantList{i, i, category, i % 7 == 0 ? QVariant() : QVariant(QStringLiteral("人员%1").arg(i % 50)),
                               QStringLiteral("标签%1").arg(i % 20),
                               i % 5 == 0 ? QString() : QStringLiteral("地点%1").arg(i % 30)});
        // the category line and the account line
        g.ExecSql(QStringLiteral("INSERT INTO TranBill (TranID,TranDate,TranType,AcctID,RelateAcct,CurrID,Debit,Credit,DetailID,AcctType)"
                                 " VALUES (:T,:D,:Y,:A,:R,:C,:De,:Cr,:DI,1)"),
                  QVariantList{i, date, type == 0 ? 1 : 2, category, account, curr, type == 0 ? 0.0 : amount,
                               type == 0 ? amount : 0.0, i});
        g.ExecSql(QStringLiteral("INSERT INTO TranBill (TranID,TranDate,TranType,AcctID,RelateAcct,CurrID,Debit,Credit,DetailID,AcctType)"
                                 " VALUES (:T,:D,:Y,:A,:R,:C,:De,:Cr,:DI,0)"),
                  QVariantList{i, date, type == 0 ? 1 : 2, account, category, curr, type == 0 ? amount : 0.0,
                               type == 0 ? 0.0 : amount, i});
    }
    // a few hundred expenses spread over twelve months
    std::uniform_int_distribution<int> pick(1, std::max(o.Count, 1));
    const int spreads = std::min(300, o.Count / 4);
    QSet<int> spread;
    while (spread.size() < spreads) {
        const int t = pick(rng);
        if (categories.isEmpty())
            break;
        spread.insert(t);
    }
    for (int t : spread) {
        for (int m = 0; m < 12; ++m)
            g.ExecSql(QStringLiteral("INSERT INTO TranCost (TranID,TranDate,TranType,AcctID,RelateAcct,CurrID,Debit,Credit,"
                                     "DetailID,BillID,AcctType) SELECT TranID,datetime(TranDate,:M),TranType,AcctID,RelateAcct,"
                                     "CurrID,Debit/12.0,Credit/12.0,DetailID,ID,1 FROM TranBill WHERE TranID=:T AND AcctType=1"),
                      QVariantList{QStringLiteral("+%1 months").arg(m), t});
    }
    // the stored balances the posting classes would have kept
    g.ExecSql(QStringLiteral("INSERT INTO AcctBalance (AcctID,CurrID,ObjeID,Quantity) SELECT AcctID,CurrID,CurrID,"
                             "SUM(Debit-Credit) FROM TranBill WHERE AcctID IN (SELECT AcctID FROM AcctBasic)"
                             " GROUP BY AcctID,CurrID"));
    g.CommitTrans(ticket);
}

// The valuation layer the asset pages read, added once after the income and
// expense cases with its own seed: a foreign-exchange account holding USD and
// HKD with weekly rates, twenty securities and funds with weekly prices and
// buys and sells on four securities accounts posted through the ledger's
// classes, and a dozen household items.
void AddValuation(TGlobalObject &g, quint64 seed)
{
    std::mt19937_64 rng(seed);
    auto pick = [&rng](int n) { return int(rng() % quint64(n)); };
    const TDateTime start = TDateTime::Encode(2020, 1, 6);
    const int weeks = 5 * 52;
    int ticket = 0;
    g.BeginTrans(ticket);
    g.ExecSql(QStringLiteral("INSERT INTO ObjeList (ObjeID,ObjeType,ObjeName,StandardCode,Price,CurrName)"
                             " VALUES (50000003,0,'港币','HKD',0.9,'港币')"));
    g.ExecSql(QStringLiteral("INSERT INTO ObjeCurrency (ObjeID,ChineseName,StandardCode,Price) VALUES (50000003,'港币','HKD',0.9)"));
    for (int w = 0; w < weeks; ++w) {
        const QVariant day = QVariant::fromValue(start.AddDays(7 * w));
        g.ExecSql(QStringLiteral("INSERT INTO HistCurrPrice (StandardCode,PriceDate,Price) VALUES ('HKD',:D,:P)"),
                  QVariantList{day, 0.82 + pick(120) / 1000.0});
        if (w >= 52) // the daily USD rates cover 2020
            g.ExecSql(QStringLiteral("INSERT INTO HistCurrPrice (StandardCode,PriceDate,Price) VALUES ('USD',:D,:P)"),
                      QVariantList{day, 6.3 + pick(900) / 1000.0});
    }
    // the foreign-exchange account: deposits and withdrawals in both currencies
    g.ExecSql(QStringLiteral("INSERT INTO AcctBasic (AcctID,AcctName,AcctType,CurrID) VALUES (100000101,'外汇账户',11,50000002)"));
    for (int i = 0; i < 400; ++i) {
        const QVariant date = QVariant::fromValue(start.AddDays(pick(weeks * 7)));
        const double amount = (100 + pick(500000)) / 100.0;
        const bool in = pick(3) != 0;
        const int id = 50000000 + i;
        g.ExecSql(QStringLiteral("INSERT INTO TranRecord (ID,TranID,TranDate,TranType,AcctIDA,DetailID,BillID,CreateTime)"
                                 " VALUES (:I,:T,:D,:Y,100000101,:DI,:B,:C)"),
                  QVariantList{id, id, date, in ? 1 : 2, id, id, date});
        g.ExecSql(QStringLiteral("INSERT INTO TranDetail (DetailID,TranID) VALUES (:D,:T)"), QVariantList{id, id});
        g.ExecSql(QStringLiteral("INSERT INTO TranBill (TranID,TranDate,TranType,AcctID,RelateAcct,CurrID,Debit,Credit,DetailID,AcctType)"
                                 " VALUES (:T,:D,:Y,100000101,0,:C,:De,:Cr,:DI,0)"),
                  QVariantList{id, date, in ? 1 : 2, i % 2 == 0 ? 50000002 : 50000003, in ? amount : 0.0, in ? 0.0 : amount, id});
    }
    g.ExecSql(QStringLiteral("INSERT INTO AcctBalance (AcctID,CurrID,ObjeID,Quantity) SELECT AcctID,CurrID,CurrID,"
                             "SUM(Debit-Credit) FROM TranBill WHERE AcctID=100000101 GROUP BY CurrID"));
    // twenty securities and funds with weekly prices
    QList<int> objects;
    for (int k = 0; k < 20; ++k) {
        const int id = 79000001 + k;
        const int type = k < 14 ? 1 : 2;
        const QString code = QStringLiteral("6%1").arg(k, 5, 10, QLatin1Char('0'));
        double price = 5 + pick(50);
        g.ExecSql(QStringLiteral("INSERT INTO ObjeList (ObjeID,ObjeType,ObjeName,StandardCode,PriceDate,Price,CurrName)"
                                 " VALUES (:I,:Y,:N,:C,'2024-12-30 00:00:00',:P,'人民币')"),
                  QVariantList{id, type, (type == 1 ? QStringLiteral("股票%1") : QStringLiteral("基金%1")).arg(k), code, price});
        for (int w = 0; w < weeks; ++w) {
            price = std::max(0.5, price * (1 + (pick(201) - 100) / 2000.0));
            g.ExecSql(QStringLiteral("INSERT INTO HistSecuPrice (StandardCode,PriceDate,Price,ObjeType) VALUES (:C,:D,:P,:Y)"),
                      QVariantList{code, QVariant::fromValue(start.AddDays(7 * w)), price, type});
        }
        objects << id;
    }
    // four securities accounts and their money account
    TAccount *list = AcctList(g);
    QList<int> secu;
    int cash = 0;
    for (int a = 0; a < 5; ++a) {
        TAcctBasicItem *item = GetAcctItemClass(a < 4 ? 20 : 10)();
        list->TVtCollection::Add(item);
        item->SetNameField(a < 4 ? QStringLiteral("证券账户%1").arg(a + 1) : QStringLiteral("证券资金"));
        item->SetCurrID(g.Code().SC_BASECURR());
        item->Add();
        if (a < 4)
            secu << item->ID();
        else
            cash = item->ID();
    }
    // about 5 000 buys and sells in date order; a sell only of what is held
    QHash<QPair<int, int>, qint64> held;
    TDateTime date = start;
    for (int i = 0; i < 5000; ++i) {
        if (pick(3) == 0)
            date = date.AddDays(1);
        const int account = secu.at(pick(4));
        const int obje = objects.at(pick(20));
        qint64 &have = held[{account, obje}];
        const bool buy = have == 0 || pick(5) < 3;
        const Money price = Money::FromRaw(qint64(50000 + pick(450000)) / 100 * 100);
        std::unique_ptr<TTransact> x;
        Money quantity;
        if (buy) {
            quantity = Money(100 * (1 + pick(10)));
            const Money cost = quantity * price + Money(5);
            x = std::make_unique<TSecuBuyTransact>(&g);
            x->SetDebitA(cost);
            x->SetCreditB(cost);
            have += quantity.Trunc();
        } else {
            quantity = Money(1 + pick(int(have)));
            const Money credit = quantity * price - Money(5);
            x = std::make_unique<TSecuSellTransact>(&g);
            x->SetCreditA(credit);
            x->SetDebitB(credit);
            x->SetPrice(price);
            x->SetFee(Money(5));
            have -= quantity.Trunc();
        }
        x->SetTranDate(date);
        x->SetAcctIDA(account);
        x->SetObjeIDA(obje);
        x->SetAcctIDB(cash);
        x->SetQuantity(quantity);
        if (!x->Add())
            throw EVtError(QStringLiteral("a trade was refused: ") + x->RulesErrorMsg());
    }
    // a dozen household items, one left out of the assets
    for (int k = 0; k < 12; ++k)
        g.ExecSql(QStringLiteral("INSERT INTO ObjeInventory (InventoryName,Quantity,CurrID,PurchaseCost,CurrentValue,AsAssetDebt)"
                                 " VALUES (:N,1,:C,:P,:V,:A)"),
                  QVariantList{QStringLiteral("物品%1").arg(k + 1), k == 11 ? 50000002 : 50000001, 1000.0 * (k + 1),
                               800.0 * (k + 1), k != 5});
    g.CommitTrans(ticket);
}

double Median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

struct Totals
{
    double Income = 0;
    double Expense = 0;
    bool operator==(const Totals &o) const
    {
        return std::llround(Income * 100) == std::llround(o.Income * 100)
               && std::llround(Expense * 100) == std::llround(o.Expense * 100);
    }
};

// Runs a statement R times reading every field of every row; the totals come
// from the reader of the last run.
template <class Reader>
double TimeRows(TGlobalObject &g, const TReportSql &sql, int repeat, Reader read, Totals &totals)
{
    QList<double> times;
    for (int r = 0; r < repeat; ++r) {
        Totals t;
        QElapsedTimer timer;
        timer.start();
        auto q = g.OpenSql(sql.Text, sql.Values);
        for (q->First(); !q->Eof(); q->Next()) {
            QVariantList row;
            for (int f = 0; f < q->FieldCount(); ++f)
                row << q->Fields(f).Value();
            read(row, t);
        }
        g.CloseSql(q);
        times << timer.nsecsElapsed() / 1e6;
        totals = t;
    }
    return Median(times);
}

// The income and expense pages against plain aggregates.
void PageCases(TGlobalObject &g, const Options &o)
{
    const int inexLow = g.Code().SC_InExLow();
    const TDateTime yearFrom = TDateTime::Encode(2022, 1, 1);
    const TDateTime yearEnd = TDateTime::Encode(2022, 12, 31);
    const TDateTime bookFrom = TDateTime::Encode(2019, 1, 1);
    const TDateTime bookEnd = TDateTime::Encode(2026, 12, 31);
    const QString amount = QStringLiteral("CASE WHEN B.CategoryType=0 THEN C.Price*A.Credit ELSE C.Price*A.Debit END");
    // one aggregate for the totals: by kind over the lines the page reads
    auto aggregate = [&](const QString &lines, const TReportSql &where, const QString &extra) {
        return TReportSql(QStringLiteral("SELECT B.CategoryType,") + extra + QStringLiteral("SUM(") + amount
                          + QStringLiteral(") FROM ") + lines
                          + QStringLiteral(" A,InexCategory B,ObjeList C WHERE A.AcctID=B.CategoryID AND A.CurrID=C.ObjeID"))
               + where + (QStringLiteral(" GROUP BY B.CategoryType") + (extra.isEmpty() ? QString() : QStringLiteral(",") + extra.chopped(1)));
    };
    auto rawRead = [](const QVariantList &row, Totals &t) {
        (row.at(0).toInt() == 0 ? t.Income : t.Expense) += row.last().toDouble();
    };
    const QString spreadLines = QStringLiteral(
        "(SELECT A.TranID,A.TranDate,A.AcctID,A.CurrID,A.Debit,A.Credit FROM TranBill A,InexCategory B"
        " WHERE A.AcctID=B.CategoryID AND NOT EXISTS (SELECT ID FROM TranCost WHERE TranCost.TranID=A.TranID AND"
        " TranCost.AcctID=A.AcctID) UNION ALL SELECT TranID,TranDate,AcctID,CurrID,Debit,Credit FROM TranCost)");

    struct Case
    {
        QString Name;
        TReportSql Page;
        std::function<void(const QVariantList &, Totals &)> Read;
        TReportSql Raw;
    };
    QList<Case> cases;
    for (const bool whole : {false, true}) {
        const TDateTime from = whole ? bookFrom : yearFrom;
        const TDateTime end = whole ? bookEnd : yearEnd;
        const QString span = whole ? QStringLiteral("book") : QStringLiteral("year");
        const TReportSql window = VtSqlDayWindow(QStringLiteral("A.TranDate"), from, end);
        {
            TReportDetailInexPage page;
            page.vclfromdate->SetDate(from);
            page.vclenddate->SetDate(end);
            page.BuildReportSql();
            // the lines with their prices, in base currency by kind
            cases << Case{QStringLiteral("detail lines, ") + span, page.ReportSql,
                          [](const QVariantList &row, Totals &t) {
                              if (row.at(2).toInt() != 0)
                                  t.Expense += row.at(8).toDouble();
                              else
                                  t.Income += row.at(9).toDouble();
                          },
                          TReportSql(QStringLiteral("SELECT B.CategoryType,A.TranDate,A.Debit,A.Credit,") + amount
                                     + QStringLiteral(" FROM TranBill A,InexCategory B,ObjeList C,TranDetail D,AcctBasic E"
                                                      " WHERE A.AcctID=B.CategoryID AND A.CurrID=C.ObjeID AND A.DetailID=D.DetailID"
                                                      " AND A.RelateAcct=E.AcctID AND A.GainLoss<>0"))
                              + window + QStringLiteral(" ORDER BY A.TranDate")};
        }
        {
            TReportCompareInexPage page;
            page.vclfromdate->SetDate(from);
            page.vclenddate->SetDate(end);
            page.vclfromdate2->SetDate(from.AddMonths(-12));
            page.vclenddate2->SetDate(end.AddMonths(-12));
            page.BuildReportSql();
            cases << Case{QStringLiteral("two periods, ") + span, page.ReportSql,
                          [inexLow](const QVariantList &row, Totals &t) {
                              if (row.at(1).toLongLong() < inexLow)
                                  (row.at(3).toInt() == 0 ? t.Income : t.Expense) += row.at(4).toDouble() + row.at(5).toDouble();
                          },
                          // the two category sums
                          aggregate(QStringLiteral("TranBill"), window + QStringLiteral(" AND A.GainLoss<>0"), QString())
                              + QStringLiteral(" UNION ALL ")
                              + aggregate(QStringLiteral("TranBill"),
                                          VtSqlDayWindow(QStringLiteral("A.TranDate"), from.AddMonths(-12), end.AddMonths(-12))
                                              + QStringLiteral(" AND A.GainLoss<>0"),
                                          QString())};
        }
        for (int grouping = 0; grouping < 3; ++grouping) {
            TReportPayeeInexPage page;
            (grouping == 0 ? page.rbnPayee : grouping == 1 ? page.rbnTranTag : page.rbntranplace)->setChecked(true);
            page.vclfromdate->SetDate(from);
            page.vclenddate->SetDate(end);
            page.BuildReportSql();
            static const char *const names[] = {"person", "tag", "place"};
            static const char *const fields[] = {"D.Payee", "D.TranTag", "D.TranPlace"};
            cases << Case{QStringLiteral("cross-table by %1, ").arg(QString::fromLatin1(names[grouping])) + span,
                          page.ReportSql,
                          [inexLow](const QVariantList &row, Totals &t) {
                              if (row.at(2).toLongLong() >= inexLow)
                                  return;
                              for (int i = 4; i < row.size(); ++i)
                                  (row.at(3).toInt() == 0 ? t.Income : t.Expense) += row.at(i).toDouble();
                          },
                          TReportSql(QStringLiteral("SELECT B.CategoryType,A.AcctID,IFNULL(") + QString::fromLatin1(fields[grouping])
                                     + QStringLiteral(",''),SUM(C.Price*(A.Credit+A.Debit)) FROM TranBill A,InexCategory B,"
                                                      "ObjeList C,TranDetail D WHERE A.AcctID=B.CategoryID AND A.CurrID=C.ObjeID"
                                                      " AND A.DetailID=D.DetailID AND B.InexAttr=1"))
                              + window + (QStringLiteral(" GROUP BY 1,2,IFNULL(") + QString::fromLatin1(fields[grouping])
                                          + QStringLiteral(",'')"))};
        }
    }
    {
        TReportYearInexPage page;
        page.vclyear->setValue(2022);
        page.BuildReportSql();
        auto yearRead = [inexLow](const QVariantList &row, Totals &t) {
            if (row.at(4).toLongLong() < inexLow)
                (row.at(2).toInt() == 0 ? t.Income : t.Expense) += row.at(21).toDouble();
        };
        const TReportSql window = VtSqlDayWindow(QStringLiteral("A.TranDate"), yearFrom, yearEnd);
        cases << Case{QStringLiteral("fiscal year by month"), page.ReportSql, yearRead,
                      aggregate(QStringLiteral("TranBill"), window + QStringLiteral(" AND A.GainLoss<>0"),
                                QStringLiteral("A.AcctID,strftime('%m',A.TranDate),"))};
        TReportMarginCostPage cost;
        cost.vclyear->setValue(2022);
        cost.BuildReportSql();
        cases << Case{QStringLiteral("living cost by month"), cost.ReportSql, yearRead,
                      aggregate(spreadLines, window, QStringLiteral("A.AcctID,strftime('%m',A.TranDate),"))};
    }

    std::printf("(f) income and expense pages (median of %d)    page ms   plain ms  ratio  totals\n", o.Repeat);
    for (const Case &c : cases) {
        Totals page;
        Totals raw;
        const double pageMs = TimeRows(g, c.Page, o.Repeat, c.Read, page);
        const double rawMs = TimeRows(g, c.Raw, o.Repeat, rawRead, raw);
        std::printf("    %-36s %9.2f %9.2f %6.2f  %s (%.2f / %.2f)\n", qPrintable(c.Name), pageMs, rawMs,
                    rawMs > 0 ? pageMs / rawMs : 0.0, page == raw ? "agree" : "DIFFER", page.Income, page.Expense);
        if (!(page == raw))
            std::printf("    %-36s the plain aggregate: %.2f / %.2f\n", "", raw.Income, raw.Expense);
        if (rawMs > 0 && pageMs / rawMs > 2) {
            // over the goal: how the database runs the page's statement
            auto q = g.OpenSql(QStringLiteral("EXPLAIN QUERY PLAN ") + c.Page.Text, c.Page.Values);
            QStringList steps;
            for (q->First(); !q->Eof(); q->Next())
                steps << q->Fields(q->FieldCount() - 1).AsString();
            g.CloseSql(q);
            steps.removeDuplicates();
            std::printf("      plan: %s\n", qPrintable(steps.join(QStringLiteral("; "))));
        }
    }
}

// Prices by the reports' rule, in the program: the latest history day on or
// before the day, the first later one for a history that starts after it,
// the current price without history.
class TNearestPrices
{
public:
    explicit TNearestPrices(TGlobalObject &g)
    {
        auto q = g.OpenSql(QStringLiteral("SELECT StandardCode,date(PriceDate),Price FROM HistCurrPrice"));
        for (q->First(); !q->Eof(); q->Next())
            FCurr[q->Fields(0).AsString()].insert(Day(q->Fields(1).AsString()), q->Fields(2).Value().toDouble());
        g.CloseSql(q);
        q = g.OpenSql(QStringLiteral("SELECT StandardCode,Price FROM ObjeCurrency"));
        for (q->First(); !q->Eof(); q->Next())
            FCurrNow[q->Fields(0).AsString()] = q->Fields(1).Value().toDouble();
        g.CloseSql(q);
        q = g.OpenSql(QStringLiteral("SELECT StandardCode||'|'||ObjeType,date(PriceDate),Price FROM HistSecuPrice"));
        for (q->First(); !q->Eof(); q->Next())
            FSecu[q->Fields(0).AsString()].insert(Day(q->Fields(1).AsString()), q->Fields(2).Value().toDouble());
        g.CloseSql(q);
        q = g.OpenSql(QStringLiteral("SELECT ObjeID,StandardCode||'|'||ObjeType,Price FROM ObjeList"));
        for (q->First(); !q->Eof(); q->Next()) {
            FObjeKey[q->Fields(0).Value().toInt()] = q->Fields(1).AsString();
            FObjeNow[q->Fields(0).Value().toInt()] = q->Fields(2).Value().toDouble();
        }
        g.CloseSql(q);
    }
    double Rate(const QString &ACode, const QDate &ADay) const
    {
        return Nearest(FCurr.value(ACode), ADay, FCurrNow.value(ACode));
    }
    double Price(int AObjeID, const QDate &ADay) const
    {
        return Nearest(FSecu.value(FObjeKey.value(AObjeID)), ADay, FObjeNow.value(AObjeID));
    }

private:
    static qint64 Day(const QString &AText) { return QDate::fromString(AText, Qt::ISODate).toJulianDay(); }
    static double Nearest(const QMap<qint64, double> &AHistory, const QDate &ADay, double ANow)
    {
        if (AHistory.isEmpty())
            return ANow;
        const qint64 day = ADay.toJulianDay();
        auto later = AHistory.upperBound(day);
        if (later == AHistory.cbegin())
            return later.value();
        return std::prev(later).value();
    }
    QHash<QString, QMap<qint64, double>> FCurr;
    QHash<QString, double> FCurrNow;
    QHash<QString, QMap<qint64, double>> FSecu;
    QHash<int, QString> FObjeKey;
    QHash<int, double> FObjeNow;
};

// One line of a page against its plain aggregate: both times, their ratio
// and whether the totals agree.
void PrintCompared(const char *name, double pageMs, double rawMs, const Totals &page, const Totals &raw)
{
    std::printf("    %-36s %9.2f %9.2f %6.2f  %s (%.2f / %.2f)\n", name, pageMs, rawMs, rawMs > 0 ? pageMs / rawMs : 0.0,
                page == raw ? "agree" : "DIFFER", page.Income, page.Expense);
    if (!(page == raw))
        std::printf("    %-36s the plain aggregate: %.2f / %.2f\n", "", raw.Income, raw.Expense);
}

// The asset and cash pages against plain aggregates; Totals holds assets
// and debts (or the funds' total) here.
void AssetCases(TGlobalObject &g, const Options &o)
{
    std::printf("(g) asset and cash pages (median of %d)        page ms   plain ms  ratio  totals\n", o.Repeat);
    const auto print = PrintCompared;

    // twelve month-ends of 2023: the page's twelve statements
    TReportMonthAssetPage month;
    month.vclyear->setValue(2023);
    month.vclmonth->setValue(12);
    QList<QDate> ends;
    for (int k = 11; k >= 0; --k)
        ends << QDate(2023, 12 - k, 1).addMonths(1).addDays(-1);
    QList<double> pageTimes;
    Totals page;
    for (int r = 0; r < o.Repeat; ++r) {
        QElapsedTimer timer;
        timer.start();
        Totals t;
        for (const QDate &end : ends) {
            const TReportSql s = month.BuildMonthSql(TDateTime::FromQDate(end));
            auto q = g.OpenSql(s.Text, s.Values);
            t.Income += q->Fields(0).Value().toDouble();
            t.Expense += q->Fields(1).Value().toDouble();
            g.CloseSql(q);
        }
        pageTimes << timer.nsecsElapsed() / 1e6;
        page = t;
    }
    // one pass: per account and currency (and object for holdings) the sum
    // up to each month-end, priced and split by sign in the program
    QString cases;
    QVariantList bounds;
    for (int m = 0; m < 12; ++m) {
        cases += QStringLiteral(",SUM(CASE WHEN A.TranDate<:B THEN %1 ELSE 0 END)");
        bounds << QVariant::fromValue(TDateTime::FromQDate(ends.at(m).addDays(1)));
    }
    const QString money = QStringLiteral("SELECT 0,B.StandardCode,0") + QString(cases).replace(QStringLiteral("%1"), QStringLiteral("A.Debit-A.Credit"))
                          + QStringLiteral(" FROM TranBill A,ObjeCurrency B,AcctBasic C WHERE A.AcctID=C.AcctID AND A.CurrID=B.ObjeID"
                                           " AND C.AcctType IN (10,11,12,13,14,15,41,42,43,50,52,80) GROUP BY A.AcctID,B.StandardCode");
    const QString holding = QStringLiteral("SELECT 1,C.StandardCode,A.ObjeID") + QString(cases).replace(QStringLiteral("%1"), QStringLiteral("A.Quantity"))
                            + QStringLiteral(" FROM TranBill A,ObjeCurrency C,AcctBasic D WHERE A.AcctID=D.AcctID AND A.CurrID=C.ObjeID"
                                             " AND D.AcctType IN (20,21,22,23,24,25,26,27,28) GROUP BY A.AcctID,C.StandardCode,A.ObjeID");
    const TReportSql raw(money + QStringLiteral(" UNION ALL ") + holding, bounds + bounds);
    QList<double> rawTimes;
    Totals plain;
    for (int r = 0; r < o.Repeat; ++r) {
        QElapsedTimer timer;
        timer.start();
        const TNearestPrices prices(g);
        Totals t;
        auto q = g.OpenSql(raw.Text, raw.Values);
        for (q->First(); !q->Eof(); q->Next()) {
            const bool held = q->Fields(0).Value().toInt() == 1;
            const QString code = q->Fields(1).AsString();
            const int obje = q->Fields(2).Value().toInt();
            for (int m = 0; m < 12; ++m) {
                double value = q->Fields(3 + m).Value().toDouble();
                if (held)
                    value *= prices.Price(obje, ends.at(m));
                value *= prices.Rate(code, ends.at(m));
                (value >= 0 ? t.Income : t.Expense) += std::abs(value);
            }
        }
        g.CloseSql(q);
        rawTimes << timer.nsecsElapsed() / 1e6;
        plain = t;
    }
    print("month-end assets, twelve months", Median(pageTimes), Median(rawTimes), page, plain);
    // the page as it works them out now, the lines read once, against the
    // twelve statements above (their time as the plain one), both at the
    // cent as the page shows each month
    QList<TDateTime> monthEnds;
    for (const QDate &end : ends)
        monthEnds << TDateTime::FromQDate(end);
    QList<double> passTimes;
    Totals pass;
    for (int r = 0; r < o.Repeat; ++r) {
        QElapsedTimer timer;
        timer.start();
        const QList<TReportMonthAssetPage::TMonthWorth> worths =
            TReportMonthAssetPage::MonthEndWorths(g, monthEnds, TReportSql());
        passTimes << timer.nsecsElapsed() / 1e6;
        Totals t;
        for (const TReportMonthAssetPage::TMonthWorth &w : worths) {
            t.Income += w.Asset.ToDouble();
            t.Expense += w.Debt.ToDouble();
        }
        pass = t;
    }
    Totals shown;
    for (const QDate &end : ends) {
        const TReportSql s = month.BuildMonthSql(TDateTime::FromQDate(end));
        auto q = g.OpenSql(s.Text, s.Values);
        shown.Income += RoundToCents(NullToCurr(q->Fields(0).Value())).ToDouble();
        shown.Expense += RoundToCents(NullToCurr(q->Fields(1).Value())).ToDouble();
        g.CloseSql(q);
    }
    print("month-end assets, one pass (plain: 12)", Median(passTimes), Median(pageTimes), pass, shown);

    // the balance sheet at the end of 2023: the page's statement by class
    // against two GROUP BYs up to the cut-off priced in the program
    const QDate cutoff(2023, 12, 31);
    TReportBalancePage sheet;
    sheet.vcldate->SetDate(TDateTime::FromQDate(cutoff));
    sheet.BuildReportSql();
    auto classed = [](int type, double value, Totals &t) {
        (TReportBalancePage::ClassOf(type, Money::FromDouble(value)) < 10 ? t.Income : t.Expense) += value;
    };
    Totals sheetTotals;
    const double sheetMs = TimeRows(g, sheet.ReportSql, o.Repeat,
                                    [&](const QVariantList &row, Totals &t) {
                                        classed(row.at(1).toInt(), row.at(6).toDouble(), t);
                                    },
                                    sheetTotals);
    const QVariantList upTo{QVariant::fromValue(TDateTime::FromQDate(cutoff.addDays(1)))};
    const TReportSql sheetRaw(
        QStringLiteral("SELECT 0,C.AcctType,B.StandardCode,0,SUM(A.Debit-A.Credit) FROM TranBill A,ObjeCurrency B,AcctBasic C"
                       " WHERE A.AcctID=C.AcctID AND A.CurrID=B.ObjeID AND A.TranDate<:B"
                       " AND C.AcctType IN (10,11,12,13,14,15,24,41,42,43,44,50,52,80) GROUP BY A.AcctID,B.StandardCode"
                       " UNION ALL SELECT 1,D.AcctType,C.StandardCode,A.ObjeID,SUM(A.Quantity) FROM TranBill A,ObjeCurrency C,"
                       "AcctBasic D WHERE A.AcctID=D.AcctID AND A.CurrID=C.ObjeID AND A.TranDate<:B"
                       " AND D.AcctType IN (20,21,22,23,25,26,27,28) GROUP BY A.AcctID,C.StandardCode,A.ObjeID"),
        upTo + upTo);
    QList<double> sheetRawTimes;
    Totals sheetPlain;
    for (int r = 0; r < o.Repeat; ++r) {
        QElapsedTimer timer;
        timer.start();
        const TNearestPrices prices(g);
        Totals t;
        auto q = g.OpenSql(sheetRaw.Text, sheetRaw.Values);
        for (q->First(); !q->Eof(); q->Next()) {
            double value = q->Fields(4).Value().toDouble();
            if (q->Fields(0).Value().toInt() == 1)
                value *= prices.Price(q->Fields(3).Value().toInt(), cutoff);
            classed(q->Fields(1).Value().toInt(), value * prices.Rate(q->Fields(2).AsString(), cutoff), t);
        }
        g.CloseSql(q);
        sheetRawTimes << timer.nsecsElapsed() / 1e6;
        sheetPlain = t;
    }
    print("balance sheet, one cut-off", sheetMs, Median(sheetRawTimes), sheetTotals, sheetPlain);

    // liquid funds: the page's account statement and fund rows
    TReportCashBalancePage cash;
    cash.BuildReportSql();
    Totals funds;
    const double cashMs = TimeRows(g, cash.ReportSql, o.Repeat,
                                   [](const QVariantList &row, Totals &t) { t.Income += row.at(6).toDouble(); }, funds);
    Totals stored;
    const double storedMs = TimeRows(
        g,
        TReportSql(QStringLiteral("SELECT SUM(B.Quantity*C.Price) FROM AcctBasic A,AcctBalance B,ObjeCurrency C"
                                  " WHERE A.AcctID=B.AcctID AND B.CurrID=C.ObjeID AND B.Quantity>0"
                                  " AND A.AcctType IN (10,11,12,13,14,15,50)")),
        o.Repeat, [](const QVariantList &row, Totals &t) { t.Income += row.at(0).toDouble(); }, stored);
    print("liquid funds, stored balances", cashMs, storedMs, funds, stored);

    // money movements of a year: the page's lines in base currency against
    // one aggregate of the same money lines
    const TDateTime from = TDateTime::Encode(2022, 1, 1);
    const TDateTime end = TDateTime::Encode(2022, 12, 31);
    TReportDetailCashTranPage moves;
    moves.vclfromdate->SetDate(from);
    moves.vclenddate->SetDate(end);
    moves.BuildReportSql();
    Totals lines;
    const double movesMs = TimeRows(g, moves.ReportSql, o.Repeat,
                                    [](const QVariantList &row, Totals &t) {
                                        t.Income += row.at(8).toDouble();
                                        t.Expense += row.at(9).toDouble();
                                    },
                                    lines);
    Totals sums;
    const double sumsMs = TimeRows(
        g,
        TReportSql(QStringLiteral("SELECT SUM(C.Price*A.Debit),SUM(C.Price*A.Credit) FROM TranBill A,ObjeList C,AcctBasic E"
                                  " WHERE A.CurrID=C.ObjeID AND A.AcctID=E.AcctID AND E.AcctType IN (10,11,12,13,14,15,50)"))
            + VtSqlDayWindow(QStringLiteral("A.TranDate"), from, end),
        o.Repeat,
        [](const QVariantList &row, Totals &t) {
            t.Income += row.at(0).toDouble();
            t.Expense += row.at(1).toDouble();
        },
        sums);
    print("money movements, year", movesMs, sumsMs, lines, sums);
}

// An investment-type policy paying a premium every month of the layer's
// five years, as raw rows.
void AddPolicy(TGlobalObject &g)
{
    int ticket = 0;
    g.BeginTrans(ticket);
    g.ExecSql(QStringLiteral("INSERT INTO AcctBasic (AcctID,AcctName,AcctType,CurrID) VALUES (100000201,'投资保单',24,:C)"),
              QVariantList{g.Code().SC_BASECURR()});
    g.ExecSql(QStringLiteral("INSERT INTO AcctInsure (AcctID,InsureClass) VALUES (100000201,'投资型保险')"));
    for (int m = 0; m < 60; ++m) {
        const int id = 60000000 + m;
        const QVariant date = QVariant::fromValue(TDateTime::Encode(2020, 1, 15).AddMonths(m));
        g.ExecSql(QStringLiteral("INSERT INTO TranRecord (ID,TranID,TranDate,TranType,AcctIDA,CurrIDA,DebitA,DetailID,"
                                 "BillID,CreateTime) VALUES (:I,:T,:D,1,100000201,:C,500,:DI,:B,:CT)"),
                  QVariantList{id, id, date, g.Code().SC_BASECURR(), id, id, date});
        g.ExecSql(QStringLiteral("INSERT INTO TranDetail (DetailID,TranID) VALUES (:D,:T)"), QVariantList{id, id});
        g.ExecSql(QStringLiteral("INSERT INTO TranBill (TranID,TranDate,TranType,AcctID,RelateAcct,CurrID,Debit,Credit,"
                                 "DetailID,AcctType) VALUES (:T,:D,1,100000201,0,:C,500,0,:DI,0)"),
                  QVariantList{id, date, g.Code().SC_BASECURR(), id});
    }
    g.ExecSql(QStringLiteral("INSERT INTO AcctBalance (AcctID,CurrID,ObjeID,Quantity) VALUES (100000201,:C,:C,30000)"),
              QVariantList{g.Code().SC_BASECURR(), g.Code().SC_BASECURR()});
    g.CommitTrans(ticket);
}

// The investment pages against plain aggregates; Totals holds the two
// figures each case compares.
void InvestCases(TGlobalObject &g, const Options &o)
{
    std::printf("(i) investment pages (median of %d)            page ms   plain ms  ratio  totals\n", o.Repeat);
    const auto print = PrintCompared;
    const TDateTime from = TDateTime::Encode(2022, 1, 1);
    const TDateTime end = TDateTime::Encode(2022, 12, 31);
    const TReportSql window = VtSqlDayWindow(QStringLiteral("A.TranDate"), from, end);
    const QString kinds = QStringLiteral("(20,21,22,23,25,26,27,28)");

    // holdings: cost and units of the traded rows
    TReportMasterInvestPage master;
    master.rbtShowAll->setChecked(true);
    master.vclfromdate->SetDate(TDateTime::Encode(2000, 1, 1));
    master.vclenddate->SetDate(TDateTime::Encode(2099, 12, 31));
    master.BuildReportSql();
    Totals page, plain;
    const double masterMs = TimeRows(g, master.ReportSql, o.Repeat,
                                     [](const QVariantList &row, Totals &t) {
                                         const int type = row.at(12).toInt();
                                         if (type == 13 || type == 24)
                                             return;
                                         t.Income += row.at(8).toDouble();
                                         t.Expense += row.at(7).toDouble();
                                     },
                                     page);
    // the holding lines per account and object, and the gain lines per
    // bill and object, joined in the program
    QList<double> rawTimes;
    for (int r = 0; r < o.Repeat; ++r) {
        QElapsedTimer timer;
        timer.start();
        Totals t;
        QHash<QPair<int, int>, double> gains;
        auto c = g.OpenSql(QStringLiteral("SELECT BillID,ObjeID,SUM(Credit-Debit) FROM TranBill WHERE AcctID>=200000000 AND "
                                          "AcctID<290000000 AND ObjeID>0 GROUP BY BillID,ObjeID"));
        for (c->First(); !c->Eof(); c->Next())
            gains[{c->Fields(0).Value().toInt(), c->Fields(1).Value().toInt()}] += c->Fields(2).Value().toDouble();
        g.CloseSql(c);
        auto q = g.OpenSql(QStringLiteral("SELECT A.AcctID,A.ObjeID,SUM(A.Amount),SUM(A.Quantity) FROM AcctBasic B CROSS JOIN "
                                          "TranBill A WHERE A.AcctID=B.AcctID AND A.AcctType=0 AND B.AcctType IN ") +
                           kinds + QStringLiteral(" GROUP BY A.AcctID,A.ObjeID"));
        for (q->First(); !q->Eof(); q->Next()) {
            t.Income += q->Fields(2).Value().toDouble();
            t.Expense += q->Fields(3).Value().toDouble();
        }
        g.CloseSql(q);
        rawTimes << timer.nsecsElapsed() / 1e6;
        plain = t;
    }
    print("holdings, cost / units", masterMs, Median(rawTimes), page, plain);

    // fees and gains of a year
    TReportInvestInexPage inex;
    inex.vclyear->setValue(2022);
    inex.BuildReportSql();
    const double inexMs = TimeRows(g, inex.ReportSql, o.Repeat,
                                   [](const QVariantList &row, Totals &t) {
                                       t.Income += row.at(4).toDouble();
                                       t.Expense += row.at(5).toDouble();
                                   },
                                   page);
    const double inexRaw = TimeRows(
        g,
        TReportSql(QStringLiteral("SELECT SUM(A.Fee),SUM(A.IParam) FROM AcctBasic B CROSS JOIN TranRecord A WHERE "
                                  "A.AcctIDA=B.AcctID AND B.AcctType IN ") + kinds) + window,
        o.Repeat,
        [](const QVariantList &row, Totals &t) {
            t.Income += row.at(0).toDouble();
            t.Expense += row.at(1).toDouble();
        },
        plain);
    print("fees / gains of a year", inexMs, inexRaw, page, plain);

    // four quarter ends of 2023: the page's four holding selects against one pass
    TReportInvestTrendPage trend;
    trend.vclyear->setValue(2023);
    trend.vclquanter->setValue(4);
    trend.BuildReportSql();
    const double trendMs = TimeRows(g, trend.ReportSql, o.Repeat,
                                    [](const QVariantList &row, Totals &t) {
                                        // H4, H3, H2, H1 of five columns each
                                        t.Income += row.at(2).toDouble();  // Q4Sum
                                        t.Expense += row.at(12).toDouble(); // Q2Sum
                                    },
                                    page);
    std::array<TDateTime, 4> ends, starts;
    trend.GetQuarterEndDates(ends, starts);
    const double trendRaw = TimeRows(
        g,
        TReportSql(QStringLiteral("SELECT SUM(CASE WHEN A.TranDate<:P THEN A.Quantity ELSE 0 END),SUM(CASE WHEN "
                                  "A.TranDate<:P THEN A.Quantity ELSE 0 END) FROM AcctBasic D CROSS JOIN TranBill A WHERE "
                                  "A.AcctID=D.AcctID AND A.ObjeID>0 AND D.AcctType IN (20,21,22,23,24,25,26,27,28)"),
                   {VtSqlDay(ends[3].AddDays(1)), VtSqlDay(ends[1].AddDays(1))}),
        o.Repeat,
        [](const QVariantList &row, Totals &t) {
            t.Income += row.at(0).toDouble();
            t.Expense += row.at(1).toDouble();
        },
        plain);
    print("quarter-end holdings, Q4 / Q2", trendMs, trendRaw, page, plain);

    // the records of a year: count and amounts of the listed sides
    TReportDetailInvestPage detail;
    detail.vclfromdate->SetDate(from);
    detail.vclenddate->SetDate(end);
    detail.BuildReportSql();
    const double detailMs = TimeRows(g, detail.ReportSql, o.Repeat,
                                     [](const QVariantList &row, Totals &t) {
                                         t.Income += 1;
                                         t.Expense += row.at(5).toDouble() + row.at(6).toDouble();
                                     },
                                     page);
    const double detailRaw = TimeRows(
        g,
        TReportSql(QStringLiteral("SELECT COUNT(*),SUM(A.DebitA+A.CreditA) FROM AcctBasic G CROSS JOIN TranRecord A WHERE "
                                  "A.AcctIDA=G.AcctID AND (G.AcctType IN (20,21,22,23,25,26,27,28,14,13) OR (G.AcctType=24 "
                                  "AND G.AcctID IN (SELECT AcctID FROM AcctInsure WHERE InsureClass='投资型保险')))")) +
            window +
            QStringLiteral(" UNION ALL SELECT COUNT(*),SUM(A.DebitB+A.CreditB) FROM AcctBasic G CROSS JOIN TranRecord A "
                           "WHERE A.AcctIDB=G.AcctID AND G.AcctType=14 AND A.TranType IN (5,61,62)") +
            window,
        o.Repeat,
        [](const QVariantList &row, Totals &t) {
            t.Income += row.at(0).toDouble();
            t.Expense += row.at(1).toDouble();
        },
        plain);
    print("records of a year, count / amount", detailMs, detailRaw, page, plain);

    // the activity of a year by month in yuan: the year and January
    TReportYearInvestPage year;
    year.vclyear->setValue(2022);
    year.BuildReportSql();
    const double yearMs = TimeRows(g, year.ReportSql, o.Repeat,
                                   [](const QVariantList &row, Totals &t) {
                                       for (int m = 0; m < 12; ++m)
                                           t.Income += row.at(3 + m).toDouble();
                                       t.Expense += row.at(3).toDouble();
                                   },
                                   page);
    const TReportSql lines = TReportSql(QStringLiteral(
        "SELECT SUM((A.Debit-A.Credit)*C.Price),SUM(CASE WHEN strftime('%m',A.TranDate)='01' THEN "
        "(A.Debit-A.Credit)*C.Price ELSE 0 END) FROM AcctBasic B CROSS JOIN TranBill A,ObjeCurrency C WHERE "
        "A.AcctID=B.AcctID AND A.CurrID=C.ObjeID AND (B.AcctType IN (20,21,22,23,25,26,27,28,13) OR B.AcctID IN "
        "(SELECT AcctID FROM AcctInsure WHERE InsureClass='投资型保险'))")) + window;
    const double yearRaw = TimeRows(g, lines, o.Repeat,
                                    [](const QVariantList &row, Totals &t) {
                                        t.Income += row.at(0).toDouble();
                                        t.Expense += row.at(1).toDouble();
                                    },
                                    plain);
    print("activity of a year, year / January", yearMs, yearRaw, page, plain);
}

// A budget for each year of the book, through the budget model: every
// category of the lines gets an even month amount, its parent following.
QMap<int, int> AddBudgets(TGlobalObject &g, quint64 seed)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> units(50, 5000);
    auto *budgets = static_cast<TBudget *>(g.List(TGlobalList::BudgetList));
    QMap<int, int> ids;
    for (int year = 2020; year <= 2024; ++year) {
        TBudgetItem *budget = budgets->Add<TBudgetItem>();
        budget->SetName(QStringLiteral("%1年预算").arg(year));
        budget->SetBudgetYear(year);
        budget->SetFromDate(TDateTime::Encode(year, 1, 1));
        budget->SetEndDate(TDateTime::Encode(year, 12, 31));
        VtInTrans(g, QStringLiteral("bench"), QStringLiteral("AddBudgets"), [&] {
            budget->Add();
            for (const auto &[category, type] : Categories(g)) {
                Money month = Money::FromUnits(units(rng));
                if (type != 0)
                    month = -month;
                budget->SaveCustom(category, Money(), QStringLiteral("分月"),
                                   TBudgetAmounts::Even(month, month * int64_t(12)), true);
            }
        });
        ids.insert(year, budget->ID());
    }
    return ids;
}

// Two goals through the goal model: three accounts grown from the start of
// 2021 (whole value, up to a fixed amount, a share), and the whole net worth.
void GoalCases(TGlobalObject &g, const Options &o)
{
    auto *goals = static_cast<TGoal *>(g.List(TGlobalList::GoalList));
    QList<int> accounts;
    auto q = g.OpenSql(QStringLiteral("SELECT AcctID FROM AcctBasic WHERE AcctID IN (SELECT AcctID FROM TranBill) "
                                      "ORDER BY AcctID LIMIT 3"));
    for (q->First(); !q->Eof(); q->Next())
        accounts << q->Fields(0).AsInteger();
    g.CloseSql(q);
    auto newGoal = [&](const QString &name, bool all) {
        TGoalItem *goal = goals->Add<TGoalItem>();
        goal->SetName(name);
        goal->SetGoalAmount(Money::FromUnits(1000000));
        goal->SetAmountType(all ? 0 : 1);
        goal->SetAllAcct(all);
        goal->SetBeginDate(TDateTime::Encode(2021, 1, 1));
        goal->SetEndDate(TDateTime::Encode(2024, 12, 31));
        VtInTrans(g, QStringLiteral("bench"), QStringLiteral("GoalCases"), [&] {
            goal->Add();
            // CalcWay and AcctValue: the whole value, up to 50 000, 40 per cent.
            const QList<QPair<int, int>> ways{{0, 0}, {1, 50000}, {2, 40}};
            for (int i = 0; !all && i < accounts.size(); ++i)
                g.ExecSql(QStringLiteral("INSERT INTO GoalItem (GoalID,AcctID,AcctValue,CalcWay) VALUES (:G,:A,:V,:W)"),
                          QVariantList{goal->ID(), accounts.at(i), ToVariant(Money::FromUnits(ways.at(i).second)),
                                       ways.at(i).first});
        });
        return goal;
    };
    const int lines = 2 * o.Count;
    const TDateTime day = TDateTime::Encode(2023, 6, 30);
    for (TGoalItem *goal : {newGoal(QStringLiteral("三个账户的增长"), false), newGoal(QStringLiteral("净资产"), true)}) {
        double best = 0;
        Money progress;
        for (int r = 0; r < o.Repeat; ++r) {
            QElapsedTimer timer;
            timer.start();
            progress = goal->GetToDayBalance(day);
            const double ms = timer.nsecsElapsed() / 1e6;
            best = r == 0 ? ms : std::min(best, ms);
        }
        std::printf("(k) goal progress, %-18s %9.2f ms  %7.3f ms per 1000 lines  %s\n",
                    qPrintable(goal->Name()), best, best * 1000.0 / lines, qPrintable(progress.ToString()));
    }
}

void BudgetCases(TGlobalObject &g, const Options &o)
{
    QElapsedTimer built;
    built.start();
    const QMap<int, int> budgets = AddBudgets(g, o.Seed + 2);
    std::printf("(j) budgets for 2020-2024 through the budget model, built in %.0f ms\n", double(built.elapsed()));
    std::printf("(j) budget and indices (median of %d)          page ms   plain ms  ratio  totals\n", o.Repeat);
    const auto print = PrintCompared;
    const int year = 2022;
    const int budgetId = budgets.value(year);

    // the budget execution statement: actual and budget of the year summed
    // over every budgeted row
    TReportBudgetInexPage page;
    page.vclyear->setValue(year);
    page.BuildReportSql();
    page.FBudgetID = budgetId;
    Totals pageTotals;
    const double pageMs = TimeRows(g, page.BudgetSql(), o.Repeat,
                                   [](const QVariantList &row, Totals &t) {
                                       t.Income += row.last().toDouble();
                                       t.Expense += row.at(25).toDouble();
                                   },
                                   pageTotals);
    const QString amount = QStringLiteral("CASE WHEN B.CategoryType=0 THEN C.Price*A.Credit ELSE C.Price*A.Debit END");
    const TReportSql window = VtSqlDayWindow(QStringLiteral("A.TranDate"), TDateTime::Encode(year, 1, 1),
                                             TDateTime::Encode(year, 12, 31));
    const TReportSql monthSums =
        TReportSql(QStringLiteral("SELECT K.ItemID,K.TMonth,SUM(K.Amount) FROM (SELECT B.CategoryID AS ItemID,"
                                  "strftime('%m',A.TranDate) AS TMonth,")
                   + amount
                   + QStringLiteral(" AS Amount FROM TranBill A,InexCategory B,ObjeList C,TranDetail D WHERE "
                                    "A.AcctID=B.CategoryID AND A.CurrID=C.ObjeID AND A.DetailID=D.DetailID AND A.AcctID>0"))
        + window
        + (TReportSql(QStringLiteral(" UNION ALL SELECT B.ParentID,strftime('%m',A.TranDate),") + amount
                      + QStringLiteral(" FROM TranBill A,InexCategory B,ObjeList C,TranDetail D WHERE "
                                       "A.AcctID=B.CategoryID AND A.CurrID=C.ObjeID AND A.DetailID=D.DetailID AND "
                                       "A.AcctID>0 AND B.ParentID>0"))
           + window)
        + QStringLiteral(") K GROUP BY K.ItemID,K.TMonth");
    QList<double> rawTimes;
    Totals raw;
    for (int r = 0; r < o.Repeat; ++r) {
        QElapsedTimer timer;
        timer.start();
        QHash<int, std::array<double, 12>> actual;
        auto q = g.OpenSql(monthSums.Text, monthSums.Values);
        for (q->First(); !q->Eof(); q->Next())
            actual[q->Fields(0).AsInteger()][size_t(q->Fields(1).AsString().toInt() - 1)] += q->Fields(2).Value().toDouble();
        g.CloseSql(q);
        Totals t;
        q = g.OpenSql(QStringLiteral("SELECT CategoryID,ABS(YearSum) FROM BudgetItem WHERE BudgetID=:B"),
                      QVariantList{budgetId});
        for (q->First(); !q->Eof(); q->Next()) {
            const auto it = actual.constFind(q->Fields(0).AsInteger());
            if (it != actual.constEnd())
                for (double m : *it)
                    t.Income += m;
            t.Expense += q->Fields(1).Value().toDouble();
        }
        g.CloseSql(q);
        rawTimes << timer.nsecsElapsed() / 1e6;
        raw = t;
    }
    print("budget execution, actual / budget", pageMs, Median(rawTimes), pageTotals, raw);

    // the finance indices: the page's nine statements against one pass for
    // the year's sums and one for the seven months before today
    TDateTime::PinNow(TDateTime::Encode(year + 1, 1, 15));
    TReportFinanceIndexPage index;
    index.vclyear->setValue(year);
    QList<double> indexTimes;
    for (int r = 0; r < o.Repeat; ++r) {
        QElapsedTimer timer;
        timer.start();
        index.ShowGrid();
        indexTimes << timer.nsecsElapsed() / 1e6;
    }
    Totals indexTotals;
    indexTotals.Income = index.GridReport->Cells(3, 1).toDouble();
    indexTotals.Expense = index.GridReport->Cells(3, 3).toDouble();
    QList<double> plainTimes;
    Totals plain;
    for (int r = 0; r < o.Repeat; ++r) {
        QElapsedTimer timer;
        timer.start();
        auto q = g.OpenSql(QStringLiteral("SELECT SUM(A.Credit*C.Price),SUM(A.Debit*C.Price) FROM Tranbill A,InexCategory B,"
                                          "ObjeCurrency C WHERE A.AcctID=B.CategoryID AND A.CurrID=C.ObjeID AND "
                                          "B.InexAttr=1 AND strftime('%Y',A.TranDate)=:Y"),
                           QVariantList{QString::number(year)});
        const double income = q->Fields(0).Value().toDouble();
        const double expense = q->Fields(1).Value().toDouble();
        g.CloseSql(q);
        const TReportSql months = VtSqlDayWindow(QStringLiteral("A.TranDate"), TDateTime::Encode(year, 6, 1),
                                                 TDateTime::Encode(year, 12, 31));
        q = g.OpenSql(QStringLiteral("SELECT strftime('%m',A.TranDate),SUM(A.Debit*C.Price) FROM Tranbill A,InexCategory B,"
                                     "ObjeCurrency C WHERE A.AcctID=B.CategoryID AND A.CurrID=C.ObjeID AND B.InexAttr=1")
                          + months.Text + QStringLiteral(" GROUP BY strftime('%m',A.TranDate)"),
                      months.Values);
        double sum = 0;
        int count = 0;
        for (q->First(); !q->Eof(); q->Next()) {
            sum += q->Fields(1).Value().toDouble();
            ++count;
        }
        g.CloseSql(q);
        TAcctBalanceType totals;
        AcctList(g)->CalcBalance(totals);
        const double liquid = (totals.Cash + totals.Current + totals.SecuCash + totals.Fix + totals.Juan).ToDouble();
        plainTimes << timer.nsecsElapsed() / 1e6;
        plain.Income = income > 0 ? std::round(expense / income * 100) / 100 : 0;
        plain.Expense = count > 0 && sum > 0 ? std::nearbyint(liquid / (sum / count)) : 0;
    }
    TDateTime::PinNow(std::nullopt);
    print("finance indices, consumption / months", Median(indexTimes), Median(plainTimes), indexTotals, plain);
}

double Best(TGlobalObject &g, const TReportSql &sql, int repeat, int *rows)
{
    double best = 1e99;
    for (int r = 0; r < repeat; ++r) {
        QElapsedTimer t;
        t.start();
        auto q = g.OpenSql(sql.Text, sql.Values);
        *rows = q->RecordCount();
        g.CloseSql(q);
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

} // namespace

// The optimise dialog's thinning of both price histories (last: it
// removes the rows the cases above read).
void ThinCase(TGlobalObject &g)
{
    const QString count = QStringLiteral("SELECT (SELECT Count(*) FROM HistCurrPrice)+(SELECT Count(*) FROM HistSecuPrice)");
    const int before = NullToInt(g.SqlOneValue(count));
    QElapsedTimer timer;
    timer.start();
    VtInTrans(g, QStringLiteral("bench"), QStringLiteral("thin"), [&] {
        TPriceHistory::Thin(&g, true);
        TPriceHistory::Thin(&g, false);
    });
    std::printf("(l) thinning the price histories              %9.2f ms  %d rows -> %d\n", double(timer.elapsed()), before,
                NullToInt(g.SqlOneValue(count)));
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Options o = bench::ParseOptions(app.arguments());
    VtRegisterLedger();
    VtRegisterPlanning();
    RegisterReportsClasses();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bench.vtb"));
    QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/VtBlank.dll"), file);
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    TGlobalObject g;
    g.OpenDB(file);
    SetVtGlobalObject(&g);
    QElapsedTimer build;
    build.start();
    Build(g, o);
    const int lines = 2 * o.Count;
    std::printf("book: %d transactions, %d ledger lines, built in %.0f ms\n", o.Count, lines, double(build.elapsed()));

    const TDateTime from = TDateTime::Encode(2022, 1, 1);
    const TDateTime end = TDateTime::Encode(2022, 12, 31);
    TReportMasterInexPage page;
    const TReportSql simple = TReportBasicForm::GenDateRangeStr(QStringLiteral("A.TranDate"), from, end)
                              + QStringLiteral(" AND A.GainLoss<>0");
    // The page's own template for each set of conditions (the details are
    // joined only for a filter that reads them).
    auto statement = [&](const TReportSql &conditions) {
        return VtSqlReplace(page.GetSqlTemplateFor(conditions), QStringLiteral("%s"), conditions);
    };
    const TReportSql summary = statement(TReportSql(QStringLiteral(" ")) + simple);
    TReportFilter option;
    option.InitParam();
    option.FTranTag = QStringLiteral("标签1");
    const QList<QPair<int, int>> categories = Categories(g);
    option.FCateStr = TReportSql(QStringLiteral(" IN (:P,:P,:P)"), {categories[0].first, categories[1].first, categories[2].first});
    const TReportSql filtered = statement(option.GenBasicTagStr(QStringLiteral("D.TranTag"))
                                          + option.GenCateStr(QStringLiteral("A.AcctID")) + QStringLiteral(" ") + simple);
    const QList<QPair<const char *, TReportSql>> cases = {
        {"(a) summary of a year", summary},
        {"(b) summary, filtered", filtered},
        {"(c) net worth at a date", TVtReport::SqlAssetDebtNetWorthBalance(TDateTime::Encode(2023, 6, 30), TReportSql())},
        {"(d) income against expense", TVtReport::SqlInexCompare(0, 1, from, end, TReportSql())},
        {"(d) expense by category", TVtReport::SqlExpenseRatio(0, 0, from, end, rgInex, rrClass2, rsNone, TReportSql())},
        {"(e) monthly margin of one account", TVtReport::SqlAcctMarginMonthTrend(100000001, TReportSql())},
        {"(h) budget page, a month",
         TReportSql(VtBudgetActualSql(false), {VtSqlDay(TDateTime::Encode(2022, 3, 1)), VtSqlDay(TDateTime::Encode(2022, 4, 1))})},
        {"(h) automatic budget, a year", TReportSql(VtBudgetActualSql(true), {VtSqlDay(from), VtSqlDay(end)})},
    };
    for (const auto &[name, sql] : cases) {
        int rows = 0;
        const double ms = Best(g, sql, o.Repeat, &rows);
        std::printf("%-36s %9.2f ms  %7.3f ms per 1000 lines  %d rows\n", name, ms, ms * 1000.0 / lines, rows);
    }
    PageCases(g, o);
    QElapsedTimer valuation;
    valuation.start();
    AddValuation(g, o.Seed + 1);
    std::printf("valuation layer: USD and HKD, 20 securities and funds, 5000 trades on 4 accounts, 12 items,"
                " built in %.0f ms\n", double(valuation.elapsed()));
    AssetCases(g, o);
    AddPolicy(g);
    InvestCases(g, o);
    BudgetCases(g, o);
    GoalCases(g, o);
    ThinCase(g);
    SetVtGlobalObject(nullptr);
    return 0;
}
