// bench_xml: the cost of the exchange XML's catalogue and reference imports
// per element as the file grows.
//
// For each size N (by default 1000, 4000 and 16000) it builds a document of N
// securities (prices above 0, a fixed seed) and N institutions (user rows),
// imports it into a fresh copy of the empty book as a book import, then runs
// the securities again as a quote net update over the now known securities,
// and prints each time, also per element, so the growth between sizes can be
// read off. Then, for each size, N expenses and incomes of one cash account
// over the template's categories, the account in "InnerAccount": the import
// into a fresh book, a second import of the same file (every record met by
// its GUID and left) and the export of the book's transactions. Last, for
// each size, a chain of N cash accounts each naming the next as its related
// account, the list holding the first and the inner section the rest (the
// deepest a file can chain references): the time per link should stay flat.
//
// With --book FILE it exports every kind of that book (bench_pages --book
// keeps one of any size) to a file as the export dialog does, and prints the
// time, the file's size and the peak resident memory while exporting, where
// the export's bar stood at each tenth of the time and the longest stretch
// between two turns of the event loop; then the export again with "取消"
// pressed at the bar's middle (no file may be left); with --whole also the same document built whole in memory and saved, the way
// the export once ran, for comparison.
//
// usage: bench_xml [-n N]...   (each -n adds one size)
//        bench_xml --book FILE [--whole]
#include "BenchBook.h"
#include "BenchKit.h"
#include "VtLedger.h"
#include "VtPlanning.h"
#include "VtTranObjectCategory.h"
#include "VtXML.h"
#include "VtXMLKinds.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <random>

#include <sqlcipher/sqlite3.h>

namespace {

QByteArray MakeDocument(int count, std::mt19937_64 &rng)
{
    std::uniform_int_distribution<int> cents(100, 50000);
    TVtXmlDocument doc;
    TVtXmlNode *root = doc.NewRoot(QStringLiteral("ROOT"));
    TVtXmlNode *securities = root->AddChild(QStringLiteral("SecurityList"));
    TVtXmlNode *companies = root->AddChild(QStringLiteral("CompanyList"));
    for (int i = 0; i < count; ++i) {
        TVtXmlNode *s = securities->AddChild(QStringLiteral("Security"));
        SetAttrStr(s, QStringLiteral("StandardCode"), QStringLiteral("%1").arg(600000 + i));
        SetAttrStr(s, QStringLiteral("Name"), QStringLiteral("股票%1").arg(i));
        SetAttrStr(s, QStringLiteral("SecuType"), QStringLiteral("沪A股"));
        SetAttrStr(s, QStringLiteral("CurrName"), QStringLiteral("人民币"));
        SetAttrCurr(s, QStringLiteral("Price"), Money::FromRaw(int64_t(cents(rng)) * 100));
        SetAttrDate(s, QStringLiteral("PriceDate"), TDateTime::Encode(2015, 1, 14));
        TVtXmlNode *c = companies->AddChild(QStringLiteral("Company"));
        SetAttrInt(c, QStringLiteral("ID"), 1000000000 + i);
        SetAttrStr(c, QStringLiteral("ItemName"), QStringLiteral("机构%1").arg(i));
    }
    return doc.SaveToBytes();
}

// N transactions of one cash account, dated over four years.
QByteArray MakeTransactions(TGlobalObject &g, int count, std::mt19937_64 &rng)
{
    std::uniform_int_distribution<int> cents(100, 50000);
    const QList<QPair<int, int>> categories = bench::Categories(g);
    TVtXmlDocument doc;
    TVtXmlNode *root = doc.NewRoot(QStringLiteral("ROOT"));
    TVtXmlNode *list = root->AddChild(QStringLiteral("TransactList"));
    for (int i = 0; i < count; ++i) {
        const QPair<int, int> category = categories.at(i % categories.size());
        const Money amount = Money::FromRaw(int64_t(cents(rng)) * 100);
        const TDateTime date = TDateTime::Encode(2011, 1, 1).AddDays(i % 1460);
        TVtXmlNode *t = list->AddChild(QStringLiteral("Transact"));
        SetAttrInt(t, QStringLiteral("TranID"), i + 1);
        SetAttrStr(t, QStringLiteral("GuidID"), QStringLiteral("{BENCH-%1}").arg(i));
        SetAttrDate(t, QStringLiteral("TranDate"), date);
        SetAttrInt(t, QStringLiteral("TranType"), category.second == 0 ? ttIncome : ttExpense);
        SetAttrStr(t, QStringLiteral("AcctIDA"), QStringLiteral("现金"));
        SetAttrStr(t, QStringLiteral("CurrIDA"), QStringLiteral("人民币"));
        SetAttrCurr(t, category.second == 0 ? QStringLiteral("DebitA") : QStringLiteral("CreditA"), amount);
        SetAttrStr(t, QStringLiteral("CategoryName"), g.InexCategoryList()->GetNameByID(category.first));
        SetAttrInt(t, QStringLiteral("CategoryType"), category.second);
        SetAttrBool(t, QStringLiteral("ValidFlag"), true);
        SetAttrDate(t, QStringLiteral("CreateTime"), date);
        SetAttrDate(t, QStringLiteral("UpdateTime"), date);
    }
    TVtXmlNode *a = root->AddChild(QStringLiteral("InnerAccount"))->AddChild(QStringLiteral("Account"));
    SetAttrStr(a, QStringLiteral("Name"), QStringLiteral("现金"));
    SetAttrStr(a, QStringLiteral("CurrName"), QStringLiteral("人民币"));
    SetAttrInt(a, QStringLiteral("AcctType"), 10);
    SetAttrStr(a, QStringLiteral("GuidID"), QStringLiteral("{BENCH-ACCOUNT}"));
    SetAttrDate(a, QStringLiteral("NetBalanceDate"), TDateTime::Encode(1949, 10, 1));
    SetAttrDate(a, QStringLiteral("CreateTime"), TDateTime::Encode(2011, 1, 1));
    SetAttrDate(a, QStringLiteral("UpdateTime"), TDateTime::Encode(2011, 1, 1));
    return doc.SaveToBytes();
}

void BenchTransactions(const QList<int> &sizes)
{
    std::printf("\n%8s %10s %12s %10s %12s %10s %12s\n", "records", "import ms", "import us/el", "again ms",
                "again us/el", "export ms", "export us/el");
    for (int count : sizes) {
        QTemporaryDir dir;
        TGlobalObject global;
        bench::OpenFreshBook(global, dir.path());
        std::mt19937_64 rng(20241215);
        const QByteArray bytes = MakeTransactions(global, count, rng);
        TObjectXML driver(&global);
        driver.SetNeedFromXML<TTransactXML>(true);
        QElapsedTimer timer;
        timer.start();
        driver.ImportFromStream(bytes);
        const double importMs = double(timer.nsecsElapsed()) / 1e6;
        timer.restart();
        driver.ImportFromStream(bytes);
        const double againMs = double(timer.nsecsElapsed()) / 1e6;
        TObjectXML exporter(&global);
        exporter.SetNeedToXML<TTransactXML>(true);
        timer.restart();
        exporter.BuildExport();
        const double exportMs = double(timer.nsecsElapsed()) / 1e6;
        std::printf("%8d %10.1f %12.2f %10.1f %12.2f %10.1f %12.2f\n", count, importMs, importMs * 1000 / count, againMs,
                    againMs * 1000 / count, exportMs, exportMs * 1000 / count);
        SetVtGlobalObject(nullptr);
    }
}

void BenchChain(const QList<int> &sizes)
{
    std::printf("\n%8s %10s %12s\n", "links", "import ms", "import us/el");
    for (int count : sizes) {
        TVtXmlDocument doc;
        TVtXmlNode *root = doc.NewRoot(QStringLiteral("ROOT"));
        TVtXmlNode *list = root->AddChild(QStringLiteral("AccountList"));
        TVtXmlNode *inner = root->AddChild(QStringLiteral("InnerAccount"));
        for (int i = 0; i < count; ++i) {
            TVtXmlNode *a = (i == 0 ? list : inner)->AddChild(QStringLiteral("Account"));
            SetAttrStr(a, QStringLiteral("Name"), QStringLiteral("链%1").arg(i));
            SetAttrStr(a, QStringLiteral("CurrName"), QStringLiteral("人民币"));
            SetAttrInt(a, QStringLiteral("AcctType"), 10);
            SetAttrStr(a, QStringLiteral("RelateName"), i + 1 < count ? QStringLiteral("链%1").arg(i + 1) : QString());
            SetAttrInt(a, QStringLiteral("RelateType"), i + 1 < count ? 10 : -1);
            SetAttrStr(a, QStringLiteral("GuidID"), QStringLiteral("{CHAIN-%1}").arg(i));
            SetAttrDate(a, QStringLiteral("NetBalanceDate"), TDateTime::Encode(1949, 10, 1));
            SetAttrDate(a, QStringLiteral("CreateTime"), TDateTime::Encode(2011, 1, 1));
            SetAttrDate(a, QStringLiteral("UpdateTime"), TDateTime::Encode(2011, 1, 1));
        }
        const QByteArray bytes = doc.SaveToBytes();
        QTemporaryDir dir;
        TGlobalObject global;
        bench::OpenFreshBook(global, dir.path());
        TObjectXML driver(&global);
        driver.SetNeedFromXML<TAccountXML>(true);
        QElapsedTimer timer;
        timer.start();
        driver.ImportFromStream(bytes);
        const double importMs = double(timer.nsecsElapsed()) / 1e6;
        std::printf("%8d %10.1f %12.2f\n", count, importMs, importMs * 1000 / count);
        SetVtGlobalObject(nullptr);
    }
}

} // namespace

// Every kind of a book written to a file, streamed and (when asked) built
// whole: milliseconds, file MiB and peak MiB of each.
void BenchBookExport(const QString &bookFile, bool whole)
{
    std::unique_ptr<TGlobalObject> global = benchbook::OpenBook(bookFile);
    const int records = NullToInt(global->SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM TranRecord")));
    std::printf("book: %d records\n%-28s %10s %10s %10s\n", records, "export", "ms", "file MiB", "peak MiB");
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("export.xml"));
    auto run = [&](const char *name, const std::function<void(TObjectXML &)> &work) {
        TObjectXML driver(global.get());
        for (int i = 0; i < driver.Count(); ++i)
            driver.Items(i)->SetNeedToXML(true);
        driver.SetFileName(file);
        QFile::remove(file);
        benchbook::ResetPeak();
        QElapsedTimer timer;
        timer.start();
        work(driver);
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        std::printf("%-28s %10.0f %10.1f %10.1f\n", name, ms, double(QFileInfo(file).size()) / 1048576.0,
                    double(benchbook::StatusKiB("VmHWM:")) / 1024.0);
    };
    // The bar as the export dialog shows it (ExportPermille at each pump of
    // the event loop): where it stood at each tenth of the time, and the
    // longest stretch between two pumps (the window's loop turns only
    // there).
    QList<std::pair<double, int>> bar;
    double longest = 0;
    int longestFrom = 0;
    int longestTo = 0;
    QElapsedTimer pumps;
    // The statements of the longest stretch: where it goes.
    QList<std::pair<double, QString>> statements;
    QList<std::pair<double, QString>> inLongest;
    sqlite3_trace_v2(global->UniDB()->Handle(), SQLITE_TRACE_PROFILE,
                     [](unsigned, void *self, void *p, void *x) {
                         const char *text = sqlite3_sql(static_cast<sqlite3_stmt *>(p));
                         const double ms = double(*static_cast<qint64 *>(x)) / 1e6;
                         if (text && ms >= 1)
                             static_cast<QList<std::pair<double, QString>> *>(self)->append(
                                 {ms, QString::fromUtf8(text).simplified().left(200)});
                         return 0;
                     },
                     &statements);
    run("streamed (ExportToFile)", [&](TObjectXML &driver) {
        pumps.start();
        driver.OnPumpEvents = [&] {
            const double now = double(pumps.nsecsElapsed()) / 1e6;
            const int permille = driver.ExportPermille();
            if (now - (bar.isEmpty() ? 0.0 : bar.last().first) > longest) {
                longest = now - (bar.isEmpty() ? 0.0 : bar.last().first);
                longestFrom = bar.isEmpty() ? 0 : bar.last().second;
                longestTo = permille;
                inLongest = statements;
            }
            statements.clear();
            bar.append({now, permille});
        };
        driver.ExportToFile();
    });
    sqlite3_trace_v2(global->UniDB()->Handle(), 0, nullptr, nullptr);
    if (!bar.isEmpty()) {
        QStringList tenths;
        const double all = bar.last().first;
        int at = 0;
        for (int tenth = 1; tenth <= 10; ++tenth) {
            while (at + 1 < bar.size() && bar.at(at + 1).first <= all * tenth / 10)
                ++at;
            tenths << QString::number(bar.at(at).second / 10.0, 'f', 1);
        }
        std::printf("    the bar (%%) at each tenth of the time: %s; %lld pumps, the longest between two %.0f ms"
                    " (the bar from %.1f to %.1f)\n",
                    qPrintable(tenths.join(QStringLiteral(" "))), qint64(bar.size()), longest, longestFrom / 10.0,
                    longestTo / 10.0);
        std::sort(inLongest.begin(), inLongest.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
        for (int i = 0; i < std::min<qsizetype>(3, inLongest.size()); ++i)
            std::printf("      %.0f ms: %s\n", inLongest.at(i).first, qPrintable(inLongest.at(i).second));
    }
    // "取消" pressed when the bar reaches the middle: what is left.
    {
        TObjectXML driver(global.get());
        for (int i = 0; i < driver.Count(); ++i)
            driver.Items(i)->SetNeedToXML(true);
        driver.SetFileName(file);
        QFile::remove(file);
        QElapsedTimer timer;
        timer.start();
        double pressed = -1;
        driver.OnPumpEvents = [&] {
            if (pressed < 0 && driver.ExportPermille() >= 500) {
                pressed = double(timer.nsecsElapsed()) / 1e6;
                driver.CancelExport();
            }
        };
        const bool written = driver.ExportToFile();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        std::printf("%-28s %10.0f    取消 at 50%% after %.0f ms, the export ended %.0f ms later %s; left in the"
                    " folder: %s\n",
                    "cancelled at the middle", ms, pressed, ms - pressed, written ? "WRITTEN" : "unwritten",
                    left.isEmpty() ? "nothing" : qPrintable(left.join(QStringLiteral(", "))));
        if (written || !left.isEmpty())
            std::printf("    the cancel left something: a fault\n");
    }
    if (whole)
        run("built whole, then saved", [](TObjectXML &driver) {
            driver.BuildExport();
            driver.XMLDoc().SaveToFile(driver.FileName());
        });
    benchbook::CloseBook(global);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The alert model is not registered here; its notices are not the subject.
    QLoggingCategory::setFilterRules(QStringLiteral("vantrel.*=false"));
    VtRegisterLedger();
    VtRegisterExchange();
    const QStringList args = app.arguments();
    if (const int at = int(args.indexOf(QStringLiteral("--book"))); at > 0) {
        if (at + 1 >= args.size()) {
            std::fprintf(stderr, "bench_xml: --book needs a book file\n");
            return 2;
        }
        // A whole book also has plans, budgets, goals and alert settings.
        VtRegisterPlanning();
        BenchBookExport(args.at(at + 1), args.contains(QStringLiteral("--whole")));
        return 0;
    }
    const QList<int> sizes = bench::ParseSizes(args, {1000, 4000, 16000});

    std::printf("%8s %10s %12s %10s %12s\n", "elements", "import ms", "import us/el", "quotes ms", "quotes us/el");
    for (int count : sizes) {
        QTemporaryDir dir;
        TGlobalObject global;
        bench::OpenFreshBook(global, dir.path());
        std::mt19937_64 rng(20241215);
        const QByteArray bytes = MakeDocument(count, rng);
        TObjectXML driver(&global);
        driver.SetNeedFromXML<TSecurityXML>(true);
        driver.SetNeedFromXML<TCompanyXML>(true);
        QElapsedTimer timer;
        timer.start();
        driver.ImportFromStream(bytes);
        const double importMs = double(timer.nsecsElapsed()) / 1e6;
        driver.SetNeedFromXML<TCompanyXML>(false);
        timer.restart();
        driver.NetUpdateFromStream(bytes, false, false);
        const double quotesMs = double(timer.nsecsElapsed()) / 1e6;
        std::printf("%8d %10.1f %12.2f %10.1f %12.2f\n", count, importMs, importMs * 1000 / (2 * count), quotesMs,
                    quotesMs * 1000 / count);
        SetVtGlobalObject(nullptr);
    }
    BenchTransactions(sizes);
    BenchChain(sizes);
    return 0;
}
