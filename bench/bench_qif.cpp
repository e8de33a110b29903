// bench_qif: the cost of a QIF import per record as the file grows.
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
// usage: bench_qif [-n N]...   (each -n adds one size)
//        bench_qif --memory [M]
#include "BenchKit.h"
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
