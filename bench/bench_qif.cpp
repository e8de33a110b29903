// bench_qif: the cost of a QIF import per record as the file grows, and of
// the import wizard's last two steps on a large book.
//
// For each size N (by default 1000, 4000 and 16000 records) it writes a QIF
// file of one bank account's transactions (incomes, expenses, transfers and
// three-part splits over 60 categories, one payee in five new, from a fixed
// seed), imports it into a fresh copy of the empty book through one
// TQifAPI::RunImport, and prints the time of parsing and of importing,
// each also per record, so the growth between sizes can be read off.
//
// With --memory M it measures instead the peak memory of reading a file of
// M MB (by default 64) into its document, for QIF: the shortest field lines
// ("M" alone), lines of "^" alone and the realistic records above; for the
// exchange XML: empty elements, elements with one empty attribute and
// records of eight attributes. Each file is read by a child process (this
// program with --peak qif|xml FILE), which prints how far its peak resident
// size rose; the parent prints that as a multiple of the file's size. The
// goal is at most 20 times the input.
//
// With --wizard R B it times instead the import wizard's last two steps on a
// book of B generated transactions (default 100 000): the result table of R
// rows (default 10 000) in smart mode, which runs the duplicate query once
// per row, and the run that writes them (half of the rows repeat stored
// transactions and so modify them, half are new).
//
// usage: bench_qif [-n N]...   (each -n adds one size)
//        bench_qif --memory [M]
//        bench_qif --wizard [R [B]]
#include "BenchBook.h"
#include "BenchKit.h"
#include "VtCommImport.h"
#include "VtAccount.h"
#include "VtLedger.h"
#include "VtQifAPI.h"
#include "VtRelation.h"
#include "VtUtils.h"
#include "VtXMLDoc.h"

#include <QCoreApplication>
#include <QProcess>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <random>

namespace {

QString MakeQif(int count, std::mt19937_64 &rng)
{
    QStringList lines{QStringLiteral("!Type:Bank")};
    std::uniform_int_distribution<int> kind(0, 9), cents(100, 500000), category(1, 60), day(0, 3650);
    for (int i = 0; i < count; ++i) {
        const TDateTime date = TDateTime::Encode(2015, 1, 1).AddDays(day(rng));
        lines << QStringLiteral("D") + QifDateText(date);
        const Money amount = Money::FromRaw(int64_t(cents(rng)) * 100);
        const int k = kind(rng);
        if (k < 2) {
            lines << QStringLiteral("T") + amount.ToString() << QStringLiteral("L收入%1").arg(category(rng));
        } else if (k < 7) {
            lines << QStringLiteral("T-") + amount.ToString() << QStringLiteral("L支出:类%1").arg(category(rng));
        } else if (k < 8) {
            lines << QStringLiteral("T-") + amount.ToString() << QStringLiteral("L[储蓄]");
        } else {
            lines << QStringLiteral("T-30");
            lines << QStringLiteral("S类%1").arg(category(rng)) << QStringLiteral("$-20");
            lines << QStringLiteral("S类%1").arg(category(rng)) << QStringLiteral("$-15");
            lines << QStringLiteral("S收入%1").arg(category(rng)) << QStringLiteral("$5");
        }
        // One payee in five is new; the others repeat.
        lines << QStringLiteral("P商户%1").arg(i % 5 == 0 ? i : i / 5 * 5);
        lines << QStringLiteral("M第%1笔").arg(i);
        lines << QStringLiteral("^");
    }
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// The peak resident size of this process so far, in bytes.
qint64 PeakResident()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

int ReadForPeak(const QString &kind, const QString &file)
{
    const qint64 before = PeakResident();
    if (kind == QLatin1String("xml")) {
        TVtXmlDocument doc;
        try {
            doc.LoadFromFile(file);
        } catch (const std::exception &e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
    } else {
        TQIFDoc doc;
        if (doc.LoadFromFile(file) != 1) {
            std::fprintf(stderr, "%s\n", qPrintable(doc.ErrorText()));
            return 1;
        }
    }
    std::printf("%lld\n", static_cast<long long>(PeakResident() - before));
    return 0;
}

int MeasureMemory(const QString &self, int megabytes)
{
    // Just under the size, so the default import limit lets it in.
    const qint64 target = qint64(megabytes) * 1024 * 1024 - 4096;
    QTemporaryDir dir;
    struct TShape
    {
        const char *Kind;
        const char *Name;
        const char *Head;
        std::function<QByteArray(int)> Record;
        const char *Tail;
    };
    std::mt19937_64 rng(20241214);
    const QByteArray realistic = MakeQif(2000, rng).toUtf8();
    const TShape shapes[] = {
        {"qif", "field lines \"M\"", "!Type:Bank\n", [](int) { return QByteArray("M\n"); }, ""},
        {"qif", "lines \"^\"", "!Type:Bank\n", [](int) { return QByteArray("^\n"); }, ""},
        {"qif", "realistic records", "!Type:Bank\n",
         [&](int) { return realistic.mid(realistic.indexOf('\n') + 1); }, ""},
        {"xml", "empty elements", "<?xml version=\"1.0\"?><r>", [](int) { return QByteArray("<a/>"); }, "</r>"},
        {"xml", "one empty attribute", "<?xml version=\"1.0\"?><r>", [](int) { return QByteArray("<a b=\"\"/>"); },
         "</r>"},
        {"xml", "eight attributes", "<?xml version=\"1.0\"?><r>",
         [](int i) {
             return QStringLiteral("<Tran ID=\"%1\" Date=\"2014-07-09\" Type=\"12\" Acct=\"3\" Cate=\"41\" "
                                   "Amount=\"-%2.50\" Payee=\"商户%3\" Memo=\"午餐\"/>")
                 .arg(i)
                 .arg(i % 997)
                 .arg(i % 50)
                 .toUtf8();
         },
         "</r>"},
    };
    std::printf("%-4s %-20s %10s %12s %8s\n", "", "shape", "file MB", "peak MB", "x file");
    for (const TShape &shape : shapes) {
        const QString file = dir.path() + QStringLiteral("/memory.") + QLatin1String(shape.Kind);
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly))
            return 1;
        qint64 written = out.write(shape.Head);
        for (int i = 0;; ++i) {
            const QByteArray record = shape.Record(i);
            if (written + record.size() > target)
                break;
            written += out.write(record);
        }
        written += out.write(shape.Tail);
        out.close();
        QProcess child;
        child.start(self, {QStringLiteral("--peak"), QLatin1String(shape.Kind), file});
        child.waitForFinished(-1);
        const qint64 peak = child.readAllStandardOutput().trimmed().toLongLong();
        if (child.exitCode() != 0 || peak <= 0) {
            std::fprintf(stderr, "%s: %s\n", shape.Name, child.readAllStandardError().constData());
            return 1;
        }
        std::printf("%-4s %-20s %10.1f %12.1f %8.1f\n", shape.Kind, shape.Name, double(written) / 1048576, double(peak) / 1048576,
                    double(peak) / double(written));
    }
    return 0;
}

// The wizard's result table and run over rows taken from a large book.
int MeasureWizard(int rows, int bookSize)
{
    using namespace benchbook;
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/wizard.vtb");
    CopyTemplate(TemplateBook(), path);
    auto global = OpenBook(path);
    QList<Account> accounts = MakeAccounts();
    AddAccounts(*global, accounts);
    const QList<Category> categories = LoadCategories(*global);
    const QList<Tran> trans = Generate(bookSize, 20240315, categories, 2010, 5);
    double cpu = 0;
    const double built = PostRaw(*global, trans, accounts, cpu);
    std::printf("book: %d transactions in %.1f s\n", int(trans.size()), built);

    QHash<int, QString> categoryNames;
    for (const Category &c : categories)
        categoryNames.insert(c.ID, c.Name);
    TCommConfirm confirm;
    confirm.Titles = QStringList{QStringLiteral("交易类型"), QStringLiteral("收支类别"), QStringLiteral("帐户"),
                                 QStringLiteral("日期"),     QStringLiteral("收入"),     QStringLiteral("支出"),
                                 QStringLiteral("人员"),     QStringLiteral("备注"),     QStringLiteral("对方帐户")};
    // Half of the rows repeat stored incomes and expenses of the money
    // accounts, half are new ones in the year after the book's.
    for (const Tran &t : trans) {
        if (confirm.Rows.size() >= rows / 2)
            break;
        if (t.Type == kSplit || accounts.at(t.Account).Type == 50)
            continue;
        const bool income = t.Type == kIncome;
        confirm.Rows << QStringList{QStringLiteral("日常收支"), categoryNames.value(t.CategoryID),
                                    accounts.at(t.Account).Name, DateToSqlStr(t.Date),
                                    income ? t.Amount.ToString() : QString(), income ? QString() : t.Amount.ToString(),
                                    t.Payee, QStringLiteral("重复"), QString()};
    }
    const int repeated = int(confirm.Rows.size());
    for (int i = 0; confirm.Rows.size() < rows; ++i)
        confirm.Rows << QStringList{QStringLiteral("日常收支"), categories.at(i % categories.size()).Name,
                                    accounts.at(i % 45).Name,
                                    DateToSqlStr(TDateTime::Encode(2015, 1, 1).AddDays(i % 365)),
                                    QString(), QStringLiteral("%1.5").arg(i % 997 + 1), QStringLiteral("商户"),
                                    QStringLiteral("新的"), QString()};

    TCommOptions options;
    options.Mode = cimSmart;
    options.DefaultAccount = accounts.at(15).Name;
    options.SourcePath = QStringLiteral("bench.csv");
    QElapsedTimer timer;
    timer.start();
    TCommResult result = VtCommBuildResult(*global, confirm, options);
    const double resultMs = double(timer.nsecsElapsed()) / 1e6;
    int modified = 0;
    for (const TCommResultRow &row : result.Rows)
        modified += row.TranID > 0 ? 1 : 0;
    timer.restart();
    const TCommSummary summary = VtCommDoImport(*global, result, options);
    const double importMs = double(timer.nsecsElapsed()) / 1e6;
    if (!summary.Error.isEmpty() || summary.Imported != summary.ToImport) {
        std::fprintf(stderr, "imported %d of %d: %s\n", summary.Imported, summary.ToImport, qPrintable(summary.Error));
        for (const TCommResultRow &row : result.Rows)
            if (row.Result != QStringLiteral("√")) {
                std::fprintf(stderr, "first refusal: %s\n", qPrintable(row.Result));
                break;
            }
    }
    std::printf("%8s %10s %8s %12s %12s %10s %12s\n", "rows", "repeated", "found", "result ms", "result us/row",
                "import ms", "import us/row");
    std::printf("%8d %10d %8d %12.1f %12.2f %10.1f %12.2f\n", int(result.Rows.size()), repeated, modified, resultMs,
                resultMs * 1000 / std::max<qsizetype>(result.Rows.size(), 1), importMs,
                importMs * 1000 / std::max<qsizetype>(result.Rows.size(), 1));
    CloseBook(global);
    return summary.Error.isEmpty() ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The alert model is not registered here; its notices are not the subject.
    QLoggingCategory::setFilterRules(QStringLiteral("vantrel.*=false"));
    VtRegisterLedger();
    const QStringList args = app.arguments();
    if (args.size() == 4 && args.at(1) == QLatin1String("--peak"))
        return ReadForPeak(args.at(2), args.at(3));
    if (args.size() >= 2 && args.at(1) == QLatin1String("--memory"))
        return MeasureMemory(app.applicationFilePath(), args.size() >= 3 ? args.at(2).toInt() : 64);
    if (args.size() >= 2 && args.at(1) == QLatin1String("--wizard"))
        return MeasureWizard(args.size() >= 3 ? args.at(2).toInt() : 10000, args.size() >= 4 ? args.at(3).toInt() : 100000);
    const QList<int> sizes = bench::ParseSizes(args, {1000, 4000, 16000});

    std::printf("%8s %10s %12s %10s %12s\n", "records", "parse ms", "parse us/rec", "import ms", "import us/rec");
    for (int count : sizes) {
        QTemporaryDir dir;
        TGlobalObject global;
        bench::OpenFreshBook(global, dir.path());
        TAcctBasicItem *bank = GetAcctItemClass(11)();
        AcctList(global)->TVtCollection::Add(bank);
        bank->SetNameField(QStringLiteral("工商银行"));
        bank->Add();

        std::mt19937_64 rng(20241214);
        const QString file = dir.path() + QStringLiteral("/bench.qif");
        TQifAPI::SaveToFile(file, {MakeQif(count, rng)});

        TQifAPI api(&global);
        QElapsedTimer timer;
        timer.start();
        if (api.LoadFromFile(file) != 1) {
            std::fprintf(stderr, "%s\n", qPrintable(api.QifDoc().ErrorText()));
            return 1;
        }
        const double parseMs = double(timer.nsecsElapsed()) / 1e6;
        timer.restart();
        const int imported = api.RunImport(file, nullptr, [&](TSyncDetail &link) {
            return api.QifToNonInveTran(bank->ID(), link);
        });
        const double importMs = double(timer.nsecsElapsed()) / 1e6;
        if (imported != count)
            std::fprintf(stderr, "imported %d of %d (%lld refused)\n", imported, count,
                         static_cast<long long>(api.Refusals().size()));
        std::printf("%8d %10.1f %12.2f %10.1f %12.2f\n", count, parseMs, parseMs * 1000 / count, importMs,
                    importMs * 1000 / count);
        SetVtGlobalObject(nullptr);
    }
    return 0;
}
