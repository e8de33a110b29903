// bench_pages: the pages a household opens most, on a large book.
//
// Builds (or, with --book FILE naming an existing file, reuses) the household
// book of bench_ledger over twenty years ending with this one: N incomes,
// expenses and splits of 50 accounts, written as the raw rows posting writes. Then
// opens each page offscreen as the host does, warm (one run first, untimed),
// and prints the best of R runs:
//   - the page: milliseconds, rows its grid shows, rows its statement reads,
//     milliseconds per 1000 rows read, and the peak resident memory while it
//     is open;
//   - the same statement text run through TVtDataBase and read cell by cell
//     (no page, no grid), and the page's time divided by it.
// The pages: the home page, the journal for 本月 and 本年, the income and
// expense book for 本年, the busiest cash register for 本年 and for all its
// records, the account list, the summary report of one year and of five,
// and the detail search of the busiest category over every year.
// "本月" and "本年" are today's month and year, as the pages and the home page
// open with them; the generated book runs to the end of this year, so both
// hold a month's and a year's share of it.
//
// usage: bench_pages [-n N] [--book FILE] [--repeat R] [--seed S]
// (-n defaults to 100 000; an existing --book FILE is opened as it is.)
#include "AcctCashPageUnit.h"
#include "AcctGridListFrm.h"
#include "BenchBook.h"
#include "BenchKit.h"
#include "HomeFrm.h"
#include "InexFindDetailFrm.h"
#include "ReportMasterInexFrm.h"
#include "ReportOptionFrm.h"
#include "SpendBookFrm.h"
#include "VtAccount.h"
#include "VtDateEdit.h"
#include "VtTransactDlg.h"
#include "VtClassRegistry.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtLedger.h"
#include "VtManage.h"
#include "VtRegisters.h"
#include "VtReport.h"
#include "VtReportServices.h"
#include "WasteBookFrm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <malloc.h>

namespace {

using namespace benchbook;

constexpr int kYears = 20;

int FirstYear()
{
    return TDateTime::Today().Year() - kYears + 1;
}

// -n, --repeat and --seed as every benchmark reads them; the seed's default
// is bench_ledger's, so both programs build the same book.
struct Options
{
    int Count = 100000;
    QString Book;
    int Repeat = 3;
    quint64 Seed = 20240315;
};

Options ParseOptions(const QStringList &args)
{
    Options o;
    const bench::Options common = bench::ParseOptions(args);
    if (args.contains(QLatin1String("-n")))
        o.Count = common.Count;
    if (args.contains(QLatin1String("--seed")))
        o.Seed = common.Seed;
    o.Repeat = common.Repeat;
    const qsizetype book = args.indexOf(QLatin1String("--book"));
    if (book > 0 && book + 1 < args.size())
        o.Book = args.at(book + 1);
    return o;
}

// A new book of the generated transactions at path.
void BuildBook(const QString &templatePath, const QString &path, const Options &o)
{
    CopyTemplate(templatePath, path);
    auto global = OpenBook(path);
    QList<Account> accounts = MakeAccounts();
    AddAccounts(*global, accounts);
    const QList<Tran> trans = Generate(o.Count, o.Seed, LoadCategories(*global), FirstYear(), kYears);
    double cpu = 0;
    const double seconds = PostRaw(*global, trans, accounts, cpu);
    // The raw rows leave each account's stored balance at its opening zero;
    // the list and the home page show those, so they take the sum of the
    // lines as posting would have kept it.
    global->ExecSql(QStringLiteral(
        "UPDATE AcctBalance SET Quantity=IFNULL((SELECT SUM(B.Debit)-SUM(B.Credit) FROM TranBill B"
        " WHERE B.AcctID=AcctBalance.AcctID AND B.CurrID=AcctBalance.CurrID AND B.AcctType=0),0)"
        " WHERE IFNULL(ISMultiHold,0)=0"));
    std::printf("book built: %d transactions in %.1f s\n", int(trans.size()), seconds);
    CloseBook(global);
}

// The best of repeat runs of work after one untimed run, in milliseconds.
double Best(int repeat, const std::function<void()> &work)
{
    work();
    return bench::BestMs(repeat, work);
}

// Reads every cell of every row of the open query: rows read.
int ReadRows(TVtQuery &q)
{
    int rows = 0;
    for (q.First(); !q.Eof(); q.Next()) {
        for (int c = 0; c < q.FieldCount(); ++c)
            (void)q.Fields(c).Value();
        ++rows;
    }
    return rows;
}

// Opens the statement and reads it whole: rows read.
int ReadAll(TGlobalObject &g, const QString &sql, const QVariant &params)
{
    TVtQueryPtr q = g.OpenSql(sql, params);
    const int rows = ReadRows(*q);
    g.CloseSql(q);
    return rows;
}

struct TFigures
{
    double PageMs = 0;
    int Shown = 0;
    int Read = 0;
    double PeakMiB = 0;
    double RawMs = 0;
};

void PrintHeader()
{
    std::printf("%-34s %10s %8s %8s %12s %9s %10s %7s\n", "page", "ms", "shown", "read", "ms/1000 read",
                "peak MiB", "raw ms", "ratio");
}

void Print(const char *name, const TFigures &f)
{
    // Padded to the terminal's columns: a Chinese character takes two.
    QString label = QString::fromUtf8(name);
    int width = 34;
    for (const QChar ch : label)
        width -= ch.unicode() >= 0x2E80 ? 1 : 0;
    label = label.leftJustified(width);
    const double per = f.Read > 0 ? f.PageMs * 1000.0 / f.Read : 0;
    std::printf("%s %10.2f %8d %8d %12.3f %9.1f %10.2f %7.2f\n", label.toUtf8().constData(), f.PageMs, f.Shown, f.Read, per, f.PeakMiB,
                f.RawMs, f.RawMs > 0 ? f.PageMs / f.RawMs : 0);
    std::fflush(stdout);
}

// The peak memory of the page's own time: counted from the memory held
// before the page was made.
double PeakSince()
{
    return double(StatusKiB("VmHWM:")) / 1024.0;
}

// The cash account (type 10) with the most ledger lines.
int BusiestCash(TGlobalObject &g)
{
    return NullToInt(g.SqlOneValue(QStringLiteral(
        "SELECT B.AcctID FROM TranBill B JOIN AcctBasic A ON A.AcctID=B.AcctID"
        " WHERE A.AcctType=10 AND B.AcctType=0 GROUP BY B.AcctID ORDER BY COUNT(*) DESC, B.AcctID LIMIT 1")));
}

// A book page (the journal, the income and expense book) shown as the host
// shows it, on the period.
void ShowInexBook(TInexBookPage &page, const TDateTime &from, const TDateTime &to)
{
    page.SetAllowSaveGridState(false);
    page.resize(1280, 800);
    page.show();
    page.ActivatePage();
    page.FromDate = from;
    page.EndDate = to;
}

TFigures Journal(TGlobalObject &g, const Options &o, const TDateTime &from, const TDateTime &to)
{
    TFigures f;
    ResetPeak();
    TWasteBookPage page;
    ShowInexBook(page, from, to);
    f.PageMs = Best(o.Repeat, [&] { page.LoadWasteBook(); });
    f.Shown = page.GridMaster->RowCount() - 1;
    f.PeakMiB = PeakSince();
    QVariantList params;
    const QString sql = page.GetWasteSql(params);
    f.RawMs = Best(o.Repeat, [&] { f.Read = ReadAll(g, sql, params); });
    return f;
}

// The income and expense book as it opens: its list and its chart of the
// categories' shares, beside both statements read raw.
TFigures SpendBook(TGlobalObject &g, const Options &o, const TDateTime &from, const TDateTime &to)
{
    TFigures f;
    ResetPeak();
    TSpendBookPage page;
    ShowInexBook(page, from, to);
    f.PageMs = Best(o.Repeat, [&] {
        page.LoadSpendBook();
        page.LoadSpendChart();
    });
    f.Shown = page.GridMaster->RowCount() - 1;
    f.PeakMiB = PeakSince();
    QVariantList listParams, chartParams;
    const QString list = page.GetSpendSql(listParams);
    const QString chart = page.GetCategorySql(chartParams);
    f.RawMs = Best(o.Repeat, [&] { f.Read = ReadAll(g, list, listParams) + ReadAll(g, chart, chartParams); });
    return f;
}

// The category with the most ledger lines.
int BusiestCategory(TGlobalObject &g)
{
    return NullToInt(g.SqlOneValue(QStringLiteral(
        "SELECT AcctID FROM TranBill WHERE AcctType=1 GROUP BY AcctID ORDER BY COUNT(*) DESC, AcctID LIMIT 1")));
}

// The detail search ("高级查询") of one category over every year, as its
// dialog fills its grid once the filter is given.
TFigures DetailSearch(TGlobalObject &g, const Options &o, int categoryId)
{
    TFigures f;
    ResetPeak();
    TReportFilter filter;
    filter.InitParam();
    filter.FCateStr = TReportSql(QStringLiteral(" IN (:P)"), {categoryId});
    TInexFindDetailForm form;
    form.SqlStr = VtInexFindDetailSql(filter);
    form.resize(1280, 800);
    form.show();
    f.PageMs = Best(o.Repeat, [&] { form.FillGrid(); });
    f.Shown = form.gridmain->RowCount() - 1;
    f.PeakMiB = PeakSince();
    f.RawMs = Best(o.Repeat, [&] { f.Read = ReadAll(g, form.SqlStr.Text, form.SqlStr.Values); });
    return f;
}

TFigures CashRegister(TGlobalObject &g, const Options &o, int acctId, const TDateTime &from, const TDateTime &to)
{
    TFigures f;
    ResetPeak();
    TAcctCashPage page;
    page.SetAllowSaveGridState(false);
    page.SetBusinessTag(acctId);
    page.resize(1280, 800);
    page.show();
    page.ActivatePage();
    f.PageMs = Best(o.Repeat, [&] { page.LoadToGrid(from, to); });
    f.Shown = page.GridMaster->RowCount() - 1;
    f.PeakMiB = PeakSince();
    // The register's own statement, read by the ledger without the page.
    TAcctBasicItem *acct = AcctList(g)->FindItemID(acctId);
    f.RawMs = Best(o.Repeat, [&] {
        TVtQueryPtr q = acct->LoadFromDB(from, to);
        f.Read = ReadRows(*q);
        g.CloseSql(q);
    });
    return f;
}

TFigures AccountList(TGlobalObject &g, const Options &o)
{
    TFigures f;
    ResetPeak();
    std::unique_ptr<TAcctGridListPage> page;
    // The list is built anew each time: its balances are read on opening.
    f.PageMs = Best(o.Repeat, [&] {
        page.reset();
        page = std::make_unique<TAcctGridListPage>();
        page->SetAllowSaveGridState(false);
        page->resize(1280, 800);
        page->show();
        page->ActivatePage();
    });
    f.Shown = page->GridMaster->RowCount() - 1;
    f.PeakMiB = PeakSince();
    // What the list shows comes down to every account's balance: one plain
    // aggregate over the ledger lines gives them all.
    const QString sql = QStringLiteral("SELECT AcctID,CurrID,SUM(Debit)-SUM(Credit) FROM TranBill WHERE AcctType=0"
                                       " GROUP BY AcctID,CurrID");
    f.RawMs = Best(o.Repeat, [&] { f.Read = ReadAll(g, sql, QVariant()); });
    return f;
}

TFigures Summary(TGlobalObject &g, const Options &o, const TDateTime &from, const TDateTime &to)
{
    TFigures f;
    ResetPeak();
    TReportMasterInexPage page;
    page.resize(1280, 800);
    page.show();
    page.ActivatePage();
    page.vclfromdate->SetDate(from);
    page.vclenddate->SetDate(to);
    f.PageMs = Best(o.Repeat, [&] { page.vclredo->click(); });
    f.Shown = page.GridReport->RowCount() - 1;
    f.PeakMiB = PeakSince();
    const TReportSql sql = page.ReportSql;
    f.RawMs = Best(o.Repeat, [&] { f.Read = ReadAll(g, sql.Text, sql.Values); });
    return f;
}

// The home page as the host opens it: its panels' several statements, no
// one statement to set beside it, so only the time and the memory.
TFigures Home(const Options &o)
{
    TFigures f;
    ResetPeak();
    THomePage page;
    page.resize(1280, 800);
    page.show();
    f.PageMs = Best(o.Repeat, [&] { page.ActivatePage(); });
    f.PeakMiB = PeakSince();
    return f;
}

int Run(const Options &o)
{
    const QString templatePath = TemplateBook();
    QTemporaryDir temp;
    if (!temp.isValid())
        throw EVtError(QStringLiteral("cannot create a temporary folder"));
    const QString path = o.Book.isEmpty() ? temp.filePath(QStringLiteral("pages.vtb")) : o.Book;
    if (QFile::exists(path))
        std::printf("book reused: %s\n", qPrintable(path));
    else
        BuildBook(templatePath, path, o);
    // The C library keeps the heap the generated transactions held resident
    // for later allocations; handing it back first makes the peak memory of
    // each page what the pages hold, as on a reused book.
    malloc_trim(0);

    auto global = OpenBook(path);
    TGlobalObject &g = *global;
    const int records = NullToInt(g.SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM TranRecord")));
    const int lines = NullToInt(g.SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM TranBill")));
    const int cash = BusiestCash(g);
    // The list and the home page show the stored balances: they must be
    // those of the lines, or their figures are of another book.
    const int differing = NullToInt(g.SqlOneValue(QStringLiteral(
        "SELECT COUNT(*) FROM AcctBalance A WHERE IFNULL(A.ISMultiHold,0)=0 AND ABS(A.Quantity-IFNULL((SELECT"
        " SUM(B.Debit)-SUM(B.Credit) FROM TranBill B WHERE B.AcctID=A.AcctID AND B.CurrID=A.CurrID"
        " AND B.AcctType=0),0))>=0.005")));
    std::printf("stored balances agree with the lines: %s\n", differing == 0 ? "yes" : "NO");
    std::printf("book: %d transactions, %d ledger lines, %d to %d; best of %d warm runs\n\n", records, lines,
                FirstYear(), FirstYear() + kYears - 1, o.Repeat);

    const TDateTime today = TDateTime::Today();
    const int year = today.Year();
    const TDateTime monthFrom = TDateTime::Encode(year, today.Date().month(), 1);
    const TDateTime monthEnd = monthFrom.AddMonths(1).AddDays(-1);
    const TDateTime yearFrom = TDateTime::Encode(year, 1, 1);
    const TDateTime yearEnd = TDateTime::Encode(year, 12, 31);
    PrintHeader();
    Print("home page (no single statement)", Home(o));
    Print("journal, 本月", Journal(g, o, monthFrom, monthEnd));
    Print("journal, 本年", Journal(g, o, yearFrom, yearEnd));
    Print("income and expense book, 本年", SpendBook(g, o, yearFrom, yearEnd));
    Print("busiest cash register, 本年", CashRegister(g, o, cash, yearFrom, yearEnd));
    Print("busiest cash register, all", CashRegister(g, o, cash, EmptyDate(), MaxDate()));
    Print("account list", AccountList(g, o));
    Print("summary report, one year", Summary(g, o, yearFrom, yearEnd));
    Print("summary report, five years", Summary(g, o, TDateTime::Encode(year - 4, 1, 1), yearEnd));
    Print("detail search, one category, all", DetailSearch(g, o, BusiestCategory(g)));
    CloseBook(global);
    if (!o.Book.isEmpty())
        std::printf("\nbook kept: %s\n", qPrintable(o.Book));
    return 0;
}

} // namespace

// The offscreen platform says on every shown top-level page that it cannot
// pass size hints on; that line would split the table.
void QuietOffscreen(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.contains(QLatin1String("propagateSizeHints")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qInstallMessageHandler(QuietOffscreen);
    // No alert model runs here: its notes about dropped requests are noise.
    QLoggingCategory::setFilterRules(QStringLiteral("vantrel.*.debug=false"));
    const Options o = ParseOptions(app.arguments());
    VtRegisterLedger();
    RegisterUiClasses();
    RegisterEntryClasses();
    RegisterRegistersClasses();
    RegisterManageClasses();
    RegisterReportsClasses();
    RegisterHomeClasses();
    try {
        return Run(o);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_pages: %s\n", qPrintable(VtExceptionMessage(e).replace(QChar(13), QLatin1Char('\n'))));
        return 1;
    }
}
