// bench_qif: the cost of a QIF import per record as the file grows.
//
// For each size N (by default 1000, 4000 and 16000 records) it writes a QIF
// file of one bank account's transactions (incomes, expenses, transfers and
// three-part splits over 60 categories, one payee in five new, from a fixed
// seed), imports it into a fresh copy of the empty book through one
// TQifAPI::RunImport, and prints the time of parsing and of importing,
// each also per record, so the growth between sizes can be read off.
//
// usage: bench_qif [-n N]...   (each -n adds one size)
#include "VtAccount.h"
#include "VtLedger.h"
#include "VtQifAPI.h"
#include "VtRelation.h"
#include "VtUtils.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <cstdio>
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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The alert model is not registered here; its notices are not the subject.
    QLoggingCategory::setFilterRules(QStringLiteral("vantrel.*=false"));
    VtRegisterLedger();
    QList<int> sizes;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i)
        if (args.at(i) == QLatin1String("-n"))
            sizes << args.at(++i).toInt();
    if (sizes.isEmpty())
        sizes = {1000, 4000, 16000};

    std::printf("%8s %10s %12s %10s %12s\n", "records", "parse ms", "parse us/rec", "import ms", "import us/rec");
    for (int count : sizes) {
        QTemporaryDir dir;
        const QString book = dir.path() + QStringLiteral("/bench.vtb");
        QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/VtBlank.dll"), book);
        QFile::setPermissions(book, QFile::ReadOwner | QFile::WriteOwner);
        TGlobalObject global;
        global.OpenDB(book);
        SetVtGlobalObject(&global);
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
