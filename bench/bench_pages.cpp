// bench_pages: the pages a household opens most, on a large book.
//
// Builds (or, with --book FILE naming an existing file, reuses) the household
// book of bench_ledger over twenty years ending with this one: N incomes,
// expenses and splits of 50 accounts, written as the raw rows posting writes,
// and beside them, posted through the ledger, a securities account trading
// ten securities by lots (one trade per 100 transactions), a mortgage repaid
// monthly and a few plans (a kept book without them gets them). Then
// opens each page offscreen as the host does, warm (one run first, untimed),
// and prints the best of R runs:
//   - the page: milliseconds, rows its grid shows, rows its statement reads,
//     milliseconds per 1000 rows read, and the peak resident memory while it
//     is open;
//   - the same statement text run through TVtDataBase and read cell by cell
//     (no page, no grid), and the page's time divided by it.
// The pages: the home page, the journal for 本月 and 本年, the income and
// expense book for 本年, the journal for every year (also under 支出, a sort
// of it by its 支出 header and by its 日期 header just after opening, the page read above its rows
// as it is scrolled to its top, forty pages up with the grid's bounded
// window and with every page kept, Ctrl+Home, Ctrl+End from the first row,
// and 本月 chosen after it) and the income and
// expense book for every year (also sorted by 支出 and by 日期, and 本月 after it), the
// detail reports 收支明细表 and 资金流动明细表 for every day of the book (and
// 本月 after it), each set beside the statements it ran; the busiest cash register for 本年 and for all its
// records (then Ctrl+Home; and read whole, as before it was paged), a walk of
// every money register (also read whole), the account list, the summary report of one year and of five,
// the detail search of the busiest category over every year, the busiest
// card's statements, the securities holdings and register, the loan's
// register and the investment book; and two statements set beside the ones
// they replaced (the journal's tag list, an account's last reconciliation,
// the report by person's lists of persons, tags and places under 所有, and
// 月净资产趋势's twelve month-ends, one statement each before).
// Pages without one statement of their
// own (the home page, the card, securities, loan and investment pages) are
// set beside the SELECTs they ran, recorded with their values and run again
// raw. --statements lists under each page the three statements that took
// longest.
// --idle first starts the program itself (vantrel beside this one) on the
// book, with a profile of its own and the display this run was started with,
// waits until it is idle (memory and CPU time still) with only the home
// page open, and prints
// its resident memory (VmRSS, and VmHWM, its peak so far) before ending it.
// "本月" and "本年" are today's month and year, as the pages and the home page
// open with them; the generated book runs to the end of this year, so both
// hold a month's and a year's share of it.
//
// The reports that took seconds at 所有 (收支按人员标签统计, 月资产负债趋势,
// 财务状况分析, 各项投资一览表, 两段时间收支对比表, 收支统计表, 资产负债表,
// 投资活动明细表) are refreshed as the page offers it and timed to the
// window answering and to the report settled; --reports-here reads them on
// the window's connection, as before they were worked out beside it.
// usage: bench_pages [-n N] [--book FILE] [--repeat R] [--seed S] [--statements] [--only A,=B] [--idle]
//                    [--reports-here] [--smoke]
// (-n defaults to 100 000; an existing --book FILE is opened as it is.)
#include "AcctCardPageUnit.h"
#include "AcctCashPageUnit.h"
#include "AcctGridListFrm.h"
#include "AcctRightDebtPageUnit.h"
#include "AcctSecurityPageUnit.h"
#include "BenchBook.h"
#include "BenchKit.h"
#include "HomeFrm.h"
#include "InexFindDetailFrm.h"
#include "InveBookFrm.h"
#include "ReportBalanceFrm.h"
#include "ReportCompareInexFrm.h"
#include "ReportDetailCashTranFrm.h"
#include "ReportDetailInexFrm.h"
#include "ReportDetailInvestFrm.h"
#include "ReportFinanceIndexFrm.h"
#include "ReportMasterInexFrm.h"
#include "ReportMasterInvestFrm.h"
#include "ReportMonthAssetFrm.h"
#include "ReportOptionFrm.h"
#include "ReportPayeeInexFrm.h"
#include "VtReportReads.h"
#include "SpendBookFrm.h"
#include "VtAccount.h"
#include "VtDateEdit.h"
#include "VtTransactDlg.h"
#include "VtClassRegistry.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtGridPager.h"
#include "VtLedger.h"
#include "VtManage.h"
#include "VtRegisters.h"
#include "VtReport.h"
#include "VtReportServices.h"
#include "WasteBookFrm.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QPushButton>
#include <QHash>
#include <QKeyEvent>
#include <QProcess>
#include <QThread>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <malloc.h>
#include <memory>

#include <sqlcipher/sqlite3.h>

namespace {

using namespace benchbook;

constexpr int kYears = 20;
// The bank account ("活期16") that funds the securities and pays the loan.
constexpr int kFundingAccount = 15;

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
    // Lists under each page the statements that took longest.
    bool Statements = false;
    QString Only;
    // Starts the program on the book and measures it idle (--idle).
    bool Idle = false;
    // Every report read on the window's connection, as before they were
    // worked out beside the window (--reports-here).
    bool ReportsHere = false;
};

// QT_QPA_PLATFORM as this run was started, before the pages were sent
// offscreen: the program measured idle gets it.
QByteArray &StartPlatform()
{
    static QByteArray platform;
    return platform;
}

Options ParseOptions(const QStringList &args)
{
    Options o;
    const bench::Options common = bench::ParseOptions(args);
    if (args.contains(QLatin1String("-n")) || bench::Smoke(args))
        o.Count = common.Count;
    if (args.contains(QLatin1String("--seed")))
        o.Seed = common.Seed;
    o.Repeat = common.Repeat;
    const qsizetype book = args.indexOf(QLatin1String("--book"));
    if (book > 0 && book + 1 < args.size())
        o.Book = args.at(book + 1);
    o.Statements = args.contains(QLatin1String("--statements"));
    o.Idle = args.contains(QLatin1String("--idle"));
    o.ReportsHere = args.contains(QLatin1String("--reports-here"));
    const qsizetype only = args.indexOf(QLatin1String("--only"));
    if (only > 0 && only + 1 < args.size())
        o.Only = args.at(only + 1);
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
    AddInvestments(*global, o.Count, o.Seed, FirstYear(), kYears, accounts[kFundingAccount].ID);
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

// The same with prepare run untimed before each run of work.
double BestPrepared(int repeat, const std::function<void()> &prepare, const std::function<void()> &work)
{
    double best = 1e99;
    for (int r = 0; r <= repeat; ++r) {
        prepare();
        QElapsedTimer t;
        t.start();
        work();
        if (r > 0)
            best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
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

// The statements the connection runs while the log lives: every SELECT with
// its values written in, in the order run (a statement run per row is
// there once per row), and each statement text's total time, for --statements.
class TStatementLog
{
public:
    explicit TStatementLog(TGlobalObject &g) : FDb(g.UniDB()->Handle())
    {
        sqlite3_trace_v2(FDb, SQLITE_TRACE_STMT | SQLITE_TRACE_PROFILE, &TStatementLog::Trace, this);
    }
    ~TStatementLog() { sqlite3_trace_v2(FDb, 0, nullptr, nullptr); }
    TStatementLog(const TStatementLog &) = delete;
    TStatementLog &operator=(const TStatementLog &) = delete;

    QStringList Selects;
    QHash<QString, double> Ms;
    QHash<QString, int> Runs;

private:
    static int Trace(unsigned kind, void *self, void *p, void *x)
    {
        auto *log = static_cast<TStatementLog *>(self);
        auto *stmt = static_cast<sqlite3_stmt *>(p);
        const char *text = sqlite3_sql(stmt);
        if (!text || std::strncmp(text, "--", 2) == 0)
            return 0;
        if (kind == SQLITE_TRACE_STMT) {
            const QString sql = QString::fromUtf8(text).trimmed();
            if (!sql.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive)
                && !sql.startsWith(QLatin1String("WITH"), Qt::CaseInsensitive))
                return 0;
            char *expanded = sqlite3_expanded_sql(stmt);
            if (expanded) {
                log->Selects << QString::fromUtf8(expanded);
                sqlite3_free(expanded);
            }
        } else if (kind == SQLITE_TRACE_PROFILE) {
            const QString sql = QString::fromUtf8(text);
            log->Ms[sql] += double(*static_cast<qint64 *>(x)) / 1e6;
            ++log->Runs[sql];
        }
        return 0;
    }

    sqlite3 *FDb;
};

struct TFigures
{
    double PageMs = 0;
    int Shown = 0;
    int Read = 0;
    double PeakMiB = 0;
    double RawMs = 0;
    // A page whose footer may be worked out beside the window: in one run,
    // the time to its rows shown and the time until its footer came.
    double RowsMs = -1;
    double FooterMs = -1;
    // A report refreshed: the time until the window answers again (the
    // refresh's call returned), until the report is settled, and the longest
    // turn of the window's loop meanwhile (the report filled from its rows).
    double AnswerMs = -1;
    double SettledMs = -1;
    double LongestTurnMs = -1;
    int Rounds = 0;   // its reads beside the window
    int ReadHere = 0; // its statements read on the window's connection
    QStringList Slowest; // with --statements
};

// Runs work once under a statement log: its SELECTs, run again raw through
// TVtDataBase (best of repeat), give the rows read and the raw time; with
// --statements, the three statement texts that took longest.
void RawOfRecorded(TGlobalObject &g, const Options &o, const std::function<void()> &work, TFigures &f)
{
    QStringList selects;
    QList<std::pair<double, QString>> slowest;
    {
        TStatementLog log(g);
        work();
        selects = log.Selects;
        for (auto it = log.Ms.cbegin(); it != log.Ms.cend(); ++it)
            slowest.append({it.value(), QStringLiteral("%1 ms in %2 runs: ").arg(it.value(), 0, 'f', 1).arg(log.Runs.value(it.key())) + it.key().simplified().left(300)});
    }
    std::sort(slowest.begin(), slowest.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    if (o.Statements)
        for (int i = 0; i < std::min<qsizetype>(3, slowest.size()); ++i)
            f.Slowest << slowest[i].second;
    f.RawMs = Best(o.Repeat, [&] {
        f.Read = 0;
        for (const QString &sql : selects)
            f.Read += ReadAll(g, sql, QVariant());
    });
}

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
    if (f.FooterMs >= 0)
        std::printf("    one run: rows shown after %.2f ms, the footer after %.2f ms\n", f.RowsMs, f.FooterMs);
    if (f.SettledMs >= 0)
        std::printf("    the window answers after %.2f ms, the report settled after %.2f ms, its longest turn %.2f ms"
                    " (%d reads beside the window, %d statements on it)\n",
                    f.AnswerMs, f.SettledMs, f.LongestTurnMs, f.Rounds, f.ReadHere);
    for (const QString &line : f.Slowest)
        std::printf("    %s\n", line.toUtf8().constData());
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

// Times work, each run after prepare, with the rows the grid then shows and
// the peak memory, and sets it beside the statements it ran, run again raw.
// With footerWaiting (true while the page's footer is worked out beside the
// window), one more run times the rows shown and the footer's coming apart.
TFigures PreparedStep(TGlobalObject &g, const Options &o, const std::function<void()> &prepare,
                      const std::function<void()> &work, const VtGrid *grid,
                      const std::function<bool()> &footerWaiting = {})
{
    TFigures f;
    f.PageMs = BestPrepared(o.Repeat, prepare, work);
    f.Shown = grid->RowCount() - 1;
    if (footerWaiting) {
        prepare();
        QElapsedTimer clock;
        clock.start();
        work();
        f.RowsMs = double(clock.nsecsElapsed()) / 1e6;
        while (footerWaiting()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(1);
        }
        f.FooterMs = double(clock.nsecsElapsed()) / 1e6;
    }
    f.PeakMiB = PeakSince();
    prepare();
    RawOfRecorded(g, o, work, f);
    return f;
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

// What a book page's step times: its load; a header sort by 支出 just after
// opening (the list read again in that order, from its first row); 本月 chosen after the page
// showed every year; one page read above the rows held, as the grid is
// scrolled to its top.
// 修改 of a record the user scrolled up to (Ctrl+Home, the list's third
// row): the reload after the dialog saved and the record selected again; a
// find with no match in every column. Each "as before" reads the rest of
// the list into the grid first, as both did before they ran by the list's
// statement.
enum class TBookStep {
    Load, SortByExpense, SortByDate, MonthAfterAll, ScrollToTop, ScrollUpPages, CtrlHome, CtrlEnd,
    EditScrolledUpTo, EditScrolledUpToAsBefore, FindNoMatch, FindNoMatchAsBefore
};

// Ctrl and the key on the grid, as the user presses them.
void PressCtrl(VtGrid &grid, Qt::Key key)
{
    grid.setFocus();
    QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
    QCoreApplication::sendEvent(&grid, &press);
}

// How many pages the step that scrolls far up reads (every one kept with
// --held 0).
constexpr int kScrolledPages = 40;

// Times the step on a book page (the journal, the income and expense book)
// whose Load reads its list for the period, and sets the page beside the
// statements it ran, run again raw.
template <class TPage>
TFigures BookStep(TGlobalObject &g, const Options &o, TPage &page, const TDateTime &from, const TDateTime &to,
                  TBookStep step, const std::function<void()> &Load)
{
    std::function<void()> work;
    switch (step) {
    case TBookStep::Load:
        work = Load;
        break;
    case TBookStep::SortByExpense: {
        auto descending = std::make_shared<bool>(false);
        work = [&page, Load, descending] {
            Load();
            *descending = !*descending;
            page.GridMaster->SortByColumn(TPage::colCredit, *descending ? Qt::DescendingOrder : Qt::AscendingOrder);
        };
        break;
    }
    case TBookStep::SortByDate:
        // Upwards: the list's own order, read through the date index.
        work = [&page, Load] {
            Load();
            page.GridMaster->SortByColumn(TPage::colDate, Qt::AscendingOrder);
        };
        break;
    case TBookStep::MonthAfterAll: {
        const TDateTime today = TDateTime::Today();
        const TDateTime monthFrom = TDateTime::Encode(today.Year(), today.Date().month(), 1);
        work = [&page, Load, monthFrom] {
            page.FromDate = monthFrom;
            page.EndDate = monthFrom.AddMonths(1).AddDays(-1);
            Load();
        };
        break;
    }
    case TBookStep::ScrollToTop:
        work = [&page] { page.ReadEarlierRows(); };
        break;
    case TBookStep::ScrollUpPages:
        // Page after page, as PgUp held at the top row reads them.
        work = [&page] {
            for (int p = 0; p < kScrolledPages && page.ReadEarlierRows(); ++p) {
            }
        };
        break;
    case TBookStep::CtrlHome:
        work = [&page] { PressCtrl(*page.GridMaster, Qt::Key_Home); };
        break;
    case TBookStep::CtrlEnd:
        // From the first row (Ctrl+Home first, untimed) back to the last.
        work = [&page] { PressCtrl(*page.GridMaster, Qt::Key_End); };
        break;
    case TBookStep::EditScrolledUpTo:
    case TBookStep::EditScrolledUpToAsBefore: {
        const bool asBefore = step == TBookStep::EditScrolledUpToAsBefore;
        work = [&page, Load, asBefore] {
            // The record of the list's third row, where Ctrl+Home took it.
            page.GridMaster->setFocus();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Home, Qt::ControlModifier);
            QCoreApplication::sendEvent(page.GridMaster, &press);
            page.SetSelectedRow(3);
            page.GridMaster->SelectRow(3);
            const int tranId = page.SelectedTranID();
            const QVariantList place = page.SelectedPlace();
            Load();
            if (asBefore) {
                page.GridMaster->ReadAllRows();
                for (int row = 1; row < page.GridMaster->RowCount(); ++row)
                    if (page.GridMaster->Cells(0, row).toInt() == tranId) {
                        page.SetSelectedRow(row);
                        page.GridMaster->SelectRow(row);
                        page.GridMaster->ScrollToRow(row);
                        break;
                    }
            } else {
                page.SelectTranRow(tranId, place);
            }
            if (page.SelectedTranID() != tranId)
                qFatal("the record edited is not selected");
        };
        break;
    }
    case TBookStep::FindNoMatch:
    case TBookStep::FindNoMatchAsBefore: {
        const bool asBefore = step == TBookStep::FindNoMatchAsBefore;
        work = [&page, asBefore] {
            if (asBefore)
                page.GridMaster->SetFindBeyond({});
            if (page.GridMaster->FindFirst(QStringLiteral("没有这样的记录"), -1, false).y() > 0)
                qFatal("a find with no match found a row");
        };
        break;
    }
    }
    // The step's own state before each timed run: the period, and the page
    // as it opened for the steps that start from it.
    const auto prepare = [&] {
        page.FromDate = from;
        page.EndDate = to;
        if (step != TBookStep::Load && step != TBookStep::SortByExpense && step != TBookStep::SortByDate)
            Load();
        if (step == TBookStep::CtrlEnd)
            PressCtrl(*page.GridMaster, Qt::Key_Home);
    };
    return PreparedStep(g, o, prepare, work, page.GridMaster, [&page] { return page.SumsWaiting(); });
}

// The journal on the period with a direction filter (-1: 收支, 0 收入,
// 1 支出).
TFigures Journal(TGlobalObject &g, const Options &o, const TDateTime &from, const TDateTime &to, int inexType = -1,
                 TBookStep step = TBookStep::Load)
{
    ResetPeak();
    TWasteBookPage page;
    ShowInexBook(page, from, to);
    page.FInexType = inexType;
    return BookStep(g, o, page, from, to, step, [&page] {
        page.LoadWasteBook();
        page.ScrollGridToBottom();
    });
}

// Two statements that answer the same question, each read whole: the
// first as the page ran it before, the second as it runs now (PageMs), the
// first the RawMs beside it.
TFigures StatementPair(TGlobalObject &g, const Options &o, const QString &before, const QString &now,
                       const QVariant &beforeParams = QVariant(), const QVariant &nowParams = QVariant())
{
    TFigures f;
    f.RawMs = Best(o.Repeat, [&] { f.Read = ReadAll(g, before, beforeParams); });
    f.PageMs = Best(o.Repeat, [&] { f.Shown = ReadAll(g, now, nowParams); });
    f.PeakMiB = PeakSince();
    return f;
}

// The list of persons, tags or places (AColumn) of the report by person
// under 所有 (the book's first line to its last): the grouped read of every
// category line with its detail row, as the page read it before (raw ms),
// against the list as the page reads it now; the two lists must agree.
TFigures ValueList(TGlobalObject &g, const Options &o, const QString &AColumn)
{
    const TDateTime from = VarToDateDef(g.SqlOneValue(QStringLiteral("SELECT MIN(TranDate) FROM TranBill")));
    const TDateTime to = VarToDateDef(g.SqlOneValue(QStringLiteral("SELECT MAX(TranDate) FROM TranBill")));
    const TReportSql grouped = TReportPayeeInexPage::ValueListSql(AColumn, from, to, false);
    QStringList before;
    QStringList now;
    TFigures f;
    ResetPeak();
    f.RawMs = Best(o.Repeat, [&] {
        before.clear();
        TVtQueryPtr q = g.OpenSql(grouped.Text, grouped.Values);
        for (q->First(); !q->Eof(); q->Next())
            before << NullToStr(q->Fields(0).Value());
        g.CloseSql(q);
    });
    f.PageMs = Best(o.Repeat, [&] { now = TReportPayeeInexPage::LoadValues(g, AColumn, from, to); });
    f.PeakMiB = PeakSince();
    f.Read = int(before.size());
    f.Shown = int(now.size());
    std::printf("    %s: %lld values, the lists %s\n", qPrintable(AColumn), qlonglong(now.size()),
                before == now ? "agree" : "DIFFER");
    return f;
}

// 月净资产趋势 opened at this month: the twelve month-ends as the page works
// them out now (one read of the lines), against the statement of each
// month-end alone as it ran twelve times before (raw ms); the figures of
// every month must agree at the cent.
TFigures MonthAssets(TGlobalObject &g, const Options &o)
{
    const TDateTime today = TDateTime::Today();
    QList<TDateTime> ends;
    for (int k = 11; k >= 0; --k)
        ends << TVtDateTime::EndOfTheMonth(TVtDateTime::IncMonth(today, -k)).DateOnly();
    QList<TReportMonthAssetPage::TMonthWorth> now;
    QList<std::pair<Money, Money>> before;
    TFigures f;
    ResetPeak();
    f.RawMs = Best(o.Repeat, [&] {
        before.clear();
        for (const TDateTime &end : ends) {
            const TReportSql s = TVtReport::SqlAssetDebtNetWorthBalance(end, TReportSql());
            TVtQueryPtr q = g.OpenSql(s.Text, s.Values);
            before << std::pair{RoundToCents(NullToCurr(q->Fields(0).Value())), RoundToCents(NullToCurr(q->Fields(1).Value()))};
            g.CloseSql(q);
        }
    });
    f.PageMs = Best(o.Repeat, [&] { now = TReportMonthAssetPage::MonthEndWorths(g, ends, TReportSql()); });
    f.PeakMiB = PeakSince();
    f.Read = int(before.size());
    f.Shown = int(now.size());
    int differing = 0;
    for (int i = 0; i < now.size() && i < before.size(); ++i)
        if (now.at(i).Asset != before.at(i).first || now.at(i).Debt != before.at(i).second) {
            ++differing;
            std::printf("    %s: %s / %s against %s / %s\n", qPrintable(ends.at(i).ToSqlText().left(10)),
                        qPrintable(VtFormatMoney(now.at(i).Asset)), qPrintable(VtFormatMoney(now.at(i).Debt)),
                        qPrintable(VtFormatMoney(before.at(i).first)), qPrintable(VtFormatMoney(before.at(i).second)));
        }
    if (!now.isEmpty())
        std::printf("    last month-end %s / %s; the twelve month-ends %s\n", qPrintable(VtFormatMoney(now.last().Asset)),
                    qPrintable(VtFormatMoney(now.last().Debt)), differing == 0 && now.size() == before.size() ? "agree" : "DIFFER");
    return f;
}

// The income and expense book as it opens: its list and its chart of the
// categories' shares.
TFigures SpendBook(TGlobalObject &g, const Options &o, const TDateTime &from, const TDateTime &to,
                   TBookStep step = TBookStep::Load)
{
    ResetPeak();
    TSpendBookPage page;
    ShowInexBook(page, from, to);
    return BookStep(g, o, page, from, to, step, [&page] {
        page.LoadSpendBook();
        page.LoadSpendChart();
    });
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

// A cash register page of the account, shown and opened as the host opens
// it.
void ShowCashRegister(TAcctCashPage &page, int acctId)
{
    page.SetAllowSaveGridState(false);
    page.SetBusinessTag(acctId);
    page.resize(1280, 800);
    page.show();
    page.ActivatePage();
}

TFigures CashRegister(TGlobalObject &g, const Options &o, int acctId, const TDateTime &from, const TDateTime &to)
{
    TFigures f;
    ResetPeak();
    TAcctCashPage page;
    ShowCashRegister(page, acctId);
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

// The busiest cash register showing every year, then Ctrl+Home: the list's
// first rows with their balances (read from the statement of the lines
// after them, not by adding up every row).
TFigures CashRegisterStart(TGlobalObject &g, const Options &o, int acctId)
{
    TFigures f;
    ResetPeak();
    TAcctCashPage page;
    ShowCashRegister(page, acctId);
    const auto work = [&page] {
        page.LoadToGrid(EmptyDate(), MaxDate());
        page.GridMaster->setFocus();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Home, Qt::ControlModifier);
        QCoreApplication::sendEvent(page.GridMaster, &press);
    };
    f.PageMs = Best(o.Repeat, work);
    f.Shown = page.GridMaster->RowCount() - 1;
    f.PeakMiB = PeakSince();
    RawOfRecorded(g, o, work, f);
    return f;
}

// A walk of every money register (cash, current, stored value, the cash of
// securities accounts), each opened at 所有 as the host opens it and closed
// before the next: the time of the whole walk and the peak memory.
TFigures MoneyRegisterWalk(TGlobalObject &g, const Options &o)
{
    TFigures f;
    ResetPeak();
    QList<int> accounts;
    {
        TVtQueryPtr q = g.OpenSql(QStringLiteral("SELECT AcctID FROM AcctBasic WHERE AcctType IN (10,11,14,15)"
                                                 " ORDER BY AcctID"));
        for (q->First(); !q->Eof(); q->Next())
            accounts << NullToInt(q->Fields(0).Value());
        g.CloseSql(q);
    }
    const auto work = [&accounts] {
        for (int acctId : accounts) {
            TAcctCashPage page;
            ShowCashRegister(page, acctId);
            QCoreApplication::processEvents();
        }
    };
    f.PageMs = Best(o.Repeat, work);
    f.Shown = int(accounts.size());
    f.PeakMiB = PeakSince();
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
    if (o.Statements) {
        TFigures recorded;
        RawOfRecorded(g, o, [&] { page->ActivatePage(); }, recorded);
        f.Slowest = recorded.Slowest;
    }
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

// A detail report (收支明细表, 资金流动明细表) shown as the host shows it,
// refreshed on every day of the book as 所有 gives them, or on 本月 after it;
// set beside the statements it ran, run again raw.
template <class TPage>
TFigures DetailReport(TGlobalObject &g, const Options &o, const TDateTime &monthFrom, bool monthAfterAll)
{
    ResetPeak();
    TPage page;
    page.resize(1280, 800);
    page.show();
    page.ActivatePage();
    const auto show = [&page](const TDateTime &from, const TDateTime &to) {
        page.vclfromdate->SetDate(from);
        page.vclenddate->SetDate(to);
        page.vclredo->click();
    };
    const TDateTime first = NullToDate(g.SqlOneValue(QStringLiteral("SELECT MIN(TranDate) FROM TranBill")));
    const TDateTime last = NullToDate(g.SqlOneValue(QStringLiteral("SELECT MAX(TranDate) FROM TranBill")));
    const std::function<void()> work = monthAfterAll
                                           ? std::function<void()>([&] { show(monthFrom, monthFrom.AddMonths(1).AddDays(-1)); })
                                           : std::function<void()>([&] { show(first, last); });
    const auto prepare = [&] {
        if (monthAfterAll)
            show(first, last);
    };
    return PreparedStep(g, o, prepare, work, page.GridReport, [&page] { return page.ReportTotalsWaiting(); });
}

// A report page shown as the host shows it, set by setUp (所有 where it has
// a period), refreshed by "刷新报表": the best of R runs of the time until
// the window answers again and until the report is settled (worked out
// beside the window on a large book), and the longest turn of the window's
// loop meanwhile; set beside the statements it ran, run again raw.
template <class TPage>
TFigures ReportRefresh(TGlobalObject &g, const Options &o, const std::function<void(TPage &)> &setUp)
{
    ResetPeak();
    TPage page;
    page.resize(1366, 768);
    page.show();
    const auto settle = [&page](double &longest) {
        while (page.ReportWaiting()) {
            QElapsedTimer turn;
            turn.start();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            longest = std::max(longest, double(turn.nsecsElapsed()) / 1e6);
            QThread::msleep(1);
        }
    };
    double unused = 0;
    page.ActivatePage();
    settle(unused);
    setUp(page);
    TFigures f;
    f.AnswerMs = f.SettledMs = f.LongestTurnMs = 1e99;
    for (int r = 0; r <= o.Repeat; ++r) {
        QElapsedTimer clock;
        clock.start();
        page.vclredo->click();
        const double answer = double(clock.nsecsElapsed()) / 1e6;
        double longest = answer;
        settle(longest);
        const double settled = double(clock.nsecsElapsed()) / 1e6;
        if (r == 0)
            continue;
        f.AnswerMs = std::min(f.AnswerMs, answer);
        f.SettledMs = std::min(f.SettledMs, settled);
        f.LongestTurnMs = std::min(f.LongestTurnMs, longest);
    }
    f.PageMs = f.SettledMs;
    f.Rounds = page.ReportReadRounds();
    f.ReadHere = page.ReportReadHere();
    f.Shown = page.GridReport->RowCount() - 1;
    f.PeakMiB = PeakSince();
    // The statements, read on the window's connection under the log.
    const int beside = TVtReportReads::BesideLines();
    TVtReportReads::SetBesideLines(std::numeric_limits<int>::max());
    RawOfRecorded(g, o, [&page] { page.vclredo->click(); }, f);
    TVtReportReads::SetBesideLines(beside);
    return f;
}

// A period's combo and edits set to 所有 (every day of the book).
void SetAll(QComboBox *combo, TVtDateEdit *from, TVtDateEdit *end)
{
    combo->setCurrentIndex(0);
    TDateTime f, e;
    TReportBasicForm::GetDateRangeByIndex(0, f, e);
    from->SetDate(f);
    end->SetDate(e);
}

// The home page as the host opens it: its panels' several statements, no
// one statement to set beside it, so only the time and the memory.
TFigures Home(TGlobalObject &g, const Options &o)
{
    TFigures f;
    ResetPeak();
    THomePage page;
    page.resize(1280, 800);
    page.show();
    f.PageMs = Best(o.Repeat, [&] { page.ActivatePage(); });
    f.PeakMiB = PeakSince();
    RawOfRecorded(g, o, [&] { page.ActivatePage(); }, f);
    return f;
}

// The card with the most ledger lines.
int BusiestCard(TGlobalObject &g)
{
    return NullToInt(g.SqlOneValue(QStringLiteral(
        "SELECT B.AcctID FROM TranBill B JOIN AcctBasic A ON A.AcctID=B.AcctID"
        " WHERE A.AcctType=50 AND B.AcctType=0 GROUP BY B.AcctID ORDER BY COUNT(*) DESC, B.AcctID LIMIT 1")));
}

// A register page of the account, shown as the host shows it; work is
// timed, its statements run raw beside it; shown counts the rows.
template <class Page>
TFigures Register(TGlobalObject &g, const Options &o, int acctId, const std::function<void(Page &)> &work,
                  const std::function<int(Page &)> &shown)
{
    TFigures f;
    ResetPeak();
    Page page;
    page.SetAllowSaveGridState(false);
    page.SetBusinessTag(acctId);
    page.resize(1280, 800);
    page.show();
    page.ActivatePage();
    f.PageMs = Best(o.Repeat, [&] { work(page); });
    f.Shown = shown(page);
    f.PeakMiB = PeakSince();
    RawOfRecorded(g, o, [&] { work(page); }, f);
    return f;
}

// The rows of a grid that hold something in their first column.
int FilledRows(VtGrid *grid, int column)
{
    int rows = 0;
    for (int r = 1; r < grid->RowCount(); ++r)
        rows += grid->Cells(column, r).isEmpty() ? 0 : 1;
    return rows;
}

// The investment book as it opens: every holding of the book with its
// chart.
TFigures InveBook(TGlobalObject &g, const Options &o, const TDateTime &from, const TDateTime &to)
{
    TFigures f;
    ResetPeak();
    TInveBookPage page;
    ShowInexBook(page, from, to);
    const auto work = [&] {
        page.LoadInveBook();
        page.LoadInveChart();
    };
    f.PageMs = Best(o.Repeat, work);
    f.Shown = page.HoldingCount;
    f.PeakMiB = PeakSince();
    RawOfRecorded(g, o, work, f);
    return f;
}

// The CPU time process pid has used (all its threads), in clock ticks.
long CpuTicks(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    // After the name in parentheses (which may hold spaces): the state is
    // field 3, user and system time fields 14 and 15.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.value(11).toLong() + fields.value(12).toLong();
}

// The whole program with only the home page open: started on the book with a
// profile of its own (nothing of the user's settings or running copy is
// touched), measured once, for five seconds, its resident memory has moved less
// than 1 MiB and it has used less than a tenth of a second of CPU time, then ended as a desktop session ends it (the book closed).
void IdleProgram(const QString &book)
{
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/vantrel");
    if (!QFile::exists(program)) {
        std::printf("idle program: %s is missing\n\n", qPrintable(program));
        return;
    }
    QTemporaryDir profile;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        const QString folder = profile.filePath(QString::fromLatin1(name));
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.insert(QString::fromLatin1(name), folder);
    }
    if (StartPlatform().isEmpty())
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    else
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLocal8Bit(StartPlatform()));
    const QString platform = env.value(QStringLiteral("QT_QPA_PLATFORM"),
                                       env.contains(QStringLiteral("WAYLAND_DISPLAY")) ? QStringLiteral("wayland")
                                                                                       : QStringLiteral("xcb"));
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, {book});
    if (!process.waitForStarted()) {
        std::printf("idle program: %s did not start\n\n", qPrintable(program));
        return;
    }
    const qint64 pid = process.processId();
    QElapsedTimer clock;
    clock.start();
    // VmRSS and the CPU time used so far, every half second.
    QList<std::pair<long, long>> samples;
    long rss = -1;
    bool settled = false;
    while (!settled && clock.elapsed() < 300000 && process.state() == QProcess::Running) {
        QThread::msleep(500);
        rss = StatusKiB("VmRSS:", pid);
        samples << std::pair{rss, CpuTicks(pid)};
        if (samples.size() > 10) {
            const auto recent = samples.mid(samples.size() - 11);
            const auto [low, high] = std::minmax_element(recent.cbegin(), recent.cend());
            settled = high->first - low->first < 1024 && recent.last().second - recent.first().second < 10;
        }
    }
    if (settled) {
        std::printf("idle program (%s), home page: %.1f MiB resident (%.1f MiB of it the heap and other anonymous"
                    " memory, %.1f MiB mapped files), peak %.1f MiB; read %.0f s after its start\n\n",
                    qPrintable(platform), double(rss) / 1024, double(StatusKiB("RssAnon:", pid)) / 1024,
                    double(StatusKiB("RssFile:", pid)) / 1024, double(StatusKiB("VmHWM:", pid)) / 1024,
                    double(clock.elapsed()) / 1000);
    } else {
        std::printf("idle program: its memory did not settle (%.1f MiB now)\n\n", double(rss) / 1024);
    }
    process.terminate();
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
    }
    std::fflush(stdout);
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
    if (o.Idle)
        IdleProgram(path);

    auto global = OpenBook(path);
    TGlobalObject &g = *global;
    Investments inv = FindInvestments(g);
    if (inv.Securities == 0) {
        // A book kept before the investments were generated gets them now,
        // as a new book would have them.
        const int funding = NullToInt(g.SqlOneValue(QStringLiteral("SELECT AcctID FROM AcctBasic WHERE AcctName=:N"),
                                                    QVariantList{MakeAccounts().at(kFundingAccount).Name}));
        QElapsedTimer added;
        added.start();
        inv = AddInvestments(g, NullToInt(g.SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM TranRecord"))), o.Seed,
                             FirstYear(), kYears, funding);
        std::printf("investments added to the kept book in %.1f s\n", double(added.elapsed()) / 1000);
    }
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
    std::printf("book: %d transactions, %d ledger lines, %d to %d; best of %d warm runs\n", records, lines,
                FirstYear(), FirstYear() + kYears - 1, o.Repeat);
    std::printf("      %d securities trades, %d loan instalments paid, %d plans\n\n", inv.Trades, inv.Instalments,
                inv.Plans);

    const TDateTime today = TDateTime::Today();
    const int year = today.Year();
    const TDateTime monthFrom = TDateTime::Encode(year, today.Date().month(), 1);
    const TDateTime monthEnd = monthFrom.AddMonths(1).AddDays(-1);
    const TDateTime yearFrom = TDateTime::Encode(year, 1, 1);
    const TDateTime yearEnd = TDateTime::Encode(year, 12, 31);
    // With --only A,B, the pages whose name holds A or B; a name after "="
    // is that page alone (a name holding a comma: "=journal%2C all").
    const QStringList only = o.Only.split(QLatin1Char(','), Qt::SkipEmptyParts);
    const auto page = [&only](const char *name, const std::function<TFigures()> &measure) {
        const QString text = QString::fromUtf8(name);
        const auto chosen = [&text](QString t) {
            if (!t.startsWith(QLatin1Char('=')))
                return text.contains(t);
            return text == t.mid(1).replace(QLatin1String("%2C"), QLatin1String(","));
        };
        if (only.isEmpty() || std::any_of(only.cbegin(), only.cend(), chosen))
            Print(name, measure());
    };
    PrintHeader();
    page("home page", [&] { return Home(g, o); });
    page("journal, 本月", [&] { return Journal(g, o, monthFrom, monthEnd); });
    page("journal, 本年", [&] { return Journal(g, o, yearFrom, yearEnd); });
    page("income and expense book, 本年", [&] { return SpendBook(g, o, yearFrom, yearEnd); });
    // Every year at once, as "所有" shows them; a filter; a header sort.
    page("journal, all", [&] { return Journal(g, o, EmptyDate(), MaxDate()); });
    page("journal, all, 支出", [&] { return Journal(g, o, EmptyDate(), MaxDate(), 1); });
    page("journal, all, sort by 支出", [&] {
        return Journal(g, o, EmptyDate(), MaxDate(), -1, TBookStep::SortByExpense);
    });
    page("journal, all, sort by 日期", [&] {
        return Journal(g, o, EmptyDate(), MaxDate(), -1, TBookStep::SortByDate);
    });
    page("journal, all, scrolled to the top", [&] {
        return Journal(g, o, EmptyDate(), MaxDate(), -1, TBookStep::ScrollToTop);
    });
    page("journal, all, scrolled up 40 pages", [&] {
        return Journal(g, o, EmptyDate(), MaxDate(), -1, TBookStep::ScrollUpPages);
    });
    page("journal, all, up 40 pages, all kept", [&] {
        // As before the grid held a bounded window: every page read kept.
        const int held = TVtGridPager::HeldPages();
        TVtGridPager::SetHeldPages(1000000);
        const TFigures f = Journal(g, o, EmptyDate(), MaxDate(), -1, TBookStep::ScrollUpPages);
        TVtGridPager::SetHeldPages(held);
        return f;
    });
    page("journal, all, Ctrl+Home", [&] {
        return Journal(g, o, EmptyDate(), MaxDate(), -1, TBookStep::CtrlHome);
    });
    page("journal, all, Ctrl+End after Ctrl+Home", [&] {
        return Journal(g, o, EmptyDate(), MaxDate(), -1, TBookStep::CtrlEnd);
    });
    page("journal, all, 修改 of a record scrolled up to", [&] {
        return Journal(g, o, EmptyDate(), MaxDate(), -1, TBookStep::EditScrolledUpTo);
    });
    page("journal, all, 修改 read whole (before)", [&] {
        return Journal(g, o, EmptyDate(), MaxDate(), -1, TBookStep::EditScrolledUpToAsBefore);
    });
    page("journal, all, find with no match", [&] {
        return Journal(g, o, EmptyDate(), MaxDate(), -1, TBookStep::FindNoMatch);
    });
    page("journal, all, no match read whole (before)", [&] {
        return Journal(g, o, EmptyDate(), MaxDate(), -1, TBookStep::FindNoMatchAsBefore);
    });
    // The page's statement now (ms) against the one it ran before (raw ms).
    page("tag list (raw: DISTINCT of all)", [&] {
        return StatementPair(g, o, QStringLiteral("SELECT DISTINCT IFNULL(TranTag,'') FROM TranDetail"),
                             VtTranTagListSql());
    });
    page("last reconciliation (raw: bound)", [&] {
        return StatementPair(
            g, o, QStringLiteral("SELECT MAX(TranDate) FROM TranBill WHERE AcctID=:AID AND TranType=:AType"),
            QStringLiteral("SELECT MAX(TranDate) FROM TranBill WHERE AcctID=:AID AND TranType=%1").arg(int(ttBalance)),
            QVariantList{cash, int(ttBalance)}, QVariantList{cash});
    });
    page("person list, all (raw: grouped)", [&] { return ValueList(g, o, QStringLiteral("Payee")); });
    page("tag list, all (raw: grouped)", [&] { return ValueList(g, o, QStringLiteral("TranTag")); });
    page("place list, all (raw: grouped)", [&] { return ValueList(g, o, QStringLiteral("TranPlace")); });
    page("月净资产趋势 (raw: 12 statements)", [&] { return MonthAssets(g, o); });
    page("journal, 本月 after all", [&] {
        return Journal(g, o, EmptyDate(), MaxDate(), -1, TBookStep::MonthAfterAll);
    });
    page("income and expense book, all", [&] { return SpendBook(g, o, EmptyDate(), MaxDate()); });
    page("income and expense book, all, sort by 支出", [&] {
        return SpendBook(g, o, EmptyDate(), MaxDate(), TBookStep::SortByExpense);
    });
    page("income and expense book, all, sort by 日期", [&] {
        return SpendBook(g, o, EmptyDate(), MaxDate(), TBookStep::SortByDate);
    });
    page("income and expense book, 本月 after all", [&] {
        return SpendBook(g, o, EmptyDate(), MaxDate(), TBookStep::MonthAfterAll);
    });
    page("收支明细表, all", [&] { return DetailReport<TReportDetailInexPage>(g, o, monthFrom, false); });
    page("收支明细表, 本月 after all", [&] { return DetailReport<TReportDetailInexPage>(g, o, monthFrom, true); });
    page("资金流动明细表, all", [&] { return DetailReport<TReportDetailCashTranPage>(g, o, monthFrom, false); });
    page("资金流动明细表, 本月 after all", [&] {
        return DetailReport<TReportDetailCashTranPage>(g, o, monthFrom, true);
    });
    page("busiest cash register, 本年", [&] { return CashRegister(g, o, cash, yearFrom, yearEnd); });
    page("busiest cash register, all", [&] { return CashRegister(g, o, cash, EmptyDate(), MaxDate()); });
    page("busiest cash register, all, Ctrl+Home", [&] { return CashRegisterStart(g, o, cash); });
    page("money registers, walk of all", [&] { return MoneyRegisterWalk(g, o); });
    // As before the registers were paged: every row read at once.
    const auto whole = [](const std::function<TFigures()> &measure) {
        const int rows = TVtGridPager::PageRows();
        TVtGridPager::SetPageRows(100000000);
        const TFigures f = measure();
        TVtGridPager::SetPageRows(rows);
        return f;
    };
    page("busiest cash register, all, read whole", [&] {
        return whole([&] { return CashRegister(g, o, cash, EmptyDate(), MaxDate()); });
    });
    page("money registers, walk of all, read whole", [&] { return whole([&] { return MoneyRegisterWalk(g, o); }); });
    page("account list", [&] { return AccountList(g, o); });
    page("summary report, one year", [&] { return Summary(g, o, yearFrom, yearEnd); });
    page("summary report, five years", [&] { return Summary(g, o, TDateTime::Encode(year - 4, 1, 1), yearEnd); });
    page("detail search, one category, all", [&] { return DetailSearch(g, o, BusiestCategory(g)); });
    // The reports that took seconds at 所有, each refreshed as the page
    // offers it.
    if (o.ReportsHere)
        TVtReportReads::SetBesideLines(std::numeric_limits<int>::max());
    page("report 收支按人员标签统计, all", [&] {
        return ReportRefresh<TReportPayeeInexPage>(
            g, o, [](TReportPayeeInexPage &p) { SetAll(p.cbxdateselect, p.vclfromdate, p.vclenddate); });
    });
    page("report 月资产负债趋势", [&] { return ReportRefresh<TReportMonthAssetPage>(g, o, [](auto &) {}); });
    page("report 财务状况分析", [&] { return ReportRefresh<TReportFinanceIndexPage>(g, o, [](auto &) {}); });
    page("report 各项投资一览表, all", [&] {
        return ReportRefresh<TReportMasterInvestPage>(
            g, o, [](TReportMasterInvestPage &p) { SetAll(p.cbxdateselect, p.vclfromdate, p.vclenddate); });
    });
    page("report 两段时间收支对比表, all", [&] {
        return ReportRefresh<TReportCompareInexPage>(
            g, o, [](TReportCompareInexPage &p) { SetAll(p.cbxdateselect1, p.vclfromdate, p.vclenddate); });
    });
    page("report 收支统计表, all", [&] {
        return ReportRefresh<TReportMasterInexPage>(
            g, o, [](TReportMasterInexPage &p) { SetAll(p.cbxdateselect, p.vclfromdate, p.vclenddate); });
    });
    page("report 资产负债表", [&] { return ReportRefresh<TReportBalancePage>(g, o, [](auto &) {}); });
    page("report 投资活动明细表, all", [&] {
        return ReportRefresh<TReportDetailInvestPage>(
            g, o, [](TReportDetailInvestPage &p) { SetAll(p.cbxdateselect, p.vclfromdate, p.vclenddate); });
    });
    page("busiest card, statements", [&] { return Register<TAcctCardPage>(
        g, o, BusiestCard(g), [](TAcctCardPage &p) { p.ShowHoldList(); },
        [](TAcctCardPage &p) { return FilledRows(p.GridHoldList, TAcctCardPage::billStart); }); });
    page("securities, holdings", [&] { return Register<TAcctSecurityPage>(
        g, o, inv.Securities, [](TAcctSecurityPage &p) { p.ShowHoldList(); },
        [](TAcctSecurityPage &p) { return FilledRows(p.GridHoldList, 1); }); });
    page("securities, register, all", [&] { return Register<TAcctSecurityPage>(
        g, o, inv.Securities, [](TAcctSecurityPage &p) { p.LoadToGrid(EmptyDate(), MaxDate()); },
        [](TAcctSecurityPage &p) { return p.GridMaster->RowCount() - 1; }); });
    page("loan register, all", [&] { return Register<TAcctRightDebtPage>(
        g, o, inv.Loan, [](TAcctRightDebtPage &p) { p.LoadToGrid(EmptyDate(), MaxDate()); },
        [](TAcctRightDebtPage &p) { return p.GridMaster->RowCount() - 1; }); });
    page("investment book, 本年", [&] { return InveBook(g, o, yearFrom, yearEnd); });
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
    StartPlatform() = qgetenv("QT_QPA_PLATFORM");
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
