// bench_reports: the cost of the report statements as a book grows.
//
// Builds a book of N ledger transactions (incomes and expenses over ten cash
// accounts, forty categories and five years, from a fixed seed, written as
// raw rows), with a year of daily rates for one foreign currency, and times:
//   (a) the income and expense summary of one year (the page's statement);
//   (b) the same with a filter of three categories and a tag;
//   (c) assets, debts and net worth at one date (nearest prices);
//   (d) the home page's income and expense comparison and expense by category;
//   (e) one account's monthly margin.
// Each figure is the best of R runs, also per thousand ledger lines, so two
// sizes show how the cost grows.
//
// usage: bench_reports [-n N] [--repeat R] [--seed S]
#include "ReportMasterInexFrm.h"
#include "ReportOptionFrm.h"
#include "VtGlobal.h"
#include "VtLedger.h"
#include "VtReport.h"
#include "VtReportServices.h"

#include "BenchKit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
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
        g.ExecSql(QStringLiteral("INSERT INTO TranDetail (DetailID,TranID,CategoryID,Payee,TranTag) VALUES (:D,:T,:C,:P,:G)"),
                  QVariantList{i, i, category, QStringLiteral("人员%1").arg(i % 50), QStringLiteral("标签%1").arg(i % 20)});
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
    g.CommitTrans(ticket);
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

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Options o = bench::ParseOptions(app.arguments());
    VtRegisterLedger();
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
    QString tpl;
    page.GetSqlText(tpl);
    const TReportSql simple = TReportBasicForm::GenDateRangeStr(QStringLiteral("A.TranDate"), from, end)
                              + QStringLiteral(" AND A.GainLoss<>0");
    const TReportSql summary = VtSqlReplace(TReportSql(tpl), QStringLiteral("%s"), TReportSql(QStringLiteral(" ")) + simple);
    TReportFilter option;
    option.InitParam();
    option.FTranTag = QStringLiteral("标签1");
    const QList<QPair<int, int>> categories = Categories(g);
    option.FCateStr = TReportSql(QStringLiteral(" IN (:P,:P,:P)"), {categories[0].first, categories[1].first, categories[2].first});
    const TReportSql filtered = VtSqlReplace(TReportSql(tpl), QStringLiteral("%s"),
                                             option.GenBasicTagStr(QStringLiteral("D.TranTag"))
                                                 + option.GenCateStr(QStringLiteral("A.AcctID")) + QStringLiteral(" ") + simple);
    const QList<QPair<const char *, TReportSql>> cases = {
        {"(a) summary of a year", summary},
        {"(b) summary, filtered", filtered},
        {"(c) net worth at a date", TVtReport::SqlAssetDebtNetWorthBalance(TDateTime::Encode(2023, 6, 30), TReportSql())},
        {"(d) income against expense", TVtReport::SqlInexCompare(0, 1, from, end, TReportSql())},
        {"(d) expense by category", TVtReport::SqlExpenseRatio(0, 0, from, end, rgInex, rrClass2, rsNone, TReportSql())},
        {"(e) monthly margin of one account", TVtReport::SqlAcctMarginMonthTrend(100000001, TReportSql())},
    };
    for (const auto &[name, sql] : cases) {
        int rows = 0;
        const double ms = Best(g, sql, o.Repeat, &rows);
        std::printf("%-36s %9.2f ms  %7.3f ms per 1000 lines  %d rows\n", name, ms, ms * 1000.0 / lines, rows);
    }
    SetVtGlobalObject(nullptr);
    return 0;
}
